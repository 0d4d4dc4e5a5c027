// A short strip of four symbols laid over a reel, which it nudges by one cell height: down
// (the strip moves down, its top entry comes in) or up (its bottom entry comes in). The move
// is a fixed distance per frame; the call-back runs when it has covered the cell.
#pragma once

#include <map>
#include <vector>

#include "Network/WheelImageData.h"
#include "engine/actions/CallFunc.h"
#include "engine/ui/ScrollView.h"

class SlideAnimWheel : public engine::ScrollView {
public:
    static SlideAnimWheel* create(const engine::Size& size, int rows, const std::map<int, WheelImageData>& images);
    bool init(const engine::Size& size, int rows, const std::map<int, WheelImageData>& images);
    ~SlideAnimWheel() override = default;

    // Null allowed.
    void setSlideCallBack(engine::CallFunc* callback);
    // `symbols` bottom first; the move starts after `delay` seconds at `speed` points a frame.
    void slideDown(const std::vector<int>& symbols, float delay, float speed);
    void slideUp(const std::vector<int>& symbols, float delay, float speed);
    void startSlideDown();
    void startSlideUp();

    void onExit() override;
    void onEnter() override;
    // One frame of motion: once per 1/60 s step of the game, however often the frame is drawn.
    void update(float dt) override;

    engine::RefPtr<engine::CallFunc> m_slideCallBack;
    float m_speed = 0.0f;
    float m_offset = 0.0f;
    bool m_isSliding = false;
    // 1 down, 0 up.
    int m_direction = 1;
    int m_rows = 0;
    std::map<int, WheelImageData> m_images;
    float m_width = 0.0f;
    float m_cellHeight = 0.0f;

private:
    void prepareSlide(int direction, const std::vector<int>& symbols, float delay, float speed);
    void finishSlide(float offset);
};
