#include <gtest/gtest.h>

#include <set>

#include "TestServer.h"

namespace server::test {
namespace {

TEST(GuestLogin, CreatesTheAccountOnFirstSightAndIssuesAFreshTokenEachTime) {
    const TestServer server;
    const Player first = server.loginGuest("tv-abc");
    const Json::Value& login = first.login;
    EXPECT_GT(first.id, 0);
    EXPECT_EQ(first.token.size(), 32u);
    EXPECT_EQ(login["credits"].asInt64(), server.settings().startCredits);
    EXPECT_EQ(login["gems"].asInt64(), server.settings().startGems);
    EXPECT_EQ(login["level"].asInt(), 1);
    EXPECT_EQ(login["level_max_xp"].asInt64(), 1000);
    EXPECT_EQ(login["name"].asString(), "Guest " + std::to_string(first.id));
    EXPECT_EQ(login["classic_slots_api"].asString(), "http://127.0.0.1:" + std::to_string(server.port()) + "/game");
    EXPECT_EQ(login["app"]["version_available"].asInt(), 376);
    EXPECT_EQ(login["app"]["version_must_last"].asInt(), 300);
    EXPECT_EQ(login["config"]["applovin_interval"].asInt(), 30);
    EXPECT_EQ(login["daily_bonus"].asInt(), 1);
    EXPECT_FALSE(login.isMember("frees"));

    // The set drops repeats, so a size of 18 proves 18 different machines: 18 entries with one id
    // twice would give 17.
    std::set<int> machines;
    for (const Json::Value& entry : login["slots_order"]) {
        machines.insert(entry["slot_id"].asInt());
        const std::string flag = entry["flag"].asString();
        EXPECT_TRUE(flag.empty() || flag == "NEW" || flag == "POPULAR") << flag;
    }
    EXPECT_EQ(machines.size(), 18u);
    EXPECT_EQ(machines.count(106) + machines.count(107), 0u);

    const Player again = server.loginGuest("tv-abc");
    EXPECT_EQ(again.id, first.id);
    EXPECT_NE(again.token, first.token);
    // The second log-in has replaced the token, so the same spin fails with the old one and works
    // with the new.
    EXPECT_EQ(server.get(server.spinTarget("Classic", 10, first)).status(), "invalid_token");
    EXPECT_EQ(server.get(server.spinTarget("Classic", 10, again)).status(), "ok");
    EXPECT_NE(server.loginGuest("tv-other").id, first.id);
}

TEST(GuestLogin, RefusesBadKeysAndParametersWithoutCreatingAnything) {
    const TestServer server;
    // Built now for its key but sent last: the same device id must then log in, which shows that
    // the refusals came from what the cases changed.
    const std::string good = server.loginTarget("tv-new");
    // The second case carries the key signed for version 376 on a request for 377.
    const std::string cases[] = {
        "/player/create?uid=tv-new&device=1&appVer=376&key=00000000000000000000000000000000",
        "/player/create?uid=tv-new&device=1&appVer=377&key=" + good.substr(good.find("key=") + 4),
        "/player/create?uid=tv-new&device=1&appVer=376",
        "/player/create?device=1&appVer=376&key=" + good.substr(good.find("key=") + 4),
        "/player/create?uid=tv-new&device=one&appVer=376&key=" + good.substr(good.find("key=") + 4),
    };
    // Matched to the cases by position, so both lists must grow together. A missing key counts as
    // a bad key; a missing uid or a device that is no number counts as a bad parameter.
    const char* statuses[] = {"invalid_key", "invalid_key", "invalid_key", "invalid_parameter", "invalid_parameter"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Reply reply = server.get(cases[i]);
        EXPECT_EQ(reply.status(), statuses[i]) << cases[i];
        EXPECT_NE(reply.httpStatus, 200);
    }
    EXPECT_EQ(server.countRows("accounts"), 0);
    EXPECT_EQ(server.get(good).status(), "ok");
    EXPECT_EQ(server.countRows("accounts"), 1);
}

TEST(GuestLogin, DeviceIdsWithSpecialCharactersArriveAsTheClientSignedThem) {
    const TestServer server;
    // These break in different ways if escaping goes wrong: unescaped, the first would become two
    // uid parameters, and "%41" decoded twice would turn into "A".
    const std::string deviceIds[] = {
        "tv&uid=other", "a+b c", "100%", "living/room=1", "Wohnzimmer \xc3\xbc \xe6\x97\xa5\xe6\x9c\xac", "%41",
    };
    for (const std::string& deviceId : deviceIds) {
        const Player player = server.loginGuest(deviceId);
        EXPECT_EQ(server.loginGuest(deviceId).id, player.id) << deviceId;
        // Equal ids alone would also pass if both log-ins garbled the text alike, so the stored
        // text is compared as well.
        EXPECT_EQ(server.storedTexts("SELECT device_id FROM accounts WHERE id = " + std::to_string(player.id)),
                  std::vector<std::string>{deviceId});
    }
    EXPECT_EQ(server.countRows("accounts"), static_cast<int64_t>(std::size(deviceIds)));

    // An unencoded "+" is a plus, not a space: the client encodes it, but older forms sent it bare.
    const std::string bare = server.signedTarget("/player/create", {{"uid", "x"}, {"device", "1"}, {"appVer", "376"}},
                                                 {{"uid", "x+y"}, {"appVer", "376"}, {"device", "1"}});
    // Keeps everything from the first "&" of the signed target, key included, and puts the bare
    // "x+y" in front in place of "x". The key was signed over "x+y", so it fits only if the plus
    // survives.
    const Reply plus = server.get("/player/create?uid=x+y" + bare.substr(bare.find('&')));
    ASSERT_EQ(plus.status(), "ok");
    EXPECT_EQ(server.storedTexts("SELECT device_id FROM accounts WHERE id = " + std::to_string(plus.body["playerId"].asInt64())),
              std::vector<std::string>{"x+y"});
}

TEST(GuestLogin, AMalformedEscapeIsABadParameterAndCreatesNothing) {
    const TestServer server;
    for (const std::string deviceId : {"tv%", "tv%4", "tv%zz", "%g0tv"}) {
        // Signed over the text as sent, so only the escape can be at fault.
        const std::string target = server.signedTarget("/player/create", {{"device", "1"}, {"appVer", "376"}},
                                                       {{"uid", deviceId}, {"appVer", "376"}, {"device", "1"}});
        const Reply reply = server.get("/player/create?uid=" + deviceId + "&" + target.substr(target.find('?') + 1));
        EXPECT_EQ(reply.status(), "invalid_parameter") << deviceId;
        EXPECT_EQ(reply.httpStatus, 400);
    }
    EXPECT_EQ(server.countRows("accounts"), 0);
    EXPECT_EQ(server.get(server.loginTarget("tv")).status(), "ok");
}

TEST(FacebookLogin, EachAccessTokenHasItsOwnAccountWithTheOfferProviders) {
    const TestServer server;
    const Player guest = server.loginGuest("tv-1");
    // Same device as the guest, yet another account: the access token decides, so token one from a
    // second device finds the fan again and token two from the first device does not.
    const Player fan = server.loginFacebook("EAAB-token-one", "tv-1");
    EXPECT_NE(fan.id, guest.id);
    EXPECT_EQ(server.loginFacebook("EAAB-token-one", "tv-2").id, fan.id);
    EXPECT_NE(server.loginFacebook("EAAB-token-two", "tv-1").id, fan.id);

    std::set<std::string> providers;
    for (const Json::Value& free : fan.login["frees"]) {
        providers.insert(free["id"].asString());
        EXPECT_TRUE(free.isMember("rate") && free.isMember("show_offer_wall"));
    }
    EXPECT_EQ(providers, (std::set<std::string>{"TAPJOY", "SSA", "FYBER", "PAPAYA"}));
    EXPECT_EQ(fan.login["slots_order"].size(), 18u);
}

// The key is signed for version 375 while the request says 376; the device is the same on both
// sides.
TEST(FacebookLogin, TheKeyCoversVersionAndDevice) {
    const TestServer server;
    const Reply reply = server.get(server.signedTarget(
        "/player/login_facebook_mobile", {{"at", "tok"}, {"uid", "tv"}, {"device", "1"}, {"appVer", "376"}},
        {{"appVer", "375"}, {"device", "1"}}));
    EXPECT_EQ(reply.status(), "invalid_key");
    EXPECT_EQ(server.countRows("accounts"), 0);
}

TEST(UserInfo, AnswersAtTheDoubledSlashAddressForTheRightTokenOnly) {
    const TestServer server;
    const Player player = server.loginGuest("tv-info");
    const std::string base = "/user/getUserInfo/playerId/" + std::to_string(player.id) + "/token/";
    // base starts with one slash, so the first round asks for "//user/..." and the second for
    // "/user/..."; both must answer.
    for (const std::string& prefix : {std::string("/"), std::string()}) {
        const Reply reply = server.get(prefix + base + player.token);
        EXPECT_EQ(reply.status(), "ok");
        EXPECT_EQ(reply.body["credits"].asInt64(), server.settings().startCredits);
        EXPECT_EQ(reply.body["playerId"].asInt64(), player.id);
        EXPECT_EQ(reply.body["name"].asString(), player.login["name"].asString());
    }
    // A wrong token and an unknown player id get the same answer; an id that is no number is a bad
    // parameter instead.
    EXPECT_EQ(server.get("/" + base + "0123456789abcdef0123456789abcdef").status(), "invalid_token");
    EXPECT_EQ(server.get("//user/getUserInfo/playerId/x1/token/" + player.token).status(), "invalid_parameter");
    EXPECT_EQ(server.get("//user/getUserInfo/playerId/999/token/" + player.token).status(), "invalid_token");
}

TEST(RequestLog, OneLinePerRequestWithoutTokensOrKeys) {
    const TestServer server;
    const Player player = server.loginGuest("tv-log");
    server.get(server.spinTarget("Diamond", 10, player));
    server.credits(player);
    server.get("/no/such/address");
    // A request line of 8,000 bytes is logged up to 1,024 of them.
    server.get("/game/app/lastWin.getLastWin?pad=" + std::string(8000 - 33, 'a'));

    const std::vector<std::string> lines = server.logLines();
    int requests = 0;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(player.token), std::string::npos) << line;
        EXPECT_EQ(line.find("tv-log"), std::string::npos) << line;
        EXPECT_LT(line.size(), 1024u + 40u) << line.substr(0, 80);
        EXPECT_EQ(line.find(server.settings().signSecret), std::string::npos) << line;
        requests += line.rfind("GET ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(requests, 5);
    const auto has = [&lines](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&text](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("GET /player/create?uid=sha256:7beda07a127f&device=1&appVer=376&key=*** 200 ok"));
    EXPECT_TRUE(has("GET /game/app/lastWin.getLastWin?pad=" + std::string(1024 - 33, 'a') + "... 200 ok"));
    EXPECT_TRUE(has("/game/app/lanternaDiamond.spin?bet=10&uid=" + std::to_string(player.id) + "&token=*** 200 ok"));
    EXPECT_TRUE(has("//user/getUserInfo/playerId/" + std::to_string(player.id) + "/token/*** 200 ok"));
    EXPECT_TRUE(has("GET /no/such/address 404 not_found"));
}

TEST(Maintenance, EveryRequestAnswersMaintanceAndChangesNothing) {
    Settings settings = quickSettings();
    settings.maintenance = true;
    settings.maintenanceTime = 1200;
    const TestServer server(settings);
    // No account exists here, so the spin's uid and token could not pass; the answer shows that
    // maintenance is decided before them.
    for (const std::string& target : {server.loginTarget("tv-m"), std::string("/game/app/lanternaClassic.spin?bet=10&uid=1&token=t"),
                                      std::string("/game/app/match.getRankInfo?uid=1")}) {
        const Reply reply = server.get(target);
        EXPECT_EQ(reply.status(), "maintance") << target;
        EXPECT_EQ(reply.body["maintance_time"].asInt(), 1200);
    }
    EXPECT_EQ(server.countRows("accounts"), 0);
}

}  // namespace
}  // namespace server::test
