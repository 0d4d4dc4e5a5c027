// The tournament clock: clamping, the digits over time, the flip of one card, the 4 s slack of
// fixTimer, and the delegate at zero.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "Scene/GameScene/Timer.h"
#include "engine/base/Log.h"

namespace {

class TimerTest : public SceneTest {
protected:
    // Cards 0 to 3 run from tens of minutes to units of seconds, so 605 s, or 10:05, reads {1, 0,
    // 0, 5}.
    static std::vector<int> digits(const Timer* timer) {
        std::vector<int> shown;
        for (int i = 0; i < 4; ++i) {
            shown.push_back(timer->getCard(i)->getDigit());
        }
        return shown;
    }
    // Tests keep the recorder on the stack and hand the timer its address, so it is declared
    // before the timer and has to outlast the frames played.
    struct Recorder : TimerDelegate {
        void onTimesUp() override { ++calls; }
        int calls = 0;
    };
};

TEST_F(TimerTest, StartingValuesAreClampedToTheClocksRange) {
    struct Case {
        int seconds;
        std::vector<int> digits;
        const char* logLine;
    };
    // 5999 s is 99:59, the highest value the clock takes without complaint; 6001 falls back to it
    // and logs, and -3 falls back to zero and logs.
    const Case cases[] = {
        {6001, {9, 9, 5, 9}, "server time error > max"},
        {5999, {9, 9, 5, 9}, nullptr},
        {-3, {0, 0, 0, 0}, "server time error < min"},
        {605, {1, 0, 0, 5}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const engine::LogCapture log;
        const Timer* timer = Timer::create(c.seconds, nullptr);
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(digits(timer), c.digits);
        // Compared both ways, so a value inside the range must also stay out of the log.
        EXPECT_EQ(log.contains("server time error"), c.logLine != nullptr);
        if (c.logLine) {
            EXPECT_TRUE(log.contains(c.logLine));
        }
    }
}

TEST_F(TimerTest, CountsDownOnceASecondAndFlipsTheChangedCards) {
    Timer* timer = runWith(Timer::create(70, nullptr));
    timer->start();
    // 0.98 s stops just short of the first tick; the next 0.05 s carries the clock to 1.03 s, just
    // past it.
    director().runFor(0.98f);
    EXPECT_EQ(timer->getSeconds(), 70);
    director().runFor(0.05f);
    EXPECT_EQ(timer->getSeconds(), 69);
    EXPECT_EQ(digits(timer), (std::vector<int>{0, 1, 0, 9}));

    // The flap over the seconds units folds down in two 0.3 s halves, then goes.
    const TimeCard* units = timer->getCard(3);
    // A card at rest has three children and the flap is the fourth. It starts at the 1 s tick and
    // lasts 0.6 s, so it is still there at 1.58 s and gone at 1.68 s.
    EXPECT_EQ(units->getChildrenCount(), 4u);
    director().runFor(0.55f);
    EXPECT_EQ(units->getChildrenCount(), 4u);
    director().runFor(0.1f);
    EXPECT_EQ(units->getChildrenCount(), 3u);
    EXPECT_EQ(timer->getCard(0)->getChildrenCount(), 3u) << "unchanged cards do not flip";

    // 10.68 s have now been played, which makes ten ticks: 70 - 10 = 60.
    director().runFor(9.0f);
    EXPECT_EQ(timer->getSeconds(), 60);
    EXPECT_EQ(digits(timer), (std::vector<int>{0, 1, 0, 0}));
}

TEST_F(TimerTest, FixTimerResetsOnlyWhenMoreThanFourSecondsOff) {
    struct Case {
        int given;
        int after;
    };
    // A reset shows the value less the one second it counts at once.
    const Case cases[] = {{104, 100}, {96, 100}, {105, 104}, {95, 94}};
    // Against a clock at 100, 104 and 96 differ by exactly 4 and change nothing, while 105 and 95
    // differ by 5, so the clock takes them and shows 104 and 94.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        director().reset();
        Timer* timer = runWith(Timer::create(100, nullptr));
        timer->start();
        timer->fixTimer(c.given);
        EXPECT_EQ(timer->getSeconds(), c.after);
    }
}

TEST_F(TimerTest, ReachingZeroStopsAndTellsTheDelegate) {
    Recorder recorder;
    Timer* timer = runWith(Timer::create(2, &recorder));
    timer->start();
    // Zero is reached at the second tick, but the delegate hears of it only at the third, so at
    // 2.5 s the clock shows 0 with no call yet and at 3.5 s there is one.
    director().runFor(2.5f);
    EXPECT_EQ(timer->getSeconds(), 0);
    EXPECT_EQ(recorder.calls, 0);
    director().runFor(1.0f);
    EXPECT_EQ(recorder.calls, 1);
    director().runFor(3.0f);
    EXPECT_EQ(recorder.calls, 1) << "the schedule stopped";
}

TEST_F(TimerTest, CardsRefuseDigitsOutsideZeroToNine) {
    const engine::LogCapture log;
    TimeCard* card = TimeCard::create(3);
    card->setTCNumber(10);
    card->setTCNumber(-1);
    EXPECT_TRUE(log.contains("TCNumber=10 is illegal"));
    EXPECT_TRUE(log.contains("TCNumber=-1 is illegal"));
    // A refused digit leaves the card on the one it was created with.
    EXPECT_EQ(card->getDigit(), 3);
}

}  // namespace
