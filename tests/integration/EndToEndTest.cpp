#include "EndToEndTest.h"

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
    m_records = std::make_unique<ServerRecords>(m_server->databasePath());

    engine::FileUtils::shared().setWritablePath(clientFolder);
    engine::SettingsStore::shared().open(clientFolder + engine::SettingsStore::kFileName);
    engine::setClock(&m_deviceClock);
    BuildSettings::set("account_url", m_server->accountUrl());
    BuildSettings::set("sign_secret", m_server->settings().signSecret);
    BuildSettings::set("store_key", m_server->settings().storeKey);
    BuildSettings::set("device_id", kDeviceId);
    *DataCenter::getInstance() = DataCenter();
    DataCenter::timeOffset = 0;
    resetMatchCenter();
}

void EndToEndTest::TearDown() {
    engine::Director::shared().reset();
    engine::AutoreleasePool::shared().drain();
    engine::setClock(nullptr);
    m_server.reset();
}

bool EndToEndTest::awaitAnswer(GGHTTPRequest* request) {
    m_awaited = request;
    m_finished = 0;
    m_failed = 0;
    if (!request->start()) {
        ADD_FAILURE() << "request did not start: " << request->getUrl();
        return false;
    }
    if (!engine::Director::shared().runUntil([this] { return m_finished + m_failed > 0; }, kAnswerLimitSeconds)) {
        request->cancel();
        ADD_FAILURE() << "no answer within " << kAnswerLimitSeconds << " s: " << request->getUrl();
        return false;
    }
    return true;
}

RequestOutcome EndToEndTest::send(BaseNetworkRequest* request) {
    const engine::RefPtr<BaseNetworkRequest> held(request);
    RequestOutcome outcome;
    if (!awaitAnswer(request)) {
        return outcome;
    }
    outcome.finished = m_finished > 0;
    outcome.failed = m_failed > 0;
    outcome.success = outcome.finished && request->m_success;
    outcome.body = request->getResponseString();
    return outcome;
}

std::string EndToEndTest::fetch(const std::string& url) {
    const engine::RefPtr<GGHTTPRequest> request(
        GGHTTPRequest::createWithUrl(this, url.c_str(), GGHTTPRequest::kMethodGet));
    if (!awaitAnswer(request.get())) {
        return {};
    }
    EXPECT_EQ(m_failed, 0) << "transfer failed: " << url;
    return request->getResponseString();
}

SpinRound EndToEndTest::spin(const SpinMachine& machine, int bet) {
    SpinRound round;
    round.request = machine.create(delegate(), bet);
    round.outcome = send(round.request.get());
    if (round.outcome.finished) {
        round.answer = parseJson(round.outcome.body);
    }
    return round;
}

void EndToEndTest::logIn() {
    const RequestOutcome outcome = send(LoginAPI::create(delegate()));
    ASSERT_TRUE(outcome.success) << outcome.body;
}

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
    std::from_chars(text.data(), text.data() + text.size(), id);
    return id;
}

void EndToEndTest::advanceClocks(int64_t seconds) {
    m_server->advanceSeconds(seconds);
    m_deviceClock.advanceMilliseconds(seconds * 1000);
}

void EndToEndTest::requestFinished(GGHTTPRequest* request) {
    if (request == m_awaited) {
        ++m_finished;
    }
}

void EndToEndTest::requestFailed(GGHTTPRequest* request) {
    if (request == m_awaited) {
        ++m_failed;
    }
}
