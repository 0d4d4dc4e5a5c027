// A layer filled with one colour: backgrounds, dimming behind dialogs, masks.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

namespace engine {

class ColorLayer : public Layer {
public:
    // Without a size it covers the design area of the scene it enters, as every layer does.
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);

    bool init() override { return init({0, 0, 0, 0}); }
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);

    void setBlendFunc(BlendMode blend) { m_blend = blend; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    BlendMode m_blend = BlendMode::Normal;
};

}  // namespace engine
