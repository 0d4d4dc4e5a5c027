// The celebrations inside the message display: the big win (dollar signs flying out to both
// sides, then the amount revealed from the centre) and the level-up (a blinking banner, then the
// level-up bonus revealed). Each ends by telling its delegate.
#pragma once

#include <vector>

#include "Scene/GameScene/SlotsLayer/AnimScreenDelegate.h"
#include "engine/scene/Layer.h"
#include "engine/ui/ScrollView.h"

class AnimScreen : public engine::ScrollView {
public:
    static constexpr const char* kFont = "fonts/HIGHSPEED.ttf";
    static constexpr float kFontSize = 30.0f;
    static constexpr int kDollarPairs = 10;
    static constexpr float kBlinkSeconds = 0.25f;

    using ScrollView::init;
    static AnimScreen* create(AnimScreenDelegate* delegate, const engine::Size& size);
    bool init(AnimScreenDelegate* delegate, const engine::Size& size);

    // `tiers`: the big-win amounts present, in the order big, super, mega.
    void showBigWin(const std::vector<int>& tiers);
    void showLevelUp();

    engine::Layer* getLayer() const { return m_layer; }
    void setDelegate(AnimScreenDelegate* delegate) { m_delegate = delegate; }

private:
    void onAnimEnd();
    // Blinks a text node between gold and white for as long as it lives.
    static void blink(engine::Node* node);
    // The text revealed from the centre after `wait`, shown for `hold`, then the end.
    void addCoveringText(const std::string& text, float wait, float reveal, float hold);

    engine::Layer* m_layer = nullptr;            // child of the container
    AnimScreenDelegate* m_delegate = nullptr;    // not owned
};
