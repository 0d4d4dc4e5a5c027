#include "Scene/GameScene/SlotsLayer/RunningTotal.h"

#include "Data/CustomUtil.h"

RunningTotal* RunningTotal::create() { return engine::createAutoreleased<RunningTotal>(); }

bool RunningTotal::init() {
    if (!Sprite::init() || !initWithSpriteFrameName("running_total_plate.png")) {
        return false;
    }
    m_label = engine::Label::create("", kFont, kFontSize);
    if (!m_label) {
        return false;
    }
    const engine::Size size = getContentSize();
    m_label->setPosition(size.width / 2, size.height / 2);
    m_label->setColor({255, 236, 160});
    addChild(m_label);
    setVisible(false);
    return true;
}

std::string RunningTotal::textOf(const std::string& feature, long long total) {
    return feature + "   TOTAL WIN $" + CustomUtil::formatNumber(total);
}

void RunningTotal::show(const std::string& feature, long long total) {
    m_text = textOf(feature, total);
    m_label->setString(m_text);
    // A long total shrinks to stay on the plate.
    const float room = getContentSize().width - 2 * kMargin;
    const float width = m_label->getContentSize().width;
    m_label->setScale(width > room ? room / width : 1.0f);
    setVisible(true);
}
