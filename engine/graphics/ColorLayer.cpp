/*
 * Fills a layer's content rectangle with a single colour. The colour is not stored here but split
 * between the node's colour and opacity, and draw puts it together again from the displayed
 * values.
 */
#include "engine/graphics/ColorLayer.h"

#include "engine/director/Director.h"

namespace engine {

ColorLayer* ColorLayer::create(const Color4B& color) {
    const Size size = Director::shared().getWinSize();
    return create(color, size.width, size.height);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    return createAutoreleased<ColorLayer>(color, width, height);
}

// Without arguments the layer covers the design area and starts fully transparent.
bool ColorLayer::init() { return init({0, 0, 0, 0}, Director::shared().getWinSize().width, Director::shared().getWinSize().height); }

bool ColorLayer::init(const Color4B& color, float width, float height) {
    if (!Layer::init()) {
        return false;
    }
    // The alpha becomes the node's opacity: {0, 0, 0, 128} is stored as black with opacity 128.
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& transform) {
    const Color3B color = getDisplayedColor();
    renderer.drawSolidQuad(Rect({0, 0}, getContentSize()), transform, {color.r, color.g, color.b, getDisplayedOpacity()}, m_blend);
}

}  // namespace engine
