// A glowing text behind a clipped window centred on the screen's position: growing the window
// (ScrollAction) reveals the text from its centre outwards. The window starts closed. The text
// lies on a dark ground of its own, so nothing passing behind it (the flying dollar signs) runs
// through its letters.
#pragma once

#include <string>

#include "Widget/LightLabelTTF.h"
#include "engine/graphics/ColorLayer.h"
#include "engine/ui/ScrollView.h"

class CoveringScreen : public engine::ScrollView {
public:
    using ScrollView::init;
    static constexpr const char* kFont = "fonts/HIGHSPEED.ttf";

    static CoveringScreen* create(const std::string& text, int fontSize);
    bool init(const std::string& text, int fontSize);

    // The visible box, centred on the position; the text stays centred in it.
    void setViewSize(const engine::Size& size) override;
    engine::Size getWordSize() const;
    void setOpacity(uint8_t opacity) override;
    void setColor(const engine::Color3B& color) override;

    LightLabelTTF* getLabel() const { return m_label; }

private:
    LightLabelTTF* m_label = nullptr;     // child of the container
    engine::ColorLayer* m_ground = nullptr;  // child of the container, under the label
};
