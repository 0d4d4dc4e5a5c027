// The coin store: one row per package of the player state, the top row focused first; up and
// down move the focus, centre buys the focused package through the platform's store, back
// closes. The mouse moves the focus to the row it comes over or presses, and a click on a row
// buys it too.
#pragma once

#include <vector>

#include "Dialog/Dialog.h"
#include "engine/graphics/Label.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Layer.h"

class GGButton;

class StoreDialog : public Dialog {
public:
    // Row pictures carry this plus the package's index in the list.
    static constexpr int kRowTagBase = 35040;

    static StoreDialog* create();
    bool init() override;

    void showCoinsView();
    void changeIndex();
    void buyAction(engine::Node* row);
    void closeAction();
    void keypadPress(int keyCode) override;
    // A click on a row buys its package as centre on the focused row does.
    bool onTouchBegan(const engine::Vec2& worldPoint) override;
    void onTouchEnded(const engine::Vec2& worldPoint) override;
    bool onPointerHover(const engine::Vec2& worldPoint) override;
    void dialogWillAppear() override;
    void dialogDidDisappear() override;

    // In focus order: index 0 is the top row.
    const std::vector<engine::Sprite*>& getRows() const { return m_rows; }
    const std::vector<engine::Label*>& getCoinsLabels() const { return m_coinsLabels; }
    const std::vector<engine::Label*>& getPercentLabels() const { return m_percentLabels; }
    const std::vector<engine::Label*>& getTotalLabels() const { return m_totalLabels; }
    const std::vector<engine::Label*>& getPriceLabels() const { return m_priceLabels; }
    const std::vector<engine::Label*>& getPlusLabels() const { return m_plusLabels; }
    const std::vector<engine::Label*>& getEqualLabels() const { return m_equalLabels; }
    int getFocusIndex() const { return m_focusIndex; }
    GGButton* getCloseButton() const { return m_closeButton; }

private:
    void addRow(int index);
    // The row under `worldPoint`, in focus order, or -1.
    int rowAt(const engine::Vec2& worldPoint) const;
    // Moves the focus to the row under `worldPoint`, if there is one.
    void focusRowAt(const engine::Vec2& worldPoint);

    engine::Layer* m_rowsLayer = nullptr;   // child of the content
    engine::Layer* m_innerLayer = nullptr;  // child of the rows layer
    GGButton* m_closeButton = nullptr;      // child of the content
    std::vector<engine::Sprite*> m_rows;    // children of the rows layer
    std::vector<engine::Label*> m_coinsLabels;
    std::vector<engine::Label*> m_totalLabels;
    std::vector<engine::Label*> m_priceLabels;
    std::vector<engine::Label*> m_plusLabels;
    std::vector<engine::Label*> m_equalLabels;
    // Not in the focus look: the percentage keeps its colour.
    std::vector<engine::Label*> m_percentLabels;
    int m_focusIndex = 0;
};
