// The timed bonus, daily bonus and last-win answers, decoded without a network on a manual clock.
#include <gtest/gtest.h>

#include <limits>

#include "Data/DataCenter.h"
#include "Network/CollectBonusAPI.h"
#include "Network/CollectDailyBonusAPI.h"
#include "Network/GetNextBonusTimeAPI.h"
#include "Network/GetNotificationAPI.h"
#include "NetworkTestSupport.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace {

using engine::RefPtr;

// The device time in milliseconds. The answers below give server times near it, so each offset can
// be read off by subtraction.
constexpr int64_t kDeviceTime = 1700000000000;

// Feeds answers straight to decodeAnswer() while the clock stands still, so computed times can be
// compared exactly.
class BonusDecodeTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        engine::setClock(&m_clock);
    }
    void TearDown() override {
        // The clock in use is a member of this fixture, so it is unset before the fixture goes
        // away. Otherwise later code would read a destroyed clock.
        engine::setClock(nullptr);
        NetworkTest::TearDown();
    }
    DataCenter& data() { return *DataCenter::getInstance(); }

    engine::ManualClock m_clock{kDeviceTime};
};

TEST_F(BonusDecodeTest, NextBonusTimeRunsOnTheDeviceClock) {
    const RefPtr<GetNextBonusTimeAPI> request = GetNextBonusTimeAPI::create(nullptr);
    request->decodeAnswer(
        R"({"status":"ok","server_time":1700000005000,"seconds":90,"credits_to_award":2500,"msg_count":3})");
    ASSERT_TRUE(request->m_success);
    // The offset is server time minus device time: 1700000005000 less 1700000000000 is 5000.
    EXPECT_EQ(DataCenter::timeOffset, 5000);
    // The 90 seconds become 90000 milliseconds and are added to the device time. Counting from the
    // server time would put the bonus 5000 milliseconds later.
    EXPECT_EQ(data().m_nextBonusTime, kDeviceTime + 90000);
    EXPECT_EQ(data().m_creditsToAward, 2500);
    EXPECT_EQ(data().m_msgCount, 3);

    // Zero seconds make the bonus due at the present device time. The offset is replaced by the
    // new difference, 0, and does not build up on the earlier 5000.
    request->decodeAnswer(R"({"status":"ok","server_time":1700000000000,"seconds":0})");
    EXPECT_EQ(data().m_nextBonusTime, kDeviceTime);
    EXPECT_EQ(DataCenter::timeOffset, 0);
}

TEST_F(BonusDecodeTest, AbsurdTimesSaturateInsteadOfOverflowing) {
    const RefPtr<GetNextBonusTimeAPI> request = GetNextBonusTimeAPI::create(nullptr);
    // Both values overflow 64 bits when used. The lowest server time less the device time stops at
    // the minimum, and the highest number of seconds, times 1000, stops at the maximum. Wrapping
    // would turn a far future bonus into a past one.
    request->decodeAnswer(R"({"status":"ok","server_time":-9223372036854775808,"seconds":9223372036854775807})");
    EXPECT_EQ(DataCenter::timeOffset, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(data().m_nextBonusTime, std::numeric_limits<int64_t>::max());
    // The same limit on the negative side, reached by the multiplication by 1000.
    request->decodeAnswer(R"({"status":"ok","seconds":-9223372036854775807})");
    EXPECT_EQ(data().m_nextBonusTime, std::numeric_limits<int64_t>::min());
}

TEST_F(BonusDecodeTest, CollectAnswersReplaceTheBalance) {
    data().setCoin(1000);
    const RefPtr<CollectBonusAPI> collect = CollectBonusAPI::create(nullptr);
    const engine::LogCapture log;
    // newCredits is the whole balance, not an amount to add: 1000 becomes 1500, not 2500. The same
    // answer also sets the clock offset, 1000 milliseconds here.
    collect->decodeAnswer(R"({"status":"ok","newCredits":1500,"server_time":1700000001000})");
    EXPECT_TRUE(collect->m_success);
    EXPECT_EQ(data().m_coin, 1500);
    EXPECT_EQ(DataCenter::timeOffset, 1000);
    EXPECT_TRUE(log.contains("collect coin=1500"));

    const RefPtr<CollectDailyBonusAPI> daily = CollectDailyBonusAPI::create(nullptr);
    // Nine billion does not fit in 32 bits, so the balance must stay 64 bits wide all the way from
    // the text to m_coin.
    daily->decodeAnswer(R"({"status":"ok","newCredits":9000000000})");
    EXPECT_TRUE(daily->m_success);
    EXPECT_EQ(data().m_coin, 9000000000LL);
}

TEST_F(BonusDecodeTest, CollectAnswersWithoutAUsableBalanceKeepTheShownOne) {
    const RefPtr<CollectBonusAPI> collect = CollectBonusAPI::create(nullptr);
    const RefPtr<CollectDailyBonusAPI> daily = CollectDailyBonusAPI::create(nullptr);
    struct Case {
        BaseNetworkRequest* request;
        const char* line;
    };
    for (const Case& c : {Case{collect.get(), "CollectBonusAPI: no usable newCredits, balance kept"},
                          Case{daily.get(), "CollectDailyBonusAPI: no usable newCredits, balance kept"}}) {
        for (const char* answer : {R"({"status":"ok"})", R"({"status":"ok","newCredits":null})",
                                   R"({"status":"ok","newCredits":"1500"})", R"({"status":"ok","newCredits":{}})"}) {
            SCOPED_TRACE(answer);
            data().setCoin(1000);
            const engine::LogCapture log;
            c.request->decodeAnswer(answer);
            EXPECT_EQ(data().m_coin, 1000);
            EXPECT_TRUE(log.contains(c.line));
        }
    }
}

TEST_F(BonusDecodeTest, DeclinedAnswersChangeNothing) {
    data().setCoin(1000);
    // The time and the offset start at odd small values, so even a reset to zero would be noticed.
    data().m_nextBonusTime = 5;
    DataCenter::timeOffset = 7;
    const RefPtr<GetNextBonusTimeAPI> next = GetNextBonusTimeAPI::create(nullptr);
    const RefPtr<CollectBonusAPI> collect = CollectBonusAPI::create(nullptr);
    const RefPtr<CollectDailyBonusAPI> daily = CollectDailyBonusAPI::create(nullptr);
    // Covers an empty body, a body that is not JSON, and a well-formed refusal. The last carries
    // newCredits and seconds, which must be ignored because the status is not "ok".
    for (const char* answer : {"", "<html></html>", R"({"status":"declined","newCredits":1,"seconds":1})"}) {
        // The three requests have different types, so each is cast to the shared base to fit one
        // list.
        for (BaseNetworkRequest* request : {static_cast<BaseNetworkRequest*>(next.get()),
                                            static_cast<BaseNetworkRequest*>(collect.get()),
                                            static_cast<BaseNetworkRequest*>(daily.get())}) {
            request->decodeAnswer(answer);
            EXPECT_FALSE(request->m_success) << answer;
        }
    }
    EXPECT_EQ(data().m_coin, 1000);
    EXPECT_EQ(data().m_nextBonusTime, 5);
    EXPECT_EQ(DataCenter::timeOffset, 7);
}

TEST_F(BonusDecodeTest, LastWinFillsTheNotification) {
    const RefPtr<GetNotificationAPI> request = GetNotificationAPI::create(nullptr);
    // Before an answer is decoded, the notification is marked as not valid, so a caller can tell
    // it from a filled one.
    EXPECT_FALSE(request->getNotification().valid);
    request->decodeAnswer(R"({"status":"ok",
        "player_info":{"playerId":555,"name":"Carol","device":2,"avatar":"a.png","credit":8000000000,"level":30},
        "last_win":{"win":7000000000,"uid":"555","bet":100},"last_win_id":77,"cd_time":12})");
    ASSERT_TRUE(request->m_success);
    const NotificationInfo info = request->getNotification();
    EXPECT_TRUE(info.valid);
    EXPECT_TRUE(info.player.valid);
    // The answer gives playerId as a number and the last win's uid as text; both end up as the
    // same text, "555".
    EXPECT_EQ(info.player.playerId, "555");
    EXPECT_EQ(info.player.name, "Carol");
    EXPECT_EQ(info.player.device, 2);
    EXPECT_EQ(info.player.avatar, "a.png");
    // The credit and the win below both exceed 32 bits, so a narrower type anywhere on the way
    // would change them.
    EXPECT_EQ(info.player.credit, 8000000000LL);
    EXPECT_EQ(info.player.level, 30);
    EXPECT_TRUE(info.lastWin.valid);
    EXPECT_EQ(info.lastWin.win, 7000000000LL);
    EXPECT_EQ(info.lastWin.uid, "555");
    EXPECT_EQ(info.lastWin.bet, 100);
    EXPECT_EQ(info.lastWinId, 77);
    EXPECT_EQ(request->getCDTime(), 12);
}

TEST_F(BonusDecodeTest, LastWinWithMissingMembersUsesItsDefaults) {
    const RefPtr<GetNotificationAPI> request = GetNotificationAPI::create(nullptr);
    // Each part is present but nearly empty. The missing name becomes "unknown" and missing
    // numbers become 0, while a missing cd_time gives -1, which keeps it apart from a real zero.
    request->decodeAnswer(R"({"status":"ok","player_info":{"playerId":"p1"},"last_win":{"uid":42}})");
    ASSERT_TRUE(request->m_success);
    const NotificationInfo info = request->getNotification();
    EXPECT_EQ(info.player.name, "unknown");
    EXPECT_EQ(info.player.device, 0);
    EXPECT_EQ(info.lastWin.uid, "42");
    EXPECT_EQ(info.lastWin.win, 0);
    EXPECT_EQ(info.lastWinId, 0);
    EXPECT_EQ(request->getCDTime(), -1);

    // The same request object decodes a refusal after a success: m_success goes back to false, and
    // the cd_time of 5 is not taken.
    request->decodeAnswer(R"({"status":"nope","cd_time":5})");
    EXPECT_FALSE(request->m_success);
    EXPECT_EQ(request->getCDTime(), -1);
}

}  // namespace
