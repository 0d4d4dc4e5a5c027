/*
 * Draws a clock on four cards and takes one second off per scheduled tick until it reports the end
 * to its delegate. Timer keeps the remaining seconds; formatTime() splits them and setTimeCard()
 * hands the digits to the cards. A card changes its digit with a temporary third half laid over
 * its two fixed ones. create() draws the clock but does not run it: start() has to follow, and
 * again after onExit(), which stops the ticking.
 */
#include "Scene/GameScene/Timer.h"

#include <cstdio>
#include <string>

#include "Widget/ChangeImageAction.h"
#include "Widget/SetAnchorPointAction.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/OrbitCamera.h"
#include "engine/base/Log.h"
#include "engine/graphics/SpriteFrameCache.h"

namespace {

constexpr const char* kTickKey = "timer_tick";

std::string halfFrameName(int digit, TimeCardPart::Part part) {
    char name[32];
    std::snprintf(name, sizeof name, "time_%d%s.png", digit, part == TimeCardPart::kUp ? "_up" : "_down");
    return name;
}

}  // namespace

TimeCardPart* TimeCardPart::create(int digit, Part part) { return engine::createAutoreleased<TimeCardPart>(digit, part); }

bool TimeCardPart::init(int digit, Part part) {
    if (!initWithSpriteFrameName(halfFrameName(digit, part))) {
        return false;
    }
    m_part = part;
    // The upper half is anchored at its bottom edge and the lower half at its top edge, so two
    // halves at the same position meet along the fold.
    setAnchorPoint({0.5f, part == kUp ? 0.0f : 1.0f});
    return true;
}

void TimeCardPart::setDigit(int digit) { initWithSpriteFrameName(halfFrameName(digit, m_part)); }

TimeCard* TimeCard::create(int digit) { return engine::createAutoreleased<TimeCard>(digit); }

bool TimeCard::init(int digit) {
    if (!Sprite::init()) {
        return false;
    }
    m_digit = digit;
    m_up = TimeCardPart::create(digit, TimeCardPart::kUp);
    m_down = TimeCardPart::create(digit, TimeCardPart::kDown);
    if (!m_up || !m_down) {
        return false;
    }
    addChild(m_up);
    addChild(m_down);
    // A missing staple is tolerated, a missing half is not. Order 2 keeps the staple above the
    // flap that setTCNumber() adds at order 1.
    if (engine::Sprite* staple = engine::Sprite::createWithSpriteFrameName("time_staple.png")) {
        addChild(staple, 2);
    }
    return true;
}

void TimeCard::setTCNumber(int digit) {
    if (digit < 0 || digit > 9) {
        engine::log("TCNumber=%d is illegal", digit);
        return;
    }
    // setTimeCard() passes all four digits whether they changed or not; this keeps the unchanged
    // cards still.
    if (digit == m_digit) {
        return;
    }
    // The flap starts as a copy of the old upper half in the same place, so m_up can take the new
    // digit beneath it at once. After 0.3 s the flap becomes the new lower half, hinged at its top
    // edge, and swings for another 0.3 s. flipDownEnd() runs before RemoveSelf, so m_down already
    // shows the new digit when the flap goes.
    TimeCardPart* flap = TimeCardPart::create(m_digit, TimeCardPart::kUp);
    flap->setPosition(m_up->getPosition());
    addChild(flap, 1);
    m_up->setDigit(digit);
    m_digit = digit;
    flap->runAction(engine::Sequence::create(
        engine::OrbitCamera::create(kFlipHalfSeconds, 1, 0, 0, 90, 90, 0),
        ChangeImageAction::create(halfFrameName(digit, TimeCardPart::kDown), true),
        SetAnchorPointAction::create({0.5f, 1.0f}),
        engine::OrbitCamera::create(kFlipHalfSeconds, 1, 0, 270, 90, 90, 0),
        engine::CallFunc::create([this] { flipDownEnd(); }), engine::RemoveSelf::create()));
}

void TimeCard::flipDownEnd() { m_down->setDigit(m_digit); }

Timer* Timer::create(int seconds, TimerDelegate* delegate) {
    return engine::createAutoreleased<Timer>(seconds, delegate);
}

bool Timer::init(int seconds, TimerDelegate* delegate) {
    if (!Sprite::init()) {
        return false;
    }
    if (seconds > kMaxSeconds) {
        engine::log("server time error > max");
        seconds = kMaxSeconds;
    } else if (seconds < 0) {
        engine::log("server time error < min");
        seconds = 0;
    }
    m_delegate = delegate;
    m_seconds = seconds;

    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("ui/timer.plist", "ui/timer.pvr.ccz");
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("time_bg.png");
    if (!background) {
        return false;
    }
    addChild(background);
    const float y = static_cast<float>(static_cast<int>(background->getContentSize().height / 2));
    const FormatTime time = formatTime();
    // 754 s is 12 minutes and 34 seconds, which gives the digits 1, 2, 3 and 4.
    const int digits[4] = {time.minutes / 10, time.minutes % 10, time.seconds / 10, time.seconds % 10};
    const float xs[4] = {26, 60, 106, 140};
    for (int i = 0; i < 4; ++i) {
        m_cards[i] = TimeCard::create(digits[i]);
        if (!m_cards[i]) {
            return false;
        }
        m_cards[i]->setPosition(xs[i], y);
        background->addChild(m_cards[i]);
    }
    return true;
}

// Minutes keep two digits, so the longest clock, 5999 s, reads 99:59.
FormatTime Timer::formatTime() const { return {m_seconds % 60, (m_seconds / 60) % 100}; }

void Timer::setTimeCard(const FormatTime& time) {
    m_cards[0]->setTCNumber(time.minutes / 10);
    m_cards[1]->setTCNumber(time.minutes % 10);
    m_cards[2]->setTCNumber(time.seconds / 10);
    m_cards[3]->setTCNumber(time.seconds % 10);
}

void Timer::start() {
    schedule([this](float) { updateTimer(); }, kTickKey, 1.0f);
}

void Timer::updateTimer() {
    if (m_seconds > 0) {
        --m_seconds;
        setTimeCard(formatTime());
        return;
    }
    // Zero stays on the cards for one tick: the step from 1 to 0 returns above and the next tick
    // ends here. Ticking stops before the delegate is told, so a start() made inside onTimesUp()
    // is not undone.
    unschedule(kTickKey);
    if (m_delegate) {
        m_delegate->onTimesUp();
    }
}

void Timer::resetTimer(int seconds) {
    m_seconds = seconds;
    updateTimer();
    unschedule(kTickKey);
    start();
}

void Timer::fixTimer(int seconds) {
    // With 90 s left, a value of 86 changes nothing, while 85 resets the clock.
    if (m_seconds - seconds > 4 || seconds - m_seconds > 4) {
        resetTimer(seconds);
    }
}

void Timer::onExit() {
    unschedule(kTickKey);
    Sprite::onExit();
}
