// The machine screen's pop-up list of bets: it slides up a column of up to ten amounts of the
// player's bet list; touching a row chooses that bet, touching anywhere else cancels, and either
// slides the list down again and tells the delegate. Driven by touch; the remote changes the
// bet through the machine's own keys.
#pragma once

#include <functional>

#include "Scene/GameScene/SlotsLayer/BetRangeViewDelegate.h"
#include "engine/scene/Layer.h"

class GGButton;

class BetRangeView : public engine::Layer {
public:
    static constexpr int kCatcherTag = 8738;
    static constexpr int kFirstRowTag = 13280;
    static constexpr int kMaxRows = 10;
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr float kSlideDistance = 320.0f;
    static constexpr float kEmptyAfterSeconds = 0.05f;

    using Layer::init;
    static BetRangeView* create(int lines);
    bool init(int lines);

    void setDelegate(BetRangeViewDelegate* delegate) { m_delegate = delegate; }
    BetRangeViewDelegate* getDelegate() const { return m_delegate; }

    void showBetRange();
    void dismissBetRange();
    void betSelectAction(GGButton* button);

    // The layer holding the list while it is open, else null.
    engine::Layer* getContent() const { return m_content; }
    bool isDismissing() const { return m_isDismissing; }
    int getLines() const { return m_lines; }

private:
    // Slides the list down, hides it, runs `report`, and empties the view a moment later.
    void slideDown(std::function<void()> report);

    BetRangeViewDelegate* m_delegate = nullptr;  // not owned
    engine::Layer* m_content = nullptr;          // child while open
    int m_lines = 0;
    bool m_isDismissing = false;
};
