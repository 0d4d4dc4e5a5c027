// Answers a hostile or broken server may send to the game's requests: endless or oversized
// bodies and addresses of other protocols. None may stall the game or be read as an answer.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "Data/BuildSettings.h"
#include "Data/DataCenter.h"
#include "HttpTestServer.h"
#include "Network/GetMatchAPI.h"
#include "Network/SpinAPIs.h"
#include "NetworkTestSupport.h"
#include "engine/base/Log.h"

namespace {

using engine::RefPtr;

constexpr std::size_t kTestCap = 8192;

class HostileAnswerTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        BuildSettings::set("max_answer_bytes", std::to_string(kTestCap));
        DataCenter& data = *DataCenter::getInstance();
        data.m_classicSlotsApi = m_server.baseUrl();
        data.m_playerId = "42";
        data.m_token = "tok";
        data.setCoin(1000);
    }
    void TearDown() override {
        BuildSettings::set("max_answer_bytes", "4194304");
        NetworkTest::TearDown();
    }

    // Sends one spin and steps frames until its callback arrives (at most 5 s of wall time,
    // far below the spin's own 20 s time-out).
    RefPtr<ClassicAPI> spin() {
        const RefPtr<ClassicAPI> request(ClassicAPI::create(&m_delegate, 10));
        EXPECT_TRUE(request->start());
        EXPECT_TRUE(runUntil([this] { return m_delegate.calls() > 0; }, 5.0));
        return request;
    }

    HttpTestServer m_server;
    RecordingDelegate m_delegate;
};

// A spin answer of the kind a decoder accepts, padded to `length` bytes with spaces.
std::string paddedSpinAnswer(std::size_t length) {
    std::string answer = R"({"status":"ok","result":{"account":{"credits":999999},"data":[]}})";
    answer.resize(length, ' ');
    return answer;
}

TEST_F(HostileAnswerTest, AnswersPastTheCapFailAndStopTheirTransfer) {
    struct Case {
        const char* name;
        ScriptedAnswer answer;
    };
    const Case cases[] = {
        {"announced length", {200, paddedSpinAnswer(4 * kTestCap)}},
        {"endless chunks", {200, std::string(16384, ' '), "application/json", false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_delegate.reset();
        m_server.script("/app/lanternaClassic.spin", c.answer);
        const engine::LogCapture log;
        const RefPtr<ClassicAPI> request = spin();
        EXPECT_EQ(m_delegate.failed, 1);
        EXPECT_EQ(m_delegate.finished, 0);
        EXPECT_EQ(request->getState(), GGHTTPRequest::kStateFailed);
        EXPECT_TRUE(log.contains("GGHTTPRequest: answer longer than 8192 bytes, transfer stopped"));
        EXPECT_EQ(DataCenter::getInstance()->getCoin(), 1000);
    }
}

TEST_F(HostileAnswerTest, AnswerAtTheCapIsTaken) {
    m_server.script("/app/lanternaClassic.spin", {200, paddedSpinAnswer(kTestCap)});
    const RefPtr<ClassicAPI> request = spin();
    EXPECT_EQ(m_delegate.finished, 1);
    EXPECT_TRUE(request->m_success);
    EXPECT_EQ(DataCenter::getInstance()->getCoin(), 999999);
}

// Under the 4 MiB setting a request takes only what its answers can hold, a few kilobytes:
// longer answers stop at that cap, so the main thread never decodes megabytes between frames.
TEST_F(HostileAnswerTest, RequestsTakeAnswersUpToWhatTheirAnswersCanHold) {
    BuildSettings::set("max_answer_bytes", "4194304");
    struct Case {
        const char* name;
        bool standings;
        std::size_t length;
        bool taken;
    };
    const Case cases[] = {
        {"spin at the cap", false, BaseNetworkRequest::kLargestAnswer, true},
        {"spin past the cap", false, BaseNetworkRequest::kLargestAnswer + 1, false},
        {"spin just under the setting", false, 4194304 - 1, false},
        {"standings at the cap", true, BaseNetworkRequest::kLargestAnswer, true},
        {"standings past the cap", true, BaseNetworkRequest::kLargestAnswer + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_delegate.reset();
        const char* const path = c.standings ? "/app/match.getRankInfo" : "/app/lanternaClassic.spin";
        m_server.script(path, {200, paddedSpinAnswer(c.length)});
        const engine::LogCapture log;
        const RefPtr<BaseNetworkRequest> request(c.standings ? static_cast<BaseNetworkRequest*>(GetMatchAPI::create(&m_delegate))
                                                             : ClassicAPI::create(&m_delegate, 10));
        ASSERT_TRUE(request->start());
        ASSERT_TRUE(runUntil([this] { return m_delegate.calls() > 0; }, 5.0));
        EXPECT_EQ(m_delegate.finished, c.taken ? 1 : 0);
        EXPECT_EQ(log.contains("GGHTTPRequest: answer longer than 16384 bytes, transfer stopped"), !c.taken);
    }
}

TEST_F(HostileAnswerTest, GameAddressOfAnotherProtocolIsNeverRead) {
    // What a file address would read in place of the game service's answer.
    std::filesystem::create_directories(m_directory + "app");
    std::ofstream(m_directory + "app/lanternaClassic.spin") << R"({"status":"ok","result":{"account":{"credits":777},"data":[]}})";
    DataCenter::getInstance()->m_classicSlotsApi = "file://" + m_directory.substr(0, m_directory.size() - 1);
    const RefPtr<ClassicAPI> request = spin();
    EXPECT_EQ(m_delegate.failed, 1);
    EXPECT_EQ(request->getErrorCode(), CURLE_UNSUPPORTED_PROTOCOL);
    EXPECT_EQ(DataCenter::getInstance()->getCoin(), 1000);
}

TEST(BuildSettingsCapTest, MalformedCapFallsBackToTheDefaultWithALogLine) {
    const char* const bad[] = {"0", "-5", "many", "12abc", ""};
    for (const char* value : bad) {
        SCOPED_TRACE(value);
        setenv("LANTERNA_MAX_ANSWER_BYTES", value, 1);
        const engine::LogCapture log;
        BuildSettings::load("/nonexistent/lanterna.json");
        EXPECT_EQ(BuildSettings::maxAnswerBytes(), 4194304u);
        EXPECT_TRUE(log.contains("max_answer_bytes is not a positive whole number"));
    }
    setenv("LANTERNA_MAX_ANSWER_BYTES", "1000", 1);
    BuildSettings::load("/nonexistent/lanterna.json");
    EXPECT_EQ(BuildSettings::maxAnswerBytes(), 1000u);
    unsetenv("LANTERNA_MAX_ANSWER_BYTES");
    BuildSettings::load("/nonexistent/lanterna.json");
}

}  // namespace
