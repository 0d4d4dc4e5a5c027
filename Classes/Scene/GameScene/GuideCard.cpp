#include "Scene/GameScene/GuideCard.h"

#include <algorithm>

#include "engine/actions/CallFunc.h"
#include "engine/actions/Composite.h"

namespace {

struct StepWords {
    const char* title;
    const char* words;
    const char* keyName;
};
constexpr StepWords kSteps[5] = {
    {"Press LEFT", "for the previous machine", "LEFT"},
    {"Press RIGHT", "for the next machine", "RIGHT"},
    {"Press UP", "to raise your bet", "UP"},
    {"Press DOWN", "to lower your bet", "DOWN"},
    {"Press OK", "to spin the reels", "OK (centre)"},
};

constexpr int kHintActionTag = 5201;
constexpr float kPadding = 14.0f;
constexpr float kRemoteScale = 0.3f;
constexpr engine::Color4B kBackground{12, 6, 30, 225};
constexpr engine::Color3B kTitleColor{255, 214, 90};
constexpr engine::Color3B kWordsColor{255, 255, 255};
constexpr engine::Color3B kHintColor{255, 150, 90};

}  // namespace

GuideCard* GuideCard::create(engine::Sprite* remote) { return engine::createAutoreleased<GuideCard>(remote); }

bool GuideCard::init(engine::Sprite* remote) {
    if (!Node::init() || !remote) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    m_background = engine::ColorLayer::create(kBackground);
    m_title = engine::Label::create("", "Arial", 34);
    m_words = engine::Label::create("", "Arial", 26);
    if (!m_background || !m_title || !m_words) {
        return false;
    }
    m_title->setColor(kTitleColor);
    m_words->setColor(kWordsColor);
    for (engine::Label* label : {m_title, m_words}) {
        label->setAnchorPoint({0.0f, 0.5f});
    }
    m_remote = remote;
    m_remote->setScale(kRemoteScale);
    m_remote->setOpacity(255);
    addChild(m_background);
    addChild(m_remote, 1);
    addChild(m_title, 1);
    addChild(m_words, 1);
    setWidth(kWidestWidth);
    showStep(0);
    return true;
}

void GuideCard::setWidth(float width) {
    setContentSize({std::min(width, kWidestWidth), kHeight});
    layOut();
}

void GuideCard::layOut() {
    const engine::Size size = getContentSize();
    m_background->setContentSize(size);
    const float remoteSide = m_remote->getContentSize().width * kRemoteScale;
    m_remote->setPosition(kPadding + remoteSide / 2, size.height / 2);
    const float textX = 2 * kPadding + remoteSide;
    m_title->setPosition(textX, size.height * 0.68f);
    m_words->setPosition(textX, size.height * 0.3f);
}

void GuideCard::showStep(int step) {
    m_step = std::clamp(step, 0, 4);
    stopActionByTag(kHintActionTag);
    m_title->setString(kSteps[m_step].title);
    m_words->setString(kSteps[m_step].words);
    m_words->setColor(kWordsColor);
}

void GuideCard::showWrongKeyHint(int step) {
    showStep(step);
    m_words->setString(std::string("Not that key: press ") + kSteps[m_step].keyName);
    m_words->setColor(kHintColor);
    engine::Action* back = runAction(engine::Sequence::create(engine::DelayTime::create(kHintSeconds),
                                                              engine::CallFunc::create([this] { showStep(m_step); })));
    back->setTag(kHintActionTag);
}
