// The game's requests on the wire: the exact address, query and key each one sends, and how the
// request base turns a transfer into requestFinished (with m_success) or requestFailed.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "Data/BuildSettings.h"
#include "Data/DataCenter.h"
#include "HttpTestServer.h"
#include "Network/CollectBonusAPI.h"
#include "Network/CollectDailyBonusAPI.h"
#include "Network/GetMatchAPI.h"
#include "Network/GetNextBonusTimeAPI.h"
#include "Network/GetNotificationAPI.h"
#include "Network/GetUserInfoAPI.h"
#include "Network/LoginAPI.h"
#include "Network/LoginFacebookAPI.h"
#include "Network/RequestSigning.h"
#include "Network/SpinAPIs.h"
#include "NetworkTestSupport.h"
#include "Platform/PlatformAPI.h"
#include "engine/base/Log.h"

namespace {

using engine::RefPtr;

// Lets each test compare what a request puts on the wire with literal text. The server records the
// request and the delegate counts the callbacks.
class ApiRequestTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        // This address ends with a slash and m_classicSlotsApi below does not. The difference
        // shows in the paths: the user info request comes out with a doubled slash, the spin
        // requests with a single one.
        BuildSettings::set("account_url", m_server.baseUrl() + "/");
        BuildSettings::set("device_id", "abc");
        DataCenter& data = *DataCenter::getInstance();
        data.m_classicSlotsApi = m_server.baseUrl();
        data.m_playerId = "42";
        data.m_token = "tok";
    }

    // Starts the request, waits for its callback and returns what the server received.
    RecordedRequest send(BaseNetworkRequest* request) {
        // The callers pass a request straight from create(), so this reference keeps it alive
        // until its callback has come.
        const RefPtr<BaseNetworkRequest> held(request);
        // Counting from the present number lets one test send several requests through the same
        // delegate without taking an earlier callback for the new one.
        const int before = m_delegate.calls();
        // These are EXPECT checks because an ASSERT returns without a value, which a function that
        // returns a record cannot do. A request that fails to start therefore still goes through
        // the wait below.
        EXPECT_TRUE(request->start());
        EXPECT_TRUE(runUntil([&] { return m_delegate.calls() > before; }));
        const std::vector<RecordedRequest> received = m_server.requests();
        // The newest record belongs to this request, as the requests are sent one after another.
        // If nothing arrived, an empty record comes back, and the caller's comparison fails
        // instead of reading past the end.
        return received.empty() ? RecordedRequest() : received.back();
    }

    HttpTestServer m_server;
    RecordingDelegate m_delegate;
};

TEST_F(ApiRequestTest, GuestLogInSignsUidAppVerAndDeviceInThatOrder) {
    const engine::LogCapture log;
    const RecordedRequest received = send(LoginAPI::create(&m_delegate));
    EXPECT_EQ(received.method, "GET");
    EXPECT_EQ(received.path, "/player/create");
    // The signed text has its own order: the query has device before appVer, the signature has
    // appVer before device. Signing the fields in query order would give a different key.
    EXPECT_EQ(received.query, "uid=abc&device=1&appVer=376&key=" + expectedKey(",uid=abc,appVer=376,device=1"));
    // The log is matched only up to "key=", and the signing secret must not appear anywhere in it.
    EXPECT_TRUE(log.contains("loginAPI = " + m_server.baseUrl() + "/player/create?uid=abc&device=1&appVer=376&key="));
    EXPECT_FALSE(log.contains(kTestSignSecret));
}

TEST_F(ApiRequestTest, SignedAddressesAreLoggedWithoutTheirKeyUnlessAsked) {
    const struct {
        const char* setting;
        bool keyShown;
    } cases[] = {{"false", false}, {"", false}, {"no", false}, {"true", true}, {"1", true}};
    const std::string loginKey = expectedKey(",uid=abc,appVer=376,device=1");
    const std::string playerKey = expectedKey(",playerId=42");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        BuildSettings::set("debug_log_keys", c.setting);
        const engine::LogCapture log;
        const RecordedRequest login = send(LoginAPI::create(&m_delegate));
        const RecordedRequest bonus = send(GetNextBonusTimeAPI::create(&m_delegate));
        // The server gets the key whatever the log shows.
        EXPECT_EQ(login.query, "uid=abc&device=1&appVer=376&key=" + loginKey);
        EXPECT_EQ(bonus.query, "playerId=42&key=" + playerKey);
        const std::string loginLine = "loginAPI = " + m_server.baseUrl() + "/player/create?uid=abc&device=1&appVer=376&key=";
        const std::string bonusLine = m_server.baseUrl() + "/player/gettimeuntilbonus?playerId=42&key=";
        EXPECT_TRUE(log.contains(loginLine + (c.keyShown ? loginKey : "(hidden)")));
        EXPECT_TRUE(log.contains(bonusLine + (c.keyShown ? playerKey : "(hidden)")));
        EXPECT_EQ(log.contains(loginKey), c.keyShown);
        EXPECT_EQ(log.contains(playerKey), c.keyShown);
    }
    BuildSettings::set("debug_log_keys", "false");
}

TEST(LoggableAddress, HidesEveryKeyValueAndNothingElse) {
    BuildSettings::set("debug_log_keys", "false");
    const std::pair<const char*, const char*> cases[] = {
        {"http://h/p?a=1&key=abc", "http://h/p?a=1&key=(hidden)"},
        {"http://h/p?key=abc&a=1", "http://h/p?key=(hidden)&a=1"},
        {"http://h/p?a=1&key=abc&b=2&key=def", "http://h/p?a=1&key=(hidden)&b=2&key=(hidden)"},
        {"http://h/p?monkey=1&keys=2", "http://h/p?monkey=1&keys=2"},
        {"http://h/key=abc", "http://h/key=abc"},
        {"http://h/p?a=1&key=", "http://h/p?a=1&key=(hidden)"},
        {"http://h/p?a=1&key=abc#frag", "http://h/p?a=1&key=(hidden)#frag"},
        {"", ""},
    };
    for (const auto& [address, shown] : cases) {
        EXPECT_EQ(request_signing::loggableAddress(address), shown) << address;
    }
}

TEST_F(ApiRequestTest, EveryAccountAndGameRequestSendsItsAddress) {
    struct Case {
        const char* name;
        // One function type covers factories with different return types and arguments. The
        // lambdas supply what a factory needs beyond the delegate, such as the login token.
        std::function<BaseNetworkRequest*(GGHTTPRequestDelegate*)> create;
        std::string path;
        std::string query;
    };
    // Three of the requests sign nothing but the player id, so they share one key.
    const std::string playerKey = expectedKey(",playerId=42");
    // The signed fields differ from request to request. The facebook login signs appVer and device
    // but leaves out at and uid, although both are in its query, while user info, match and last
    // win carry no key at all.
    const Case cases[] = {
        {"facebook", [](auto* d) { return LoginFacebookAPI::create(d, "fbtoken"); }, "/player/login_facebook_mobile",
         "at=fbtoken&uid=abc&device=1&appVer=376&key=" + expectedKey(",appVer=376,device=1")},
        {"next bonus", [](auto* d) { return GetNextBonusTimeAPI::create(d); }, "/player/gettimeuntilbonus",
         "playerId=42&key=" + playerKey},
        {"collect", [](auto* d) { return CollectBonusAPI::create(d); }, "/player/collectbonus",
         "playerId=42&key=" + playerKey},
        {"daily", [](auto* d) { return CollectDailyBonusAPI::create(d); }, "/player/collectday",
         "playerId=42&key=" + playerKey},
        // The base URL ends with "/", hence the doubled slash.
        {"user info", [](auto* d) { return GetUserInfoAPI::create(d); }, "//user/getUserInfo/playerId/42/token/tok",
         ""},
        {"match", [](auto* d) { return GetMatchAPI::create(d); }, "/app/match.getRankInfo", "uid=42"},
        {"last win", [](auto* d) { return GetNotificationAPI::create(d); }, "/app/lastWin.getLastWin", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordedRequest received = send(c.create(&m_delegate));
        EXPECT_EQ(received.method, "GET");
        EXPECT_EQ(received.path, c.path);
        EXPECT_EQ(received.query, c.query);
    }
}

TEST_F(ApiRequestTest, EverySpinRequestSendsBetPlayerAndToken) {
    struct Case {
        // The spin factories all take a delegate and a bet, so their addresses can go into the
        // table directly.
        std::function<BaseNetworkRequest*(GGHTTPRequestDelegate*, int)> create;
        std::string game;
    };
    const Case cases[] = {
        {&DiamondAPI::create, "lanternaDiamond"}, {&RedHotAPI::create, "lanternaRedHot"},
        {&AmericaAPI::create, "lanternaAmerica"}, {&CloverAPI::create, "lanternaClover"},
        {&CherryAPI::create, "lanternaCherry"},   {&HighFiveAPI::create, "lanternaHighfive"},
        {&SWheelAPI::create, "lanternaSWheel"},   {&MoneyAPI::create, "lanternaMoney"},
        {&SSevenAPI::create, "lanternaSSeven"},   {&DiceAPI::create, "lanternaDice"},
        {&ClassicAPI::create, "lanternaClassic"}, {&EquationAPI::create, "lanternaEquation"},
        {&BombAPI::create, "lanternaBomb"},       {&SicboAPI::create, "lanternaSicbo"},
        {&ChipAPI::create, "lanternaChip"},       {&FruitAPI::create, "lanternaFruit"},
        {&RoyalAPI::create, "lanternaRoyal"},     {&FlashAPI::create, "lanternaFlash"},
    };
    // The bet rises by 10 with each game, from 10 to 180 over the 18 entries. A fixed bet, or a
    // record left from the game before, would therefore not match.
    int bet = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        const RecordedRequest received = send(c.create(&m_delegate, bet));
        EXPECT_EQ(received.path, "/app/" + c.game + ".spin");
        EXPECT_EQ(received.query, "bet=" + std::to_string(bet) + "&uid=42&token=tok");
        bet += 10;
    }
}

TEST_F(ApiRequestTest, QueryValuesArePercentEncodedWhileTheKeySignsTheRawValues) {
    // Holds a space, separators that would split a query, a literal percent sign, a two-byte UTF-8
    // character and the four punctuation marks that are left as they are. A space becomes %20, not
    // a plus, and the character becomes two escapes, %C3%A9.
    const std::string special = "a b&c=d/e+f%\xc3\xa9~._-";
    const std::string encoded = "a%20b%26c%3Dd%2Fe%2Bf%25%C3%A9~._-";
    const RecordedRequest facebook = send(LoginFacebookAPI::create(&m_delegate, special));
    // The token is encoded in the query but takes no part in the signature, so the key is the same
    // as for a plain token.
    EXPECT_EQ(facebook.query,
              "at=" + encoded + "&uid=abc&device=1&appVer=376&key=" + expectedKey(",appVer=376,device=1"));

    DataCenter::getInstance()->m_playerId = special;
    // The slashes and the question mark would change the path or start a query if sent raw.
    // Encoded, the token stays one path segment.
    DataCenter::getInstance()->m_token = "t/../x?y";
    const RecordedRequest collect = send(CollectBonusAPI::create(&m_delegate));
    // The key is computed from the raw id and the query carries the encoded one. Signing the
    // encoded text would give another key for an id like this, though not for "42", where both
    // forms are equal.
    EXPECT_EQ(collect.query, "playerId=" + encoded + "&key=" + expectedKey(",playerId=" + special));
    const RecordedRequest info = send(GetUserInfoAPI::create(&m_delegate));
    EXPECT_EQ(info.path, "//user/getUserInfo/playerId/" + encoded + "/token/t%2F..%2Fx%3Fy");
    const RecordedRequest spin = send(ClassicAPI::create(&m_delegate, 50));
    EXPECT_EQ(spin.query, "bet=50&uid=" + encoded + "&token=t%2F..%2Fx%3Fy");
    const RecordedRequest match = send(GetMatchAPI::create(&m_delegate));
    EXPECT_EQ(match.query, "uid=" + encoded);
}

TEST_F(ApiRequestTest, FacebookLogInNeverLogsItsAddressOrToken) {
    const engine::LogCapture log;
    const RecordedRequest received = send(LoginFacebookAPI::create(&m_delegate, "secret-facebook-token"));
    EXPECT_EQ(received.path, "/player/login_facebook_mobile");
    // The token travels in the query, so logging the address would reveal it. The guest login does
    // log its address, which makes this request the exception to keep in mind when logging is
    // changed.
    EXPECT_FALSE(log.contains("secret-facebook-token"));
    EXPECT_FALSE(log.contains("login_facebook_mobile"));
}

TEST_F(ApiRequestTest, CompletedTransfersThatAreNoAcceptedAnswerFinishWithoutSuccess) {
    struct Case {
        const char* name;
        ScriptedAnswer answer;
    };
    // Each of these is a completed exchange, even the 500, so it ends in requestFinished with
    // m_success false. requestFailed is for transfers that get no answer. The refused entry
    // carries newCredits 999 to show that a balance next to a refusal is not applied.
    const Case cases[] = {
        {"empty body", {200, ""}},
        {"html with 200", {200, "<html><body>Welcome</body></html>", "text/html"}},
        {"html with 500", {500, "<html><body>Internal Server Error</body></html>", "text/html"}},
        {"refused status", {200, R"({"status":"failed","newCredits":999})"}},
    };
    DataCenter::getInstance()->setCoin(100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.script("/player/collectbonus", c.answer);
        // send() drops its own reference on return, so this one is needed to read m_success
        // afterwards.
        const RefPtr<CollectBonusAPI> request = CollectBonusAPI::create(&m_delegate);
        // Clears the counts of the previous case, so that finished is 1 for this case alone.
        m_delegate.reset();
        send(request.get());
        EXPECT_EQ(m_delegate.finished, 1);
        EXPECT_EQ(m_delegate.lastRequest, request.get());
        EXPECT_FALSE(request->m_success);
        EXPECT_EQ(DataCenter::getInstance()->getCoin(), 100);
    }
}

TEST_F(ApiRequestTest, AcceptedAnswerIsAppliedBeforeTheDelegateHearsOfIt) {
    m_server.script("/player/collectday", {200, R"({"status":"ok","newCredits":5000})"});
    // Reads the balance inside the callback itself. A check made after the wait could not tell
    // whether the coins were set before or after the delegate was told.
    struct CheckingDelegate : GGHTTPRequestDelegate {
        void requestFinished(GGHTTPRequest* request) override {
            coinsSeen = DataCenter::getInstance()->getCoin();
            // The cast holds because the only request given to this delegate derives from
            // BaseNetworkRequest.
            success = static_cast<BaseNetworkRequest*>(request)->m_success;
        }
        long long coinsSeen = 0;
        bool success = false;
    } checking;
    const RefPtr<CollectDailyBonusAPI> request = CollectDailyBonusAPI::create(&checking);
    request->start();
    ASSERT_TRUE(runUntil([&] { return checking.success; }));
    EXPECT_EQ(checking.coinsSeen, 5000);
}

TEST_F(ApiRequestTest, RequestWithoutDelegateStillAppliesItsAnswer) {
    m_server.script("/player/collectday", {200, R"({"status":"ok","newCredits":777})"});
    const RefPtr<CollectDailyBonusAPI> request = CollectDailyBonusAPI::create(nullptr);
    request->start();
    // With no delegate there is no callback to wait for, so the balance itself is the signal. It
    // also shows that decoding belongs to the request and does not depend on a listener.
    ASSERT_TRUE(runUntil([] { return DataCenter::getInstance()->getCoin() == 777; }));
    EXPECT_TRUE(request->m_success);
}

TEST_F(ApiRequestTest, FailedTransferReachesTheDelegateWithoutDecoding) {
    // A refused connection gives no answer to decode. The balance is set to 100 first, so any
    // attempt to apply one would show.
    BuildSettings::set("account_url", "http://127.0.0.1:" + std::to_string(refusingPort()) + "/");
    DataCenter::getInstance()->setCoin(100);
    const RefPtr<CollectBonusAPI> request = CollectBonusAPI::create(&m_delegate);
    request->start();
    ASSERT_TRUE(runUntil([this] { return m_delegate.calls() > 0; }));
    EXPECT_EQ(m_delegate.failed, 1);
    EXPECT_EQ(m_delegate.lastRequest, request.get());
    EXPECT_FALSE(request->m_success);
    EXPECT_EQ(DataCenter::getInstance()->getCoin(), 100);
}

TEST_F(ApiRequestTest, CancelledRequestCallsNeitherOperationEvenWhenTheServerAnswers) {
    m_server.script("/player/collectbonus", {200, R"({"status":"ok","newCredits":5})"});
    DataCenter::getInstance()->setCoin(100);
    const RefPtr<CollectBonusAPI> request = CollectBonusAPI::create(&m_delegate);
    request->start();
    // No frames run while the answer arrives, so the cancel comes before the poll sees it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Yielding instead of running frames lets the transfer finish in the background while its
    // callback stays undelivered. The five-second limit stops a stuck transfer from hanging the
    // test.
    while (request->getState() == GGHTTPRequest::kStateInProgress && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    // Confirms that the cancel meets a finished transfer. Without it, a timeout above would test
    // the cancelling of an open one.
    ASSERT_EQ(request->getState(), GGHTTPRequest::kStateCompleted);
    request->cancel();
    // Gives the request several chances to deliver its result; a cancel that came too late or had
    // no effect would show up here as a callback or a balance of 5.
    engine::Director::shared().runFrames(3);
    EXPECT_EQ(m_delegate.calls(), 0);
    EXPECT_EQ(DataCenter::getInstance()->getCoin(), 100);
    // The server did receive the request, so the silence comes from the cancel and not from a
    // request that was never sent.
    EXPECT_EQ(m_server.requestCount(), 1u);
}

TEST_F(ApiRequestTest, SpinRequestsWaitTwentySecondsAndTheOthersTen) {
    const RefPtr<ClassicAPI> spin = ClassicAPI::create(&m_delegate, 10);
    const RefPtr<FlashAPI> flash = FlashAPI::create(&m_delegate, 10);
    const RefPtr<LoginAPI> login = LoginAPI::create(&m_delegate);
    const RefPtr<GetMatchAPI> match = GetMatchAPI::create(&m_delegate);
    EXPECT_EQ(spin->getTimeoutMilliseconds(), 20000);
    EXPECT_EQ(flash->getTimeoutMilliseconds(), 20000);
    EXPECT_EQ(login->getTimeoutMilliseconds(), 10000);
    EXPECT_EQ(match->getTimeoutMilliseconds(), 10000);
    // The fraction is dropped, not rounded: 10.9 seconds become 10000 milliseconds, not 10900 or
    // 11000.
    login->setTimeout(10.9f);
    EXPECT_EQ(login->getTimeoutMilliseconds(), 10000);
}

}  // namespace
