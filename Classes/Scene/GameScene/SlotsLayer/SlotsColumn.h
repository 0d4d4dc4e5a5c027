// One reel: a clipped window a few cells high over an endless band of symbol cells. It scrolls
// a fixed distance per frame while spinning, slows down over n + 2 more cells once told
// where to stop, lands half a cell low, rises into place and reports that it has stopped.
// Only n + 2 cells exist; each is re-pointed to another symbol as it enters at the top. At full
// speed the cells show motion-blurred symbols; from the stop on, sharp ones.
#pragma once

#include <map>
#include <vector>

#include "Network/WheelImageData.h"
#include "Scene/GameScene/SlotsLayer/SlotsItem.h"
#include "engine/actions/CallFunc.h"
#include "engine/ui/ScrollView.h"

class SlotsColumn : public engine::ScrollView {
public:
    // Points per frame at full speed: less than a cell, so no band position is skipped.
    static constexpr float kRollStep = 40.0f;
    static constexpr float kSettleSeconds = 0.1f;
    // A rolling band that has come this far is moved back by whole strip turns, so the offset
    // keeps the precision of a float however long the game runs.
    static constexpr float kRebaseDistance = 150000.0f;

    // `blankSymbol` is the machine's; the reel itself treats every id alike.
    static SlotsColumn* create(const engine::Size& size, int rows, const std::map<int, WheelImageData>& images,
                               const std::vector<int>& strip, const char* backgroundFrame, int blankSymbol);
    bool init(const engine::Size& size, int rows, const std::map<int, WheelImageData>& images,
              const std::vector<int>& strip, const char* backgroundFrame, int blankSymbol);
    ~SlotsColumn() override = default;

    void start();
    // `symbols` top row first; a stop still waiting is dropped.
    void stop(const std::vector<int>& symbols, float delay);
    void stopInMain();
    void setStopedCallBack(engine::CallFunc* callback);
    void setRollStoped();
    // Puts `symbols` (top row first) on the window at once.
    void reset(const std::vector<int>& symbols);
    void hideAllItem();
    void showAllItem();

    void onEnter() override;
    // One frame of motion: once per 1/60 s step of the game, however often the frame is drawn.
    void update(float dt) override;

    std::vector<int> m_result;
    int m_stopIndex = 0;
    bool m_isRolling = false;
    bool m_isSettled = true;
    float m_offset = 0.0f;
    int m_lastTopIndex = 0;
    float m_cellWidth = 0.0f;
    float m_cellHeight = 0.0f;
    int m_rows = 0;
    // Children of the content; n + 2 of them, position p drawn by cell p mod (n + 2).
    std::vector<SlotsItem*> m_cells;
    std::vector<int> m_strip;
    std::map<int, WheelImageData> m_images;
    std::vector<int> m_symbolIds;
    engine::RefPtr<engine::CallFunc> m_stoppedCallBack;
    bool m_isRollStoped = true;

private:
    // Full speed shows the symbols' motion-blurred pictures.
    void setCellsBlurred(bool blurred);
    void settle();
    void rebase();
    // Puts the cells of a reel at rest onto the band's grid without changing the picture.
    void alignBand();
    void updateElement(int position);
    // The symbol a band position shows while no result lies there.
    int bandSymbol(int position) const;
    int randomSymbol() const;
    // Points `cell` at `symbol`'s picture; an id without a picture leaves it as it was.
    void showSymbol(SlotsItem* cell, int symbol) const;
    SlotsItem* cellOf(int position) const;
};
