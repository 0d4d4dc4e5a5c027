/*
 * Keeps two labels with the same text, font and size in step: text, alignment, opacity and colour
 * go to both. The plain label is the measure, since relayout() takes the node's size from it and
 * centres both in that size. The upper label's additive blending is set again after changes of
 * text, opacity and colour.
 */
#include "Widget/LightLabelTTF.h"

LightLabelTTF* LightLabelTTF::create(const std::string& text, const std::string& font, float size) {
    return engine::createAutoreleased<LightLabelTTF>(text, font, size);
}

bool LightLabelTTF::init(const std::string& text, const std::string& font, float size) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    m_string = text;
    m_label = engine::Label::create(text, font, size);
    m_lightLabel = engine::Label::create(text, font, size);
    if (!m_label || !m_lightLabel) {
        return false;
    }
    // The plain label goes in first, so the glow added after it is drawn on top.
    addChild(m_label);
    addChild(m_lightLabel);
    relayout();
    return true;
}

void LightLabelTTF::relayout() {
    m_lightLabel->setBlendFunc(engine::BlendMode::Additive);
    // Read only after both labels hold their new text, or the node would keep the old width.
    const engine::Size size = m_label->getContentSize();
    setContentSize(size);
    m_label->setPosition(size.width / 2, size.height / 2);
    m_lightLabel->setPosition(size.width / 2, size.height / 2);
}

void LightLabelTTF::setString(const std::string& text) {
    m_string = text;
    m_label->setString(text);
    m_lightLabel->setString(text);
    relayout();
}

void LightLabelTTF::setHorizontalAlignment(engine::TextHAlignment alignment) {
    m_label->setHorizontalAlignment(alignment);
    m_lightLabel->setHorizontalAlignment(alignment);
}

void LightLabelTTF::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    m_label->setOpacity(opacity);
    m_lightLabel->setOpacity(opacity);
    m_lightLabel->setBlendFunc(engine::BlendMode::Additive);
}

void LightLabelTTF::setColor(const engine::Color3B& color) {
    Node::setColor(color);
    m_label->setColor(color);
    m_lightLabel->setColor(color);
    m_lightLabel->setBlendFunc(engine::BlendMode::Additive);
}
