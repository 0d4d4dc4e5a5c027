#include "engine/graphics/ColorLayer.h"

namespace engine {

ColorLayer* ColorLayer::create(const Color4B& color) { return createAutoreleased<ColorLayer>(color); }

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    return createAutoreleased<ColorLayer>(color, width, height);
}

bool ColorLayer::init(const Color4B& color) {
    if (!Layer::init()) {
        return false;
    }
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

bool ColorLayer::init(const Color4B& color, float width, float height) {
    if (!init(color)) {
        return false;
    }
    setContentSize({width, height});
    return true;
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& transform) {
    const Color3B color = getDisplayedColor();
    renderer.drawSolidQuad(Rect({0, 0}, getContentSize()), transform, {color.r, color.g, color.b, getDisplayedOpacity()}, m_blend);
}

}  // namespace engine
