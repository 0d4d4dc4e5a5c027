// The log-in and user-info answers decoded into the player state, without a network.
#include <gtest/gtest.h>

#include "Data/DataCenter.h"
#include "Network/GetUserInfoAPI.h"
#include "Network/LoginAPI.h"
#include "Network/LoginFacebookAPI.h"
#include "NetworkTestSupport.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"

namespace {

using engine::RefPtr;

// The guest and the Facebook test decode this same text, so a difference in their results comes
// from the decoder. Credits of 9000000000 and the two experience figures do not fit in 32 bits,
// tickets are negative, day_bonus holds a text between two numbers, and the last slots_order entry
// has no flag.
constexpr const char* kFullAnswer = R"({
  "status": "ok", "playerId": 12345, "credits": 9000000000, "gems": 77, "level": 12,
  "experience": 123456789012, "level_max_xp": 223456789012, "total_lifetime_spins": 4321,
  "name": "Alice", "avatar": "av1", "avatar_view_srv": "http://view/", "avatar_upload_srv": "http://up/",
  "token": "tok-1", "like": 3, "tickets": -2, "invite_code": "INV", "invite_verified": 1,
  "app": {"version_available": 380, "version_must_last": 370, "update_url": "http://update"},
  "tour_api": "http://tour", "classic_slots_api": "http://slots",
  "daily_bonus": 1, "day_level": 4, "day_next_bonus_cnt": 5, "day_bonus": [100, "x", 300],
  "day_miss_bonus": [7, 8],
  "config": {"applovin_interval": 45, "show_tapjoy": 1, "invite_bonus": 500},
  "slots_order": [{"slot_id": 106, "flag": "NEW"}, {"slot_id": 101, "flag": "POPULAR"}, {"slot_id": 120}]
})";

// NetworkTest::SetUp gives every test an empty settings store and a newly built player state, so
// what one test decodes does not reach the next.
class LoginDecodeTest : public NetworkTest {
protected:
    // The singleton that the decoders write into. The reference stays good across decodes, because
    // the object is assigned to, not replaced.
    DataCenter& data() { return *DataCenter::getInstance(); }
};

// Decoding is called directly with a null delegate, so nothing is sent and the outcome shows in
// m_success, the player state and the settings store.
TEST_F(LoginDecodeTest, FullGuestAnswerFillsThePlayerStateAndSavesIt) {
    // Set beforehand so that the check for false below proves that a log-in clears the flag,
    // rather than finding it false from the start.
    data().m_isLevelUp = true;
    const RefPtr<LoginAPI> login = LoginAPI::create(nullptr);
    login->decodeAnswer(kFullAnswer);
    ASSERT_TRUE(login->m_success);

    const DataCenter& d = data();
    EXPECT_EQ(d.m_playerId, "12345");
    EXPECT_EQ(d.m_coin, 9000000000LL);
    EXPECT_EQ(d.m_gem, 77);
    EXPECT_EQ(d.m_level, 12);
    EXPECT_EQ(d.m_experience, 123456789012LL);
    EXPECT_EQ(d.m_levelMaxXp, 223456789012LL);
    EXPECT_EQ(d.m_totalLifetimeSpins, 4321);
    EXPECT_EQ(d.m_name, "Alice");
    EXPECT_EQ(d.m_avatar, "av1");
    EXPECT_EQ(d.m_avatarViewSrv, "http://view/");
    EXPECT_EQ(d.m_avatarUploadSrv, "http://up/");
    EXPECT_EQ(d.m_token, "tok-1");
    EXPECT_EQ(d.m_like, 3);
    EXPECT_EQ(d.m_tickets, -2);
    EXPECT_EQ(d.m_inviteCode, "INV");
    EXPECT_TRUE(d.m_inviteVerified);
    EXPECT_FALSE(d.m_isLevelUp);
    EXPECT_EQ(d.m_versionAvailable, 380);
    EXPECT_EQ(d.m_versionMustLast, 370);
    EXPECT_EQ(d.m_updateUrl, "http://update");
    EXPECT_EQ(d.m_tourApi, "http://tour");
    EXPECT_EQ(d.m_classicSlotsApi, "http://slots");
    EXPECT_EQ(d.m_dailyBonus, 1);
    EXPECT_EQ(d.m_dayLevel, 4);
    EXPECT_EQ(d.m_dayNextBonusCnt, 5);
    // The text "x" becomes 0 and keeps its place. Dropping it would move 300 to the second
    // position and shift the days that follow.
    EXPECT_EQ(d.m_dayBonus, (std::vector<int>{100, 0, 300}));
    EXPECT_EQ(d.m_dayMissBonus, (std::vector<int>{7, 8}));
    EXPECT_EQ(d.m_applovinInterval, 45);
    EXPECT_TRUE(d.m_showTapjoy);
    EXPECT_EQ(d.m_inviteBonus, 500);
    // The guest keeps only machines it knows: 106 is dropped.
    ASSERT_EQ(d.m_slotsOrder.size(), 2u);
    // The remaining machines keep the order of the answer, 101 before 120, and a machine sent
    // without a flag gets an empty one.
    EXPECT_EQ(d.m_slotsOrder[0].slotId, 101);
    EXPECT_EQ(d.m_slotsOrder[0].flag, "POPULAR");
    EXPECT_EQ(d.m_slotsOrder[1].slotId, 120);
    EXPECT_EQ(d.m_slotsOrder[1].flag, "");

    // A newly built DataCenter loads what the settings store holds, so finding the balance and the
    // id here proves that decoding saved the state and did not merely change the singleton.
    DataCenter reloaded;
    EXPECT_EQ(reloaded.m_coin, 9000000000LL);
    EXPECT_EQ(reloaded.m_playerId, "12345");
}

// Unlike the guest log-in, this one applies no filter to slots_order: the same answer gives three
// entries, and 106 stays first with its flag.
TEST_F(LoginDecodeTest, FacebookAnswerKeepsEveryMachine) {
    const RefPtr<LoginFacebookAPI> login = LoginFacebookAPI::create(nullptr, "token");
    login->decodeAnswer(kFullAnswer);
    ASSERT_TRUE(login->m_success);
    ASSERT_EQ(data().m_slotsOrder.size(), 3u);
    EXPECT_EQ(data().m_slotsOrder[0].slotId, 106);
    EXPECT_EQ(data().m_slotsOrder[0].flag, "NEW");
}

// The id is kept as text whatever its JSON type, so 12345 and "12345" must end up equal.
TEST_F(LoginDecodeTest, PlayerIdAsNumberOrTextStoresTheSameText) {
    const RefPtr<LoginAPI> login = LoginAPI::create(nullptr);
    for (const char* answer : {R"({"status":"ok","playerId":12345})", R"({"status":"ok","playerId":"12345"})"}) {
        // Without clearing, the second answer would pass on the id left behind by the first.
        data().m_playerId.clear();
        login->decodeAnswer(answer);
        EXPECT_TRUE(login->m_success);
        EXPECT_EQ(data().m_playerId, "12345") << answer;
    }
}

// The list covers an empty body, HTML, an array at the top, a refused status, a missing status,
// cut-off JSON and a status of the wrong type. Each must fail before anything is written, so the
// balance stays 55 even though two of the answers carry credits of 1.
TEST_F(LoginDecodeTest, RefusedOrUnreadableAnswersChangeNothing) {
    data().setCoin(55);
    data().m_playerId = "keep";
    const RefPtr<LoginAPI> login = LoginAPI::create(nullptr);
    for (const char* answer : {"", "<html>oops</html>", "[1,2]", R"({"status":"failed","credits":1})",
                               R"({"credits":1})", "{\"status\":\"ok\"", R"({"status":["ok"]})"}) {
        login->decodeAnswer(answer);
        EXPECT_FALSE(login->m_success) << answer;
    }
    EXPECT_EQ(data().m_coin, 55);
    EXPECT_EQ(data().m_playerId, "keep");
    // No saved state may appear either. This also shows that setCoin above changes the balance in
    // memory without saving it.
    EXPECT_FALSE(engine::SettingsStore::shared().contains(DataCenter::kUserDataKey));
}

// Two kinds of member are told apart here. The player id, credits and avatar_view_srv are
// overwritten with empty or zero when absent, while the app, config, address, day list and machine
// list members keep what was there before.
TEST_F(LoginDecodeTest, MissingMembersReadAsDefaultsAndOptionalOnesKeepTheirValues) {
    DataCenter& d = data();
    d.m_versionAvailable = 1;
    d.m_updateUrl = "old";
    d.m_tourApi = "old tour";
    d.m_classicSlotsApi = "old slots";
    d.m_dayBonus = {1, 2};
    d.m_dayMissBonus = {3};
    d.m_applovinInterval = 99;
    d.m_slotsOrder = {{101, ""}};
    d.m_avatarViewSrv = "old view";
    const RefPtr<LoginAPI> login = LoginAPI::create(nullptr);
    // No config object is sent at all, which is why the interval stays 99. An empty config object
    // would set it to 30, as the ApplovinInterval test shows.
    login->decodeAnswer(R"({"status":"ok","daily_bonus":0})");
    ASSERT_TRUE(login->m_success);
    EXPECT_EQ(d.m_playerId, "");
    EXPECT_EQ(d.m_coin, 0);
    EXPECT_EQ(d.m_avatarViewSrv, "");
    EXPECT_EQ(d.m_versionAvailable, 1);
    EXPECT_EQ(d.m_updateUrl, "old");
    EXPECT_EQ(d.m_tourApi, "old tour");
    EXPECT_EQ(d.m_classicSlotsApi, "old slots");
    EXPECT_EQ(d.m_dailyBonus, 0);
    EXPECT_EQ(d.m_dayBonus, (std::vector<int>{1, 2}));
    EXPECT_EQ(d.m_dayMissBonus, (std::vector<int>{3}));
    EXPECT_EQ(d.m_applovinInterval, 99);
    EXPECT_EQ(d.m_slotsOrder.size(), 1u);

    // An app object that is present but empty behaves differently from a missing one: the
    // available version drops from 1 to 0, while the update address still keeps its old value.
    login->decodeAnswer(R"({"status":"ok","app":{}})");
    EXPECT_EQ(d.m_versionAvailable, 0);
    EXPECT_EQ(d.m_updateUrl, "old");
}

// Once a config object is there, an interval that is text, fractional or absent reads as 30. Zero
// is a proper integer and stays 0, so it must not be treated as missing.
TEST_F(LoginDecodeTest, ApplovinIntervalThatIsNoIntegerReadsAsThirty) {
    const RefPtr<LoginAPI> login = LoginAPI::create(nullptr);
    struct Case {
        const char* config;
        int interval;
    };
    for (const Case& c : {Case{R"({"applovin_interval":"45"})", 30}, Case{R"({})", 30},
                          Case{R"({"applovin_interval":1.5})", 30}, Case{R"({"applovin_interval":0})", 0},
                          Case{R"({"applovin_interval":12})", 12}}) {
        // A value that no case expects, so a decode that leaves the field alone cannot pass.
        data().m_applovinInterval = -1;
        login->decodeAnswer(std::string(R"({"status":"ok","config":)") + c.config + "}");
        EXPECT_EQ(data().m_applovinInterval, c.interval) << c.config;
    }
}

// The text "0" is ignored and the flag stays true. The integer 2 is read and gives false, whereas
// 1 in the full answer gives true, so the flag is not a plain test for non-zero.
TEST_F(LoginDecodeTest, ShowTapjoyIsReadOnlyWhenItIsAnInteger) {
    const RefPtr<LoginAPI> login = LoginAPI::create(nullptr);
    data().m_showTapjoy = true;
    login->decodeAnswer(R"({"status":"ok","config":{"show_tapjoy":"0"}})");
    EXPECT_TRUE(data().m_showTapjoy);
    login->decodeAnswer(R"({"status":"ok","config":{"show_tapjoy":2}})");
    EXPECT_FALSE(data().m_showTapjoy);
}

// The first answer stores five offers and acts on them. The second has no frees member, so the
// stored list must survive and be run through again.
TEST_F(LoginDecodeTest, FacebookOffersRunOverTheKeptListWhenTheAnswerHasNone) {
    const RefPtr<LoginFacebookAPI> login = LoginFacebookAPI::create(nullptr, "token");
    // A rate above 100 always draws, 0 never.
    login->decodeAnswer(R"({"status":"ok","frees":[
        {"id":"TAPJOY","rate":101,"click":4,"active":1,"show_offer_wall":true},
        {"id":"FYBER","rate":0},{"id":"SSA","rate":101},{"id":"PAPAYA","rate":101},{"id":"OTHER","rate":101}]})");
    ASSERT_EQ(data().m_frees.size(), 5u);
    EXPECT_TRUE(data().m_frees[0].showOfferWall);
    EXPECT_EQ(data().m_tapjoyClick, 4);
    EXPECT_EQ(data().m_tapjoyActive, 1);

    // Zeroed so that the 4 found later can only have been copied again from the kept TAPJOY offer.
    data().m_tapjoyClick = 0;
    // Created after the first decode, so the calls logged for that answer do not count towards the
    // checks below.
    const engine::LogCapture log;
    login->decodeAnswer(R"({"status":"ok"})");
    EXPECT_EQ(data().m_frees.size(), 5u);
    EXPECT_EQ(data().m_tapjoyClick, 4);
    EXPECT_TRUE(log.contains("jni:initTapjoy"));
    // FYBER is the one offer in the list with rate 0, so one start-up call has to be absent while
    // the others appear.
    EXPECT_FALSE(log.contains("jni:initSponsor"));
    EXPECT_TRUE(log.contains("todo"));
    EXPECT_TRUE(log.contains("initAppflood"));
}

// A guest answer may carry offers, but they are neither stored nor started, even at a rate that
// would draw for certain.
TEST_F(LoginDecodeTest, GuestLogInIgnoresOffersAndAdvertisingFollowsTheRate) {
    const RefPtr<LoginAPI> login = LoginAPI::create(nullptr);
    {
        // The block ends this capture before the loop opens its own, so the absence checked here
        // and the presence checked there concern separate logs.
        const engine::LogCapture log;
        login->decodeAnswer(R"({"status":"ok","applovin_rate":0,"frees":[{"id":"TAPJOY","rate":101,"click":9}]})");
        EXPECT_TRUE(data().m_frees.empty());
        EXPECT_EQ(data().m_tapjoyClick, 0);
        EXPECT_FALSE(log.contains("jni:initTapjoy"));
        EXPECT_FALSE(log.contains("adApplovin"));
    }
    // A missing applovin_rate acts like 100: advertising starts in both cases, and 0 has to be
    // sent to hold it back.
    for (const char* answer : {R"({"status":"ok"})", R"({"status":"ok","applovin_rate":100})"}) {
        const engine::LogCapture log;
        login->decodeAnswer(answer);
        EXPECT_TRUE(log.contains("adApplovin")) << answer;
    }
}

// The balance goes beyond 32 bits and the numeric id turns into text, as in a log-in. The
// difference is that the settings store stays without a saved state.
TEST_F(LoginDecodeTest, UserInfoStoresBalanceIdAndNameWithoutSaving) {
    const RefPtr<GetUserInfoAPI> info = GetUserInfoAPI::create(nullptr);
    info->decodeAnswer(R"({"status":"ok","credits":8000000000,"playerId":987,"name":"Bob"})");
    EXPECT_TRUE(info->m_success);
    EXPECT_EQ(data().m_coin, 8000000000LL);
    EXPECT_EQ(data().m_playerId, "987");
    EXPECT_EQ(data().m_name, "Bob");
    EXPECT_FALSE(engine::SettingsStore::shared().contains(DataCenter::kUserDataKey));

    const engine::LogCapture log;
    info->decodeAnswer("not json");
    EXPECT_FALSE(info->m_success);
    EXPECT_TRUE(log.contains("GetUserInfoAPI decode failed"));
    // Valid JSON with a refused status must leave the balance at 8000000000 rather than take the 1
    // it carries.
    info->decodeAnswer(R"({"status":"failed","credits":1})");
    EXPECT_FALSE(info->m_success);
    EXPECT_EQ(data().m_coin, 8000000000LL);
}

}  // namespace
