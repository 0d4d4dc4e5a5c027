/*
 * Runs the real client against a server started for each test, and turns the client's callbacks
 * into results a test can check in sequence. SetUp() starts the server first, then points the
 * client's global settings, clock and player state at it. send(), sendTogether() and fetch() go
 * through awaitAnswers(), which steps frames until the fixture, as delegate, has marked each
 * request in m_heard. TearDown() detaches the client before the server goes.
 */
#include "EndToEndTest.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "AnswerChecks.h"
#include "Data/BuildConstants.h"
#include "Data/BuildSettings.h"
#include "Data/DataCenter.h"
#include "Network/LoginAPI.h"
#include "Network/MatchCenter.h"
#include "Network/RequestSigning.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Ref.h"
#include "engine/base/SettingsStore.h"
#include "engine/director/Director.h"

namespace {

// Loopback answers take milliseconds; this only bounds a hang.
constexpr double kAnswerLimitSeconds = 10.0;

// Copies the fields one by one from a new object into the shared one. A field added to MatchCenter
// needs a line here, or its value carries over from one test to the next.
void resetMatchCenter() {
    const MatchCenter fresh;
    MatchCenter& match = *MatchCenter::getInstance();
    match.m_topRanks = fresh.m_topRanks;
    match.m_playerRange = fresh.m_playerRange;
    match.m_jackpot = fresh.m_jackpot;
    match.m_endTime = fresh.m_endTime;
    match.m_currentTime = fresh.m_currentTime;
    match.m_frozenEndTime = fresh.m_frozenEndTime;
    match.m_receivedTime = fresh.m_receivedTime;
    match.m_totalPlayers = fresh.m_totalPlayers;
    match.m_matchStatus = fresh.m_matchStatus;
    match.m_currentTourId = fresh.m_currentTourId;
}

}  // namespace

server::Settings EndToEndTest::serverSettings() const {
    server::Settings settings;
    settings.threads = 4;
    settings.bots = 0;
    // Values unlike both sides' defaults, so a decoded value can only have come from the answer.
    settings.signSecret = "e2eSigningSecretWith32Characters";
    settings.storeKey = "e2e-store-key";
    settings.bonusInterval = 60;
    settings.bonusCredits = 1500;
    settings.versionAvailable = 381;
    // Has to stay at or below APP_VERSION, which the log-in flow checks.
    settings.versionMustLast = 350;
    settings.updateUrl = "market://details?id=e2e.update";
    settings.applovinInterval = 12;
    settings.feedInterval = 7;
    settings.tourLength = 300;
    settings.tourFrozen = 30;
    return settings;
}

void EndToEndTest::SetUp() {
    const std::string clientFolder = m_folder.path() + "client/";
    std::filesystem::create_directories(clientFolder);
    m_server = std::make_unique<ServerUnderTest>(serverSettings(), m_folder.path() + "server");
    // Needs the database path of the server created just above.
    m_records = std::make_unique<ServerRecords>(m_server->databasePath());

    engine::FileUtils::shared().setWritablePath(clientFolder);
    // Opened before the new DataCenter is constructed below, because a new DataCenter takes its
    // saved player from this store.
    engine::SettingsStore::shared().open(clientFolder + engine::SettingsStore::kFileName);
    engine::setClock(&m_deviceClock);
    BuildSettings::set("account_url", m_server->accountUrl());
    BuildSettings::set("sign_secret", m_server->settings().signSecret);
    BuildSettings::set("store_key", m_server->settings().storeKey);
    BuildSettings::set("device_id", kDeviceId);
    *DataCenter::getInstance() = DataCenter();
    // A static member, so assigning a new DataCenter leaves it untouched.
    DataCenter::timeOffset = 0;
    resetMatchCenter();
}

void EndToEndTest::TearDown() {
    engine::Director::shared().reset();
    engine::AutoreleasePool::shared().drain();
    // The engine holds a pointer to a member of this fixture, so it must let go before the fixture
    // is destroyed.
    engine::setClock(nullptr);
    m_server.reset();
}

bool EndToEndTest::awaitAnswers(const std::vector<GGHTTPRequest*>& requests) {
    m_heard.clear();
    // Every request is entered before the first one starts, so a callback that comes early still
    // finds its entry.
    for (GGHTTPRequest* request : requests) {
        m_heard[request] = Heard::Nothing;
    }
    for (GGHTTPRequest* request : requests) {
        if (!request->start()) {
            ADD_FAILURE() << "request did not start: " << request->getUrl();
            return false;
        }
    }
    const auto allHeard = [this] {
        return std::all_of(m_heard.begin(), m_heard.end(), [](const auto& item) { return item.second != Heard::Nothing; });
    };
    if (engine::Director::shared().runUntil(allHeard, kAnswerLimitSeconds)) {
        return true;
    }
    for (GGHTTPRequest* request : requests) {
        // Requests that did answer are left alone; only the silent ones are cancelled and
        // reported.
        if (m_heard[request] == Heard::Nothing) {
            request->cancel();
            ADD_FAILURE() << "no answer within " << kAnswerLimitSeconds << " s: " << request->getUrl();
        }
    }
    return false;
}

std::vector<RequestOutcome> EndToEndTest::sendTogether(const std::vector<BaseNetworkRequest*>& requests) {
    // These references keep the requests alive while frames run and until their bodies have been
    // read below.
    const std::vector<engine::RefPtr<BaseNetworkRequest>> held(requests.begin(), requests.end());
    std::vector<RequestOutcome> outcomes(requests.size());
    if (!awaitAnswers(std::vector<GGHTTPRequest*>(requests.begin(), requests.end()))) {
        // One request without an answer leaves all outcomes at their defaults, neither finished
        // nor failed, even for those that did answer.
        return outcomes;
    }
    for (size_t i = 0; i < requests.size(); ++i) {
        RequestOutcome& outcome = outcomes[i];
        outcome.finished = m_heard[requests[i]] == Heard::Finished;
        outcome.failed = m_heard[requests[i]] == Heard::Failed;
        outcome.success = outcome.finished && requests[i]->m_success;
        outcome.body = requests[i]->getResponseString();
    }
    return outcomes;
}

RequestOutcome EndToEndTest::send(BaseNetworkRequest* request) { return sendTogether({request}).front(); }

// Returns an empty string when no answer came; a failed transfer is reported, but its body is
// still returned.
std::string EndToEndTest::fetch(const std::string& url) {
    const engine::RefPtr<GGHTTPRequest> request(
        GGHTTPRequest::createWithUrl(this, url.c_str(), GGHTTPRequest::kMethodGet));
    if (!awaitAnswers({request.get()})) {
        return {};
    }
    EXPECT_EQ(m_heard[request.get()], Heard::Finished) << "transfer failed: " << url;
    return request->getResponseString();
}

SpinRound EndToEndTest::spin(const SpinMachine& machine, int bet) {
    SpinRound round;
    round.request = machine.create(delegate(), bet);
    round.outcome = send(round.request.get());
    // Without a finished transfer the answer stays a null JSON value.
    if (round.outcome.finished) {
        round.answer = parseJson(round.outcome.body);
    }
    return round;
}

void EndToEndTest::logIn() {
    const RequestOutcome outcome = send(LoginAPI::create(delegate()));
    ASSERT_TRUE(outcome.success) << outcome.body;
}

// Uses fetch() in place of LoginAPI, so nothing decodes the answer into DataCenter.
Json::Value EndToEndTest::logInOtherDevice(const std::string& deviceId) {
    const std::string address = request_signing::signedAccountAddress(
        "player/create",
        {{"uid", deviceId}, {"device", std::to_string(DEVICE_TYPE)}, {"appVer", std::to_string(APP_VERSION)}},
        {"uid", "appVer", "device"});
    return parseJson(fetch(address));
}

int64_t EndToEndTest::playerId() const {
    const std::string& text = DataCenter::getInstance()->m_playerId;
    int64_t id = 0;
    // Does not throw: an empty or non-numeric text leaves the id at 0.
    std::from_chars(text.data(), text.data() + text.size(), id);
    return id;
}

void EndToEndTest::advanceClocks(int64_t seconds) {
    m_server->advanceSeconds(seconds);
    // The device clock counts milliseconds: 60 seconds move it by 60000, and its distance to the
    // server's clock stays the same.
    m_deviceClock.advanceMilliseconds(seconds * 1000);
}

void EndToEndTest::requestFinished(GGHTTPRequest* request) {
    // A callback from a request outside the current wait finds no entry and is ignored.
    if (const auto awaited = m_heard.find(request); awaited != m_heard.end()) {
        awaited->second = Heard::Finished;
    }
}

void EndToEndTest::requestFailed(GGHTTPRequest* request) {
    if (const auto awaited = m_heard.find(request); awaited != m_heard.end()) {
        awaited->second = Heard::Failed;
    }
}
