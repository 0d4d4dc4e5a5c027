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

// `answer` with what every accepted log-in answer carries put first; members of `answer` with the
// same names come later and win.
std::string complete(const std::string& answer) {
    return R"({"playerId":1,"credits":0,"slots_order":[{"slot_id":101}],)" + answer.substr(1);
}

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

TEST_F(LoginDecodeTest, PlayerIdAsNumberOrTextStoresTheSameText) {
    const RefPtr<LoginAPI> login = LoginAPI::create(nullptr);
    for (const char* answer : {R"({"status":"ok","playerId":12345})", R"({"status":"ok","playerId":"12345"})",
                               R"({"status":"ok","playerId":12345.0})"}) {
        data().m_playerId.clear();
        login->decodeAnswer(complete(answer));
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

// An "ok" answer without a player id, a balance or a machine to show would open the game for
// nobody, at $0, on an empty screen: it is refused whole, for both log-ins.
TEST_F(LoginDecodeTest, AnswerWithoutWhatTheGameNeedsIsRefusedWhole) {
    struct Case {
        const char* field;
        const char* members;
    };
    const Case cases[] = {
        {"playerId", R"("credits":10,"slots_order":[{"slot_id":101}])"},
        {"playerId", R"("playerId":null,"credits":10,"slots_order":[{"slot_id":101}])"},
        {"playerId", R"("playerId":"","credits":10,"slots_order":[{"slot_id":101}])"},
        {"playerId", R"("playerId":true,"credits":10,"slots_order":[{"slot_id":101}])"},
        {"playerId", R"("playerId":1.5,"credits":10,"slots_order":[{"slot_id":101}])"},
        {"playerId", R"("playerId":[7],"credits":10,"slots_order":[{"slot_id":101}])"},
        {"playerId", R"("playerId":{"id":7},"credits":10,"slots_order":[{"slot_id":101}])"},
        {"credits", R"("playerId":7,"slots_order":[{"slot_id":101}])"},
        {"credits", R"("playerId":7,"credits":null,"slots_order":[{"slot_id":101}])"},
        {"credits", R"("playerId":7,"credits":"10","slots_order":[{"slot_id":101}])"},
        {"credits", R"("playerId":7,"credits":true,"slots_order":[{"slot_id":101}])"},
        {"credits", R"("playerId":7,"credits":10.5,"slots_order":[{"slot_id":101}])"},
        {"credits", R"("playerId":7,"credits":1e30,"slots_order":[{"slot_id":101}])"},
        {"credits", R"("playerId":7,"credits":18446744073709551615,"slots_order":[{"slot_id":101}])"},
        {"credits", R"("playerId":7,"credits":[10],"slots_order":[{"slot_id":101}])"},
        {"credits", R"("playerId":7,"credits":{"v":10},"slots_order":[{"slot_id":101}])"},
        {"slots_order", R"("playerId":7,"credits":10)"},
        {"slots_order", R"("playerId":7,"credits":10,"slots_order":null)"},
        {"slots_order", R"("playerId":7,"credits":10,"slots_order":"101")"},
        {"slots_order", R"("playerId":7,"credits":10,"slots_order":{"slot_id":101})"},
        {"slots_order", R"("playerId":7,"credits":10,"slots_order":[])"},
        {"slots_order", R"("playerId":7,"credits":10,"slots_order":[{"slot_id":"101"}])"},
        {"slots_order", R"("playerId":7,"credits":10,"slots_order":[{"slot_id":106},101])"},
    };
    const RefPtr<LoginAPI> guest = LoginAPI::create(nullptr);
    const RefPtr<LoginFacebookAPI> facebook = LoginFacebookAPI::create(nullptr, "token");
    for (const Case& c : cases) {
        for (BaseNetworkRequest* login : {static_cast<BaseNetworkRequest*>(guest.get()),
                                          static_cast<BaseNetworkRequest*>(facebook.get())}) {
            SCOPED_TRACE(c.members);
            data().setCoin(55);
            data().m_playerId = "keep";
            data().m_name = "kept";
            const engine::LogCapture log;
            login->decodeAnswer(std::string(R"({"status":"ok","name":"new",)") + c.members + "}");
            EXPECT_FALSE(login->m_success);
            EXPECT_TRUE(log.contains(std::string("login answer refused: no usable ") + c.field));
            EXPECT_EQ(data().m_coin, 55);
            EXPECT_EQ(data().m_playerId, "keep");
            EXPECT_EQ(data().m_name, "kept");
            EXPECT_TRUE(data().m_slotsOrder.empty());
            EXPECT_FALSE(engine::SettingsStore::shared().contains(DataCenter::kUserDataKey));
        }
    }
}

TEST_F(LoginDecodeTest, BalanceWrittenAsAWholeFractionIsTaken) {
    const RefPtr<LoginAPI> login = LoginAPI::create(nullptr);
    login->decodeAnswer(R"({"status":"ok","playerId":7,"credits":2500.0,"slots_order":[{"slot_id":101}]})");
    EXPECT_TRUE(login->m_success);
    EXPECT_EQ(data().m_coin, 2500);
}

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
    // Only what the game cannot go without is given; the machine list is the one kept.
    login->decodeAnswer(R"({"status":"ok","playerId":"p","credits":5,"daily_bonus":0})");
    ASSERT_TRUE(login->m_success);
    EXPECT_EQ(d.m_playerId, "p");
    EXPECT_EQ(d.m_coin, 5);
    EXPECT_EQ(d.m_name, "");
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

    login->decodeAnswer(complete(R"({"status":"ok","app":{}})"));
    EXPECT_EQ(d.m_versionAvailable, 0);
    EXPECT_EQ(d.m_updateUrl, "old");
}

TEST_F(LoginDecodeTest, ApplovinIntervalThatIsNoIntegerReadsAsThirty) {
    const RefPtr<LoginAPI> login = LoginAPI::create(nullptr);
    struct Case {
        const char* config;
        int interval;
    };
    for (const Case& c : {Case{R"({"applovin_interval":"45"})", 30}, Case{R"({})", 30},
                          Case{R"({"applovin_interval":1.5})", 30}, Case{R"({"applovin_interval":0})", 0},
                          Case{R"({"applovin_interval":12})", 12}}) {
        data().m_applovinInterval = -1;
        login->decodeAnswer(complete(std::string(R"({"status":"ok","config":)") + c.config + "}"));
        EXPECT_EQ(data().m_applovinInterval, c.interval) << c.config;
    }
}

TEST_F(LoginDecodeTest, ShowTapjoyIsReadOnlyWhenItIsAnInteger) {
    const RefPtr<LoginAPI> login = LoginAPI::create(nullptr);
    data().m_showTapjoy = true;
    login->decodeAnswer(complete(R"({"status":"ok","config":{"show_tapjoy":"0"}})"));
    EXPECT_TRUE(data().m_showTapjoy);
    login->decodeAnswer(complete(R"({"status":"ok","config":{"show_tapjoy":2}})"));
    EXPECT_FALSE(data().m_showTapjoy);
}

TEST_F(LoginDecodeTest, FacebookOffersRunOverTheKeptListWhenTheAnswerHasNone) {
    const RefPtr<LoginFacebookAPI> login = LoginFacebookAPI::create(nullptr, "token");
    // A rate above 100 always draws, 0 never.
    login->decodeAnswer(complete(R"({"status":"ok","frees":[
        {"id":"TAPJOY","rate":101,"click":4,"active":1,"show_offer_wall":true},
        {"id":"FYBER","rate":0},{"id":"SSA","rate":101},{"id":"PAPAYA","rate":101},{"id":"OTHER","rate":101}]})"));
    ASSERT_EQ(data().m_frees.size(), 5u);
    EXPECT_TRUE(data().m_frees[0].showOfferWall);
    EXPECT_EQ(data().m_tapjoyClick, 4);
    EXPECT_EQ(data().m_tapjoyActive, 1);

    data().m_tapjoyClick = 0;
    const engine::LogCapture log;
    login->decodeAnswer(complete(R"({"status":"ok"})"));
    EXPECT_EQ(data().m_frees.size(), 5u);
    EXPECT_EQ(data().m_tapjoyClick, 4);
    EXPECT_TRUE(log.contains("jni:initTapjoy"));
    EXPECT_FALSE(log.contains("jni:initSponsor"));
    EXPECT_TRUE(log.contains("todo"));
    EXPECT_TRUE(log.contains("initAppflood"));
}

TEST_F(LoginDecodeTest, GuestLogInIgnoresOffersAndAdvertisingFollowsTheRate) {
    const RefPtr<LoginAPI> login = LoginAPI::create(nullptr);
    {
        const engine::LogCapture log;
        login->decodeAnswer(
            complete(R"({"status":"ok","applovin_rate":0,"frees":[{"id":"TAPJOY","rate":101,"click":9}]})"));
        EXPECT_TRUE(data().m_frees.empty());
        EXPECT_EQ(data().m_tapjoyClick, 0);
        EXPECT_FALSE(log.contains("jni:initTapjoy"));
        EXPECT_FALSE(log.contains("adApplovin"));
    }
    for (const char* answer : {R"({"status":"ok"})", R"({"status":"ok","applovin_rate":100})"}) {
        const engine::LogCapture log;
        login->decodeAnswer(complete(answer));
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

TEST_F(LoginDecodeTest, UserInfoWithoutAUsableBalanceOrIdIsRefused) {
    const char* const answers[] = {
        R"({"status":"ok","playerId":987})",
        R"({"status":"ok","credits":null,"playerId":987})",
        R"({"status":"ok","credits":"5","playerId":987})",
        R"({"status":"ok","credits":[5],"playerId":987})",
        R"({"status":"ok","credits":5})",
        R"({"status":"ok","credits":5,"playerId":null})",
        R"({"status":"ok","credits":5,"playerId":{}})",
    };
    const RefPtr<GetUserInfoAPI> info = GetUserInfoAPI::create(nullptr);
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        data().setCoin(55);
        data().m_playerId = "keep";
        const engine::LogCapture log;
        info->decodeAnswer(answer);
        EXPECT_FALSE(info->m_success);
        EXPECT_TRUE(log.contains("GetUserInfoAPI answer refused: no usable credits or playerId"));
        EXPECT_EQ(data().m_coin, 55);
        EXPECT_EQ(data().m_playerId, "keep");
    }
}

}  // namespace
