#include "Scene/GameScene/SlotsLayer/CoveringScreen.h"

namespace {

// The message strip's own near-black, a little wider than the text.
constexpr engine::Color4B kGround{8, 1, 16, 255};
constexpr float kGroundMargin = 12;

}  // namespace

CoveringScreen* CoveringScreen::create(const std::string& text, int fontSize) {
    return engine::createAutoreleased<CoveringScreen>(text, fontSize);
}

bool CoveringScreen::init(const std::string& text, int fontSize) {
    m_label = LightLabelTTF::create(text, kFont, static_cast<float>(fontSize));
    if (!m_label) {
        return false;
    }
    const engine::Size word = m_label->getContentSize();
    if (!ScrollView::init(engine::Size(0.0f, word.height), nullptr)) {
        return false;
    }
    setTouchEnabled(false);
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    m_label->setAnchorPoint({0.5f, 0.5f});
    m_ground = engine::ColorLayer::create(kGround, word.width + 2 * kGroundMargin, word.height);
    addChild(m_ground);
    addChild(m_label);
    setViewSize(getViewSize());
    return true;
}

void CoveringScreen::setViewSize(const engine::Size& size) {
    ScrollView::setViewSize(size);
    if (m_label) {
        m_label->setPosition(size.width / 2, size.height / 2);
    }
    if (m_ground) {
        const engine::Size ground = m_ground->getContentSize();
        m_ground->setPosition(size.width / 2 - ground.width / 2, size.height / 2 - ground.height / 2);
    }
}

engine::Size CoveringScreen::getWordSize() const { return m_label->getContentSize(); }

void CoveringScreen::setOpacity(uint8_t opacity) {
    ScrollView::setOpacity(opacity);
    m_label->setOpacity(opacity);
}

void CoveringScreen::setColor(const engine::Color3B& color) {
    ScrollView::setColor(color);
    m_label->setColor(color);
}
