// One cell of a reel: the cell background (the machine's blank picture) with the symbol
// centred on it.
#pragma once

#include "engine/graphics/Sprite.h"

class SlotsItem : public engine::Sprite {
public:
    // A null background leaves the cell without a picture of its own.
    static SlotsItem* create(const char* symbolFrame, const char* backgroundFrame);
    bool init(const char* symbolFrame, const char* backgroundFrame);

    // Keeps the current symbol when the frame is unknown.
    void setImage(const char* frame);
    void hide();
    void show();

    engine::Sprite* m_symbol = nullptr;
};
