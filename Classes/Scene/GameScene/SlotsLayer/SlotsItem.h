// One cell of a reel: the cell background (the machine's blank picture) with the symbol
// centred on it. While its reel rolls at full speed the cell shows the symbol's motion-blurred
// picture, where the machine's atlas has one.
#pragma once

#include <string>

#include "engine/graphics/Sprite.h"

class SlotsItem : public engine::Sprite {
public:
    // A null background leaves the cell without a picture of its own.
    static SlotsItem* create(const char* symbolFrame, const char* backgroundFrame);
    bool init(const char* symbolFrame, const char* backgroundFrame);
    // The motion-blurred picture's frame name: "x_item_3.png" -> "x_item_3_blur.png".
    static std::string blurredFrameName(const std::string& frame);

    // Keeps the current symbol when the frame is unknown.
    void setImage(const char* frame);
    void setBlurred(bool blurred);
    bool isBlurred() const { return m_blurred; }
    void hide();
    void show();

    engine::Sprite* m_symbol = nullptr;

private:
    void showFrame();

    std::string m_frame;
    // Empty when the atlas has no blurred picture of the symbol: the sharp one stands in.
    std::string m_blurredFrame;
    bool m_blurred = false;
};
