// Log-in and user info against the real account service: the account it creates is the one the
// player state holds, member by member as sent.
#include <algorithm>
#include <set>
#include <utility>

#include "AnswerChecks.h"
#include "Data/BuildConstants.h"
#include "Data/DataCenter.h"
#include "Digests.h"
#include "EndToEndTest.h"
#include "Network/GetUserInfoAPI.h"
#include "Network/LoginAPI.h"
#include "Network/LoginFacebookAPI.h"
#include "engine/base/Log.h"

namespace {

using LoginFlowTest = EndToEndTest;

TEST_F(LoginFlowTest, GuestLogInCreatesTheAccountAndFillsThePlayerStateAsSent) {
    // Starting from no accounts proves that the single row found later was created by this log-in.
    ASSERT_EQ(records().integer("SELECT COUNT(*) FROM accounts"), 0);
    // Has to exist before the request is sent, because the line it looks for is logged while the
    // answer is handled.
    const engine::LogCapture log;
    const RequestOutcome outcome = send(LoginAPI::create(delegate()));
    ASSERT_TRUE(outcome.success) << outcome.body;
    const Json::Value sent = parseJson(outcome.body);
    const DataCenter& data = *DataCenter::getInstance();
    // A rate of 100 asks for the interstitial at every log-in.
    EXPECT_EQ(sent["applovin_rate"].asInt(), 100);
    EXPECT_TRUE(log.contains("adApplovin"));

    ASSERT_EQ(records().integer("SELECT COUNT(*) FROM accounts"), 1);
    // Looks the account up by device, independently of the id the client decoded, so the next
    // check compares two separate sources.
    const int64_t id = records().integer("SELECT id FROM accounts WHERE device_id = '" + std::string(kDeviceId) + "'");
    EXPECT_EQ(data.m_playerId, std::to_string(id));
    // The table holds a hash of the token, so the client's token is hashed here in the same way
    // and must match exactly one account.
    EXPECT_EQ(records().integer("SELECT COUNT(*) FROM accounts WHERE token_hash = '" + sha256Hex(data.m_token) + "'"),
              1)
        << "the token the client keeps is not the one the server issued";

    // Found through the id the client decoded, which the check against the device's row has just
    // confirmed.
    const AccountRecord stored = storedAccount();
    EXPECT_EQ(data.getCoin(), stored.credits);
    EXPECT_EQ(stored.credits, server().settings().startCredits);
    EXPECT_EQ(data.m_gem, stored.gems);
    EXPECT_EQ(data.m_tickets, stored.tickets);
    EXPECT_EQ(data.m_level, stored.level);
    EXPECT_EQ(data.m_experience, stored.experience);
    EXPECT_EQ(data.m_name, stored.name);

    // Every member the answer carries, as the client stored it.
    const std::pair<const char*, Json::Value> decoded[] = {
        {"playerId", data.m_playerId},
        {"token", data.m_token},
        {"credits", Json::Int64(data.m_coin)},
        {"gems", Json::Int64(data.m_gem)},
        {"tickets", Json::Int64(data.m_tickets)},
        {"level", data.m_level},
        {"experience", Json::Int64(data.m_experience)},
        {"level_max_xp", Json::Int64(data.m_levelMaxXp)},
        {"total_lifetime_spins", data.m_totalLifetimeSpins},
        {"name", data.m_name},
        {"avatar", data.m_avatar},
        {"like", data.m_like},
        {"invite_code", data.m_inviteCode},
        {"invite_verified", data.m_inviteVerified ? 1 : 0},
        {"classic_slots_api", data.m_classicSlotsApi},
        {"tour_api", data.m_tourApi},
        {"daily_bonus", data.m_dailyBonus},
        {"day_level", data.m_dayLevel},
        {"day_next_bonus_cnt", data.m_dayNextBonusCnt},
    };
    // Both sides are compared as text, so a number 5 and a string "5" count as equal. A member
    // absent from the answer reads as an empty string, which cannot match a number the client
    // holds.
    for (const auto& [member, value] : decoded) {
        EXPECT_EQ(value.asString(), sent[member].asString()) << member;
    }
    // Arrays have no text form in JsonCpp, so the two bonus lists are compared apart from the
    // table above.
    EXPECT_EQ(data.m_dayBonus, intList(sent["day_bonus"]));
    EXPECT_EQ(data.m_dayMissBonus, intList(sent["day_miss_bonus"]));
    // The experience needed for the next level must still lie ahead of the player.
    EXPECT_GT(data.m_levelMaxXp, data.m_experience);

    // The service's configuration, from the server's settings.
    EXPECT_EQ(data.m_classicSlotsApi, server().gameUrl());
    EXPECT_EQ(data.m_versionAvailable, server().settings().versionAvailable);
    EXPECT_EQ(data.m_versionMustLast, server().settings().versionMustLast);
    EXPECT_EQ(data.m_updateUrl, server().settings().updateUrl);
    EXPECT_LE(data.m_versionMustLast, APP_VERSION) << "this build would be forced to update";
    EXPECT_EQ(data.m_applovinInterval, server().settings().applovinInterval);
    // The answer carries a number and the client a flag: 1 gives true, anything else false.
    EXPECT_EQ(data.m_showTapjoy, sent["config"]["show_tapjoy"].asInt() == 1);
    EXPECT_EQ(data.m_inviteBonus, sent["config"]["invite_bonus"].asInt());
}

TEST_F(LoginFlowTest, MachineOrderKeepsEveryMachineWithItsBadgeInTheServersOrder) {
    const RequestOutcome outcome = send(LoginAPI::create(delegate()));
    ASSERT_TRUE(outcome.success) << outcome.body;
    const Json::Value sent = parseJson(outcome.body);
    const std::vector<SlotsInfo>& order = DataCenter::getInstance()->m_slotsOrder;
    // Stops the test on a mismatch, because the loop below indexes the client's list by the length
    // of the sent one.
    ASSERT_EQ(order.size(), sent["slots_order"].size());
    std::set<int> machines;
    std::set<std::string> badges;
    for (Json::ArrayIndex i = 0; i < sent["slots_order"].size(); ++i) {
        EXPECT_EQ(order[i].slotId, sent["slots_order"][i]["slot_id"].asInt()) << i;
        EXPECT_EQ(order[i].flag, sent["slots_order"][i]["flag"].asString()) << i;
        machines.insert(order[i].slotId);
        badges.insert(order[i].flag);
    }
    // The loop above checks order; these sets ignore it and check that the machines offered are
    // the ones the spin tests know, neither fewer nor others.
    std::set<int> expected;
    for (const SpinMachine& machine : spinMachines()) {
        expected.insert(machine.id);
    }
    EXPECT_EQ(machines, expected) << "the lobby must offer each of the eighteen machines once";
    // Flags are gathered over the whole list, so each of the two has to appear on at least one
    // machine.
    EXPECT_TRUE(badges.count("NEW") && badges.count("POPULAR"));
}

TEST_F(LoginFlowTest, SecondLogInOfTheDeviceReturnsTheSamePlayerWithItsBalance) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    const std::string firstId = DataCenter::getInstance()->m_playerId;
    const std::string firstToken = DataCenter::getInstance()->m_token;
    // Changes the account between the two log-ins: the spin count goes from 0 to 1, so the second
    // answer has to carry the account's current state and not that of a new one.
    ASSERT_TRUE(spin(spinMachine(113), 500).outcome.success);

    *DataCenter::getInstance() = DataCenter();
    ASSERT_NO_FATAL_FAILURE(logIn());
    const DataCenter& data = *DataCenter::getInstance();
    EXPECT_EQ(data.m_playerId, firstId);
    EXPECT_NE(data.m_token, firstToken) << "every log-in issues a fresh token";
    // The second log-in must find the existing row and not add another.
    EXPECT_EQ(records().integer("SELECT COUNT(*) FROM accounts"), 1);
    EXPECT_EQ(data.getCoin(), storedAccount().credits);
    EXPECT_EQ(data.m_totalLifetimeSpins, 1);
    EXPECT_EQ(data.m_experience, storedAccount().experience);
}

TEST_F(LoginFlowTest, LogInIsKeptInTheLocalSave) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    // Constructed without a request and without copying the shared object, so what it holds can
    // only come from the settings store that SetUp() opened.
    const DataCenter reloaded;
    EXPECT_EQ(reloaded.m_playerId, DataCenter::getInstance()->m_playerId);
    EXPECT_EQ(reloaded.getCoin(), storedAccount().credits);
}

TEST_F(LoginFlowTest, FacebookLogInHasAnAccountOfItsOwnAndTheOfferProviders) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    // Copied, because the Facebook log-in writes its own player id into the same DataCenter.
    const std::string guestId = DataCenter::getInstance()->m_playerId;

    // Access tokens are Base64-like: '+', '/' and '=' travel percent-encoded.
    const std::string accessToken = "EAAB+fb/e2e==";
    const RequestOutcome first = send(LoginFacebookAPI::create(delegate(), accessToken));
    ASSERT_TRUE(first.success) << first.body;
    const std::string facebookId = DataCenter::getInstance()->m_playerId;
    EXPECT_NE(facebookId, guestId);
    const Json::Value sent = parseJson(first.body);
    const std::vector<EarnFreeInfo>& frees = DataCenter::getInstance()->m_frees;
    // Equal sizes are required before the loop, which reads both lists by the same index.
    ASSERT_EQ(frees.size(), sent["frees"].size());
    for (Json::ArrayIndex i = 0; i < frees.size(); ++i) {
        EXPECT_EQ(frees[i].id, sent["frees"][i]["id"].asString());
        EXPECT_EQ(frees[i].rate, sent["frees"][i]["rate"].asInt());
    }

    // The same token a second time must lead back to the account it created.
    ASSERT_TRUE(send(LoginFacebookAPI::create(delegate(), accessToken)).success);
    EXPECT_EQ(DataCenter::getInstance()->m_playerId, facebookId);
    // One guest and one Facebook account: three log-ins so far, but only two rows.
    EXPECT_EQ(records().integer("SELECT COUNT(*) FROM accounts"), 2);
    // The account belongs to the token itself, not to its spelling in the address.
    EXPECT_EQ(records().integer("SELECT id FROM accounts WHERE facebook_key = '" + sha256Hex(accessToken) + "'"),
              std::stoll(facebookId));
}

TEST_F(LoginFlowTest, UserInfoRefreshesBalanceIdAndNameFromTheAccount) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    DataCenter& data = *DataCenter::getInstance();
    const std::string id = data.m_playerId;
    // Values the account does not have, so the matches below prove that the answer refilled both
    // fields.
    data.setCoin(-1);
    data.m_name.clear();

    const RequestOutcome outcome = send(GetUserInfoAPI::create(delegate()));
    ASSERT_TRUE(outcome.success) << outcome.body;
    EXPECT_EQ(data.getCoin(), storedAccount().credits);
    EXPECT_EQ(data.m_name, storedAccount().name);
    EXPECT_EQ(data.m_playerId, id);
}

TEST_F(LoginFlowTest, ServerLogsEveryRequestOfTheClientButNoTokenOrSecret) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    ASSERT_TRUE(send(GetUserInfoAPI::create(delegate())).success);
    ASSERT_TRUE(spin(spinMachine(101), 10).outcome.success);
    const std::string token = DataCenter::getInstance()->m_token;
    // Read after all three requests have been answered, so their lines can be expected in the log.
    const std::vector<std::string> lines = server().logLines();
    const char* const requests[] = {"/player/create", "//user/getUserInfo", "/game/app/lanternaDiamond.spin"};
    for (const char* request : requests) {
        // Each request was sent once, so its path must occur in exactly one line; a count of 2
        // would fail as well as 0. The paths are matched literally, including the double slash in
        // the second one.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [request](const std::string& line) { return line.find(request) != std::string::npos; }),
                  1)
            << request;
    }
    for (const std::string& line : lines) {
        // An empty token would be found at position 0 of any line, so this check cannot pass
        // merely because the client holds no token.
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find(server().settings().signSecret), std::string::npos) << line;
    }
}

TEST_F(LoginFlowTest, DeviceIdentifiersOfEveryShapeAreSignedAsTheServerChecksThem) {
    struct Case {
        const char* shape;
        std::string deviceId;
    };
    // Letters, digits and the marks - _ . ~ can stand in an address as they are, while a space
    // cannot, so the cases cover identifiers that travel unchanged and ones that need encoding.
    // Each is placed between single quotes in the query below, so a new case must not contain a
    // quote.
    const Case cases[] = {
        {"hexadecimal", "0123456789abcdef"},
        {"unreserved marks", "tv-box_01.a~b"},
        // Some set-top boxes report their network address.
        {"network address", "AA:BB:CC:DD:EE:FF"},
        {"serial with a space", "SN 0042"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        // No guest log-in comes first: each case creates its own account, and the query then looks
        // for the identifier in its unencoded form.
        const Json::Value answer = logInOtherDevice(c.deviceId);
        EXPECT_EQ(answer["status"].asString(), "ok");
        // The account belongs to the identifier itself, not to its spelling in the address.
        EXPECT_EQ(records().integer("SELECT COUNT(*) FROM accounts WHERE device_id = '" + c.deviceId + "'"), 1);
    }
}

}  // namespace
