// What the network suites share: a fresh player state, settings store and scheduler per test,
// a delegate that records its calls, and frame stepping while transfer threads work.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "Network/GGHTTPRequest.h"

// The signing secret every suite signs with, so expected keys can be computed independently.
inline constexpr const char* kTestSignSecret = "abcdefghijklmnopqrstuvwxyz012345";

class NetworkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs frames until `condition` holds or `seconds` of wall-clock time pass.
    template <class Condition>
    bool runUntil(Condition condition, double seconds = 5.0);

    std::string m_directory;
};

struct RecordingDelegate : GGHTTPRequestDelegate {
    void requestFinished(GGHTTPRequest* request) override;
    void requestFailed(GGHTTPRequest* request) override;
    void requestProgress(GGHTTPRequest* request, long done, long total) override;

    int calls() const { return finished + failed; }
    void reset();

    int finished = 0;
    int failed = 0;
    GGHTTPRequest* lastRequest = nullptr;
    // From the transfer thread in download mode.
    std::atomic<int> progressCalls{0};
    std::atomic<long> lastDone{0};
    std::atomic<long> lastTotal{0};
};

// MD5 hex of the test secret followed by `signatureText`, computed with OpenSSL directly.
std::string expectedKey(const std::string& signatureText);

// Resets the tournament standings to those of a fresh start.
void resetMatchCenter();

#include "engine/director/Director.h"

template <class Condition>
bool NetworkTest::runUntil(Condition condition, double seconds) {
    return engine::Director::shared().runUntil(condition, seconds);
}
