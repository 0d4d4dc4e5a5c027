#include "Widget/NoticeBanner.h"

#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"

namespace {

constexpr int kHideActionTag = 4101;
// Room around the text, in points.
constexpr float kPaddingX = 24.0f;
constexpr float kPaddingY = 10.0f;
constexpr engine::Color4B kStripColor{20, 10, 40, 220};
constexpr engine::Color3B kTextColor{255, 224, 130};

}  // namespace

NoticeBanner* NoticeBanner::create(float fontSize) { return engine::createAutoreleased<NoticeBanner>(fontSize); }

bool NoticeBanner::init(float fontSize) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    m_strip = engine::ColorLayer::create(kStripColor);
    m_text = engine::Label::create("", "Arial", fontSize);
    if (!m_strip || !m_text) {
        return false;
    }
    m_text->setColor(kTextColor);
    addChild(m_strip);
    addChild(m_text, 1);
    setVisible(false);
    return true;
}

void NoticeBanner::showNotice(const std::string& text, float seconds) {
    m_text->setString(text);
    const engine::Size textSize = m_text->getContentSize();
    const engine::Size size{textSize.width + 2 * kPaddingX, textSize.height + 2 * kPaddingY};
    setContentSize(size);
    m_strip->setContentSize(size);
    m_text->setPosition(size.width / 2, size.height / 2);
    setVisible(true);
    stopActionByTag(kHideActionTag);
    engine::Action* hide =
        runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::Hide::create()));
    hide->setTag(kHideActionTag);
}
