/*
 * Builds a line of text from one label per coloured piece. A running width marks where the next
 * piece begins; appendString advances it and resetString returns it to zero along with removing
 * the labels.
 */
#include "Widget/ColorTTFLabel.h"

#include "Widget/GGColor.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Value.h"
#include "engine/graphics/Label.h"

ColorTTFLabel* ColorTTFLabel::create(const std::string& font, float size) {
    return engine::createAutoreleased<ColorTTFLabel>(font, size);
}

bool ColorTTFLabel::init(const std::string& font, float size) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    m_font = font;
    m_fontSize = size;
    m_width = 0.0f;
    return true;
}

void ColorTTFLabel::setString(engine::Array* pieces) {
    if (!pieces) {
        return;
    }
    for (const engine::RefPtr<engine::Ref>& element : pieces->objects()) {
        const auto* piece = dynamic_cast<engine::Dictionary*>(element.get());
        const auto* content = piece ? piece->objectForKeyAs<engine::String>("content") : nullptr;
        if (!content) {
            // An element that is not a dictionary, or has no "content" string, is skipped and the
            // rest still appear.
            continue;
        }
        const auto* color = piece->objectForKeyAs<GGColor3B>("color");
        appendString(color ? color->getColor() : engine::colors::white, content->getValue());
    }
}

void ColorTTFLabel::appendString(const engine::Color3B& color, const std::string& text) {
    engine::Label* label = engine::Label::create(text, m_font, m_fontSize);
    if (!label) {
        return;
    }
    const engine::Size size = label->getContentSize();
    // The position is the label's middle, hence the half width. With 100 already used, a piece 40
    // wide sits at x = 120 and the next begins at 140.
    label->setPosition(m_width + size.width / 2, 0.0f);
    label->setColor(color);
    addChild(label);
    m_width += size.width;
    setContentSize({m_width, size.height});
}

void ColorTTFLabel::resetString() {
    removeAllChildren();
    m_width = 0.0f;
}
