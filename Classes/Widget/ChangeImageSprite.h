// A sprite with two sheet frames, normal and lit, that can blink between them (the key hints
// of the game scene), half a second per phase, until stopped.
#pragma once

#include <string>

#include "engine/graphics/Sprite.h"

class ChangeImageSprite : public engine::Sprite {
public:
    using Sprite::init;
    static constexpr float kBlinkPhaseSeconds = 0.5f;

    // Null when the normal frame does not exist.
    static ChangeImageSprite* create(const std::string& normalFrame, const std::string& lightFrame);
    bool init(const std::string& normalFrame, const std::string& lightFrame);

    void showNormal();
    void showLight();
    // Switches to the other frame now and again every phase.
    void showAnim();
    // Stops blinking and leaves the normal frame showing.
    void stopAnim();

    bool isLit() const { return m_lit; }

private:
    std::string m_normalFrame;
    std::string m_lightFrame;
    bool m_lit = false;
};
