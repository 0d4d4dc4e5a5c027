// The fixture of every flow: a fresh lanterna-server in this process and the game client pointed
// at it (build settings, writable path and settings store in a temporary folder, fresh player
// state, a manual device clock an hour behind the server's), and the helpers that send the
// client's real requests while the director steps frames.
#pragma once

#include <gtest/gtest.h>
#include <json/value.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Network/BaseNetworkRequest.h"
#include "ServerRecords.h"
#include "ServerUnderTest.h"
#include "SpinMachines.h"
#include "TempFolder.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"

// How a request ended, as its delegate heard it.
struct RequestOutcome {
    bool finished = false;
    bool failed = false;
    // m_success after decoding; false unless finished.
    bool success = false;
    // The body the server sent.
    std::string body;
};

// One spin request after its answer: the request keeps what it decoded.
struct SpinRound {
    RequestOutcome outcome;
    engine::RefPtr<ClassicSlotsBasicAPI> request;
    // The body as the server sent it.
    Json::Value answer;
};

class EndToEndTest : public ::testing::Test, private GGHTTPRequestDelegate {
protected:
    // A realistic device identifier: 16 hexadecimal digits.
    static constexpr const char* kDeviceId = "e2e0a1b2c3d4e5f6";
    static constexpr int64_t kDeviceBehindMilliseconds = 3'600'000;

    void SetUp() override;
    void TearDown() override;
    // The server's rules for this suite; flows that need others override it.
    virtual server::Settings serverSettings() const;

    // The delegate to create requests with; send() and fetch() wait for its callbacks.
    GGHTTPRequestDelegate* delegate() { return this; }
    // Starts the request, steps frames until the delegate hears back and tells how it ended.
    RequestOutcome send(BaseNetworkRequest* request);
    // The same for requests in flight at once, as the game scene's panels run them.
    std::vector<RequestOutcome> sendTogether(const std::vector<BaseNetworkRequest*>& requests);
    // A plain transfer of `url`, as the platform shell sends the store's check addresses; the body.
    std::string fetch(const std::string& url);
    SpinRound spin(const SpinMachine& machine, int bet);
    // The guest log-in; fails the test unless the server accepted it.
    void logIn();
    // The guest log-in of another device, signed as LoginAPI signs it; the player state stays
    // as it is. The answer as sent.
    Json::Value logInOtherDevice(const std::string& deviceId);

    int64_t playerId() const;
    AccountRecord storedAccount() const { return m_records->account(playerId()); }
    // Moves the server's and the device's clocks together.
    void advanceClocks(int64_t seconds);

    const ServerUnderTest& server() const { return *m_server; }
    const ServerRecords& records() const { return *m_records; }
    engine::ManualClock& deviceClock() { return m_deviceClock; }

private:
    void requestFinished(GGHTTPRequest* request) override;
    void requestFailed(GGHTTPRequest* request) override;
    // Starts the requests and steps frames until each callback arrives; false after a failure report.
    bool awaitAnswers(const std::vector<GGHTTPRequest*>& requests);

    TempFolder m_folder;
    std::unique_ptr<ServerUnderTest> m_server;
    std::unique_ptr<ServerRecords> m_records;
    engine::ManualClock m_deviceClock{ServerUnderTest::kStartMilliseconds - kDeviceBehindMilliseconds};
    enum class Heard { Nothing, Finished, Failed };
    // The requests being waited for, and which callback each one made.
    std::map<const GGHTTPRequest*, Heard> m_heard;
};
