#include "Scene/GameScene/SlotsLayer/AnimScreen.h"

#include "Data/CustomUtil.h"
#include "Data/DataCenter.h"
#include "Scene/GameScene/SlotsLayer/CoveringScreen.h"
#include "Widget/LightLabelTTF.h"
#include "Widget/ScrollAction.h"
#include "Widget/SetColorAction.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Composite.h"
#include "engine/actions/Fade.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Move.h"

namespace {

constexpr engine::Color3B kGold{255, 240, 30};
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr float kDollarGap = 20.0f;
constexpr float kDollarSpacingSeconds = 0.25f;
constexpr float kDollarFadeSeconds = 0.01f;
constexpr float kDollarFlightSeconds = 3.0f;

// Only the last tier present is named: {5000, 20000} gives the AWESOME line with 20000. An empty
// list, or one longer than three, gets the line without an amount.
std::string bigWinText(const std::vector<int>& tiers) {
    switch (tiers.size()) {
        case 1:
            return "YOU'VE WON $" + CustomUtil::formatCoins(tiers[0]);
        case 2:
            return "AWESOME, YOU WON $" + CustomUtil::formatCoins(tiers[1]);
        case 3:
            return "OH MY GOD, YOU WON $" + CustomUtil::formatCoins(tiers[2]);
        default:
            return "YOU WON BIG WIN";
    }
}

}  // namespace

AnimScreen* AnimScreen::create(AnimScreenDelegate* delegate, const engine::Size& size) {
    return engine::createAutoreleased<AnimScreen>(delegate, size);
}

bool AnimScreen::init(AnimScreenDelegate* delegate, const engine::Size& size) {
    if (!ScrollView::init(size, nullptr)) {
        return false;
    }
    m_delegate = delegate;
    setTouchEnabled(false);
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    m_layer = engine::Layer::create();
    m_layer->setContentSize(size);
    m_layer->setPosition(0, 0);
    addChild(m_layer);
    return true;
}

// One cycle lasts 0.5 s, half gold and half white.
void AnimScreen::blink(engine::Node* node) {
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(
        SetColorAction::create(kGold), engine::DelayTime::create(kBlinkSeconds), SetColorAction::create(kWhite),
        engine::DelayTime::create(kBlinkSeconds))));
}

void AnimScreen::addCoveringText(const std::string& text, float wait, float reveal, float hold) {
    const engine::Size size = m_layer->getContentSize();
    CoveringScreen* cover = CoveringScreen::create(text, static_cast<int>(kFontSize));
    cover->setPosition(size.width / 2, size.height / 2);
    m_layer->addChild(cover);
    // The times add up before the delegate hears of the end: for the big win 2.5 + 1 + 3 = 6.5 s.
    // The call comes before RemoveSelf, so the cover is still a child of m_layer at that moment.
    cover->runAction(engine::Sequence::create(engine::DelayTime::create(wait),
                                              ScrollAction::create(reveal, SCROLL_WIDTH, cover->getWordSize()),
                                              engine::DelayTime::create(hold),
                                              engine::CallFunc::create([this] { onAnimEnd(); }),
                                              engine::RemoveSelf::create()));
    blink(cover);
}

void AnimScreen::showBigWin(const std::vector<int>& tiers) {
    m_layer->removeAllChildren();
    const engine::Size size = m_layer->getContentSize();
    // Pairs start 0.25 s apart, the tenth after 2.25 s, so the text at 2.5 s opens while later
    // pairs are still flying.
    for (int i = 0; i < kDollarPairs; ++i) {
        for (const bool left : {true, false}) {
            LightLabelTTF* dollar = LightLabelTTF::create("$", kFont, kFontSize);
            // Hidden until its turn, since all the signs are created at once in the same two
            // places.
            dollar->setOpacity(0);
            dollar->setPosition(left ? size.width / 2 - kDollarGap : size.width / 2, size.height / 2);
            m_layer->addChild(dollar);
            blink(dollar);
            const float width = dollar->getContentSize().width;
            // The flights end outside the layer: at 600 wide with a 20 wide sign, the left one
            // goes from x 280 to -30 and the right one from 300 to 630.
            const engine::Vec2 flight =
                left ? engine::Vec2(-size.width / 2 - width / 2, 0) : engine::Vec2(size.width / 2 + 1.5f * width, 0);
            dollar->runAction(engine::Sequence::create(
                engine::DelayTime::create(static_cast<float>(i) * kDollarSpacingSeconds),
                engine::FadeIn::create(kDollarFadeSeconds), engine::MoveBy::create(kDollarFlightSeconds, flight),
                engine::RemoveSelf::create()));
        }
    }
    addCoveringText(bigWinText(tiers), 2.5f, 1.0f, 3.0f);
}

void AnimScreen::showLevelUp() {
    m_layer->removeAllChildren();
    const engine::Size size = m_layer->getContentSize();
    LightLabelTTF* banner = LightLabelTTF::create("************* LEVEL UP *************", kFont, kFontSize);
    banner->setPosition(size.width / 2, size.height / 2);
    m_layer->addChild(banner);
    blink(banner);
    banner->runAction(engine::Sequence::create(engine::DelayTime::create(3.0f), engine::RemoveSelf::create()));
    addCoveringText("You got $" + CustomUtil::formatCoins(DataCenter::getInstance()->m_levelUpBonus) + " as a bonus", 3.0f,
                    0.6f, 2.4f);
}

void AnimScreen::onAnimEnd() {
    if (m_delegate) {
        m_delegate->onAnimEnd();
    }
}
