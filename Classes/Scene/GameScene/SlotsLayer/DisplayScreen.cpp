/*
 * Switches one strip between a scrolling message and a celebration, with setMod as the single
 * place that shows one child and hides the other. A celebration holds the strip until onAnimEnd,
 * which hands on the stored call-back and returns to the message, if there is one.
 */
#include "Scene/GameScene/SlotsLayer/DisplayScreen.h"

#include "engine/actions/Composite.h"
#include "engine/base/Log.h"

namespace {

const engine::Size kMarqueeSize{706, 42};
constexpr float kMarqueeGap = 706 + 30;
const char* const kMarqueeFont = "fonts/HIGHSPEED.ttf";
constexpr float kMarqueeFontSize = 28.0f;
constexpr engine::Color3B kMarqueeColor{255, 0, 0};
constexpr float kMarqueeSpeed = 1.0f;

}  // namespace

DisplayScreen* DisplayScreen::create() { return engine::createAutoreleased<DisplayScreen>(); }

bool DisplayScreen::init() {
    if (!Sprite::init() || !initWithSpriteFrameName(kBackgroundFrame)) {
        return false;
    }
    const engine::Size size = getContentSize();
    m_marquee = MarqueeTTFLabel::create(kMarqueeSize, kMarqueeGap, kMarqueeFontSize, kMarqueeFont);
    m_animScreen = AnimScreen::create(this, {size.width - 10, size.height - 4});
    if (!m_marquee || !m_animScreen) {
        return false;
    }
    m_marquee->setColor(kMarqueeColor);
    m_marquee->setPosition(size.width / 2, size.height / 2 + 5);
    m_marquee->setString("Messages");
    m_marquee->setVisible(false);
    m_marquee->setTextSpeed(kMarqueeSpeed);
    addChild(m_marquee);
    m_animScreen->setPosition(size.width / 2, size.height / 2);
    addChild(m_animScreen);
    setMod(DISPLAY_NONE);
    return true;
}

// During a celebration the text is only stored; onAnimEnd shows it later.
void DisplayScreen::setMsg(const std::string& text) {
    m_message = text;
    if (m_mode != DISPLAY_ANIMATION) {
        setMod(DISPLAY_MESSAGE);
    }
}

void DisplayScreen::setMod(DisplayScreenMod mode) {
    m_mode = mode;
    m_marquee->setVisible(false);
    m_animScreen->setVisible(false);
    if (mode == DISPLAY_MESSAGE) {
        m_marquee->setVisible(true);
        m_marquee->setString(m_message);
    } else if (mode == DISPLAY_ANIMATION) {
        m_animScreen->setVisible(true);
        // Drops the message from before the celebration, so only one set while it plays appears
        // afterwards.
        m_message.clear();
    }
}

// The mode doubles as the busy flag, so a second request can't overwrite the call-back still
// waiting.
bool DisplayScreen::beginCelebration(engine::CallFunc* done) {
    if (m_mode == DISPLAY_ANIMATION) {
        if (done) {
            done->execute();
        }
        return false;
    }
    m_pendingCallback = done;
    setMod(DISPLAY_ANIMATION);
    return true;
}

void DisplayScreen::showBigWin(const std::vector<int>& tiers, engine::CallFunc* done) {
    if (beginCelebration(done)) {
        m_animScreen->showBigWin(tiers);
    }
}

void DisplayScreen::showLevelUp(engine::CallFunc* done) {
    engine::log("%d", static_cast<int>(m_mode));
    if (beginCelebration(done)) {
        m_animScreen->showLevelUp();
    }
}

void DisplayScreen::onAnimEnd() {
    if (m_pendingCallback) {
        // The sequence takes the call-back before the member lets go of it. By the time it runs,
        // the mode has left DISPLAY_ANIMATION, so it can ask for another celebration.
        runAction(engine::Sequence::create(engine::DelayTime::create(kCallbackDelaySeconds), m_pendingCallback.get()));
        m_pendingCallback.reset();
    }
    engine::log("onAnimEnd");
    setMod(m_message.empty() ? DISPLAY_NONE : DISPLAY_MESSAGE);
}

// A call-back still waiting when the strip leaves the scene is dropped without being run.
void DisplayScreen::onExit() {
    m_pendingCallback.reset();
    Sprite::onExit();
}
