// The timed bonus and the daily bonus against the real account service, on its clock.
#include <algorithm>
#include <numeric>

#include "Data/DataCenter.h"
#include "EndToEndTest.h"
#include "Network/CollectBonusAPI.h"
#include "Network/CollectDailyBonusAPI.h"
#include "Network/GetNextBonusTimeAPI.h"
#include "engine/base/Log.h"

namespace {

using BonusFlowTest = EndToEndTest;

constexpr int64_t kDaySeconds = 86'400;
// The picks on offer and the missed ones together always make up this number in the checks below.
constexpr int kDailyCups = 15;
constexpr int kDailyMaxPicks = 5;

TEST_F(BonusFlowTest, NextBonusTimeRunsOnTheDeviceClockWithTheServersOffset) {
    // A fatal failure inside logIn() returns only from logIn(). The macro makes it end the test
    // too.
    ASSERT_NO_FATAL_FAILURE(logIn());
    const RequestOutcome outcome = send(GetNextBonusTimeAPI::create(delegate()));
    ASSERT_TRUE(outcome.success) << outcome.body;
    const DataCenter& data = *DataCenter::getInstance();
    EXPECT_EQ(DataCenter::timeOffset, kDeviceBehindMilliseconds);
    // The setting is in seconds and the clocks are in milliseconds. The due time is expected on
    // the device's clock, which runs behind, so a server time stored without the offset would fail
    // here.
    EXPECT_EQ(data.m_nextBonusTime, deviceClock().nowMilliseconds() + server().settings().bonusInterval * 1000);
    EXPECT_EQ(data.m_creditsToAward, server().settings().bonusCredits);
}

TEST_F(BonusFlowTest, TimedBonusIsCollectedOnlyWhenDueAndReplacesTheBalance) {
    const int64_t interval = server().settings().bonusInterval;
    // Each advance counts from the step before, and the account carries over from step to step.
    struct Step {
        const char* when;
        int64_t advanceSeconds;
        int64_t secondsLeft;
        bool collected;
    };
    // The second and third steps add up to exactly one interval. Collecting starts a new one, so
    // "again at once" has all of it left. After three intervals the time left is 0, not negative,
    // and just one bonus is paid.
    const Step steps[] = {
        {"right after the log-in", 0, interval, false},
        {"a second early", interval - 1, 1, false},
        {"when due", 1, 0, true},
        {"again at once", 0, interval, false},
        {"long after the next one fell due", 3 * interval, 0, true},
    };
    ASSERT_NO_FATAL_FAILURE(logIn());
    DataCenter& data = *DataCenter::getInstance();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.when);
        advanceClocks(step.advanceSeconds);
        ASSERT_TRUE(send(GetNextBonusTimeAPI::create(delegate())).success);
        EXPECT_EQ(data.m_nextBonusTime - deviceClock().nowMilliseconds(), step.secondsLeft * 1000);

        const int64_t before = storedAccount().credits;
        // Puts the client level with the server first, so that a refused collection must leave
        // this amount and a paid one must replace it.
        data.setCoin(before);
        const engine::LogCapture log;
        const RequestOutcome collect = send(CollectBonusAPI::create(delegate()));
        // A refusal is still an answer: the request must finish in every step, and only its
        // success differs.
        ASSERT_TRUE(collect.finished);
        EXPECT_EQ(collect.success, step.collected) << collect.body;
        const int64_t expected = before + (step.collected ? server().settings().bonusCredits : 0);
        EXPECT_EQ(storedAccount().credits, expected);
        EXPECT_EQ(data.getCoin(), expected);
        EXPECT_EQ(log.contains("collect coin=" + std::to_string(expected)), step.collected);
    }
}

TEST_F(BonusFlowTest, DailyBonusOffersOnePickPerConsecutiveDayAndPaysTheSumOnce) {
    struct Day {
        int64_t day;
        int streak;
    };
    // Day 4 is missed, so day 5 starts the run again.
    const Day days[] = {{0, 1}, {1, 2}, {2, 3}, {4, 1}, {5, 2}};
    DataCenter& data = *DataCenter::getInstance();
    int64_t today = 0;
    for (const Day& day : days) {
        SCOPED_TRACE("day " + std::to_string(day.day));
        // The table holds absolute days, so the clock moves by the difference: nothing for day 0,
        // and two days from day 2 to day 4, which breaks the streak.
        advanceClocks((day.day - today) * kDaySeconds);
        today = day.day;
        ASSERT_NO_FATAL_FAILURE(logIn());
        // On the third day in a row this gives 3 picks, 15 - 3 = 12 missed cups and a promise of 4
        // for the next day.
        const int picks = std::min(day.streak, kDailyMaxPicks);
        ASSERT_EQ(data.m_dailyBonus, 1);
        EXPECT_EQ(data.m_dayLevel, day.streak);
        EXPECT_EQ(data.m_dayNextBonusCnt, std::min(day.streak + 1, kDailyMaxPicks));
        ASSERT_EQ(data.m_dayBonus.size(), static_cast<size_t>(picks));
        EXPECT_EQ(data.m_dayMissBonus.size(), static_cast<size_t>(kDailyCups - picks));

        const int64_t before = storedAccount().credits;
        // The int64_t start value makes the sum 64 bits wide. With a plain 0 it would be added up
        // as int.
        const int64_t prize = std::accumulate(data.m_dayBonus.begin(), data.m_dayBonus.end(), int64_t{0});
        ASSERT_TRUE(send(CollectDailyBonusAPI::create(delegate())).success);
        EXPECT_EQ(storedAccount().credits, before + prize);
        EXPECT_EQ(data.getCoin(), before + prize);

        // A second claim on the same day must be answered but refused, with neither the stored nor
        // the shown balance changed.
        const RequestOutcome again = send(CollectDailyBonusAPI::create(delegate()));
        EXPECT_TRUE(again.finished);
        EXPECT_FALSE(again.success) << again.body;
        EXPECT_EQ(storedAccount().credits, before + prize);
        EXPECT_EQ(data.getCoin(), before + prize);

        ASSERT_NO_FATAL_FAILURE(logIn());
        EXPECT_EQ(data.m_dailyBonus, 0) << "collected today, so no offer until tomorrow";
    }
}

}  // namespace
