// The network seams of a recorded session: game API requests and picture downloads answered by
// a real loopback server while recording, then replayed with nothing reaching the server: the
// same callbacks, on the same frames, with the same status, headers, body or failure.
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "HttpTestServer.h"
#include "NetworkTestSupport.h"
#include "engine/base/Clock.h"
#include "engine/net/HttpClient.h"
#include "engine/session/RecordingReader.h"
#include "engine/session/SessionPlayer.h"
#include "engine/session/SessionRecorder.h"

namespace {

using engine::RefPtr;

// What came back to one request, and on which frame.
struct Outcome {
    uint64_t frame = 0;
    bool finished = false;
    int status = 0;
    int errorCode = 0;
    std::string error;
    std::string body;
    std::vector<std::string> headers;
    bool operator==(const Outcome&) const = default;
};

class NotingDelegate : public GGHTTPRequestDelegate {
public:
    explicit NotingDelegate(std::map<std::string, Outcome>& outcomes) : m_outcomes(outcomes) {}
    void requestFinished(GGHTTPRequest* request) override { note(request, true); }
    void requestFailed(GGHTTPRequest* request) override { note(request, false); }

private:
    void note(GGHTTPRequest* request, bool finished) {
        Outcome& outcome = m_outcomes[request->getUrl()];
        outcome.frame = engine::Director::shared().getTotalFrames();
        outcome.finished = finished;
        outcome.status = request->getResponseCode();
        outcome.errorCode = request->getErrorCode();
        outcome.error = request->getErrorMessage();
        if (finished) {
            outcome.body = request->getResponseString();
            outcome.headers = request->getResponseHeaders();
        }
    }
    std::map<std::string, Outcome>& m_outcomes;
};

// As the avatars have it: one client on the director's scheduler for the whole program.
engine::HttpClient& pictureClient() {
    static engine::HttpClient client(engine::Director::shared().getContext().scheduler());
    return client;
}

class SessionRequestTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        m_path = m_directory + "session.rec";
        m_server.script("/ok", {200, "{\"status\":\"ok\"}", "application/json"});
        m_server.script("/refused", {500, "no", "text/plain"});
        m_server.script("/avatar.png", {200, std::string("\x89PNG\0\x01", 6), "image/png"});
    }

    // Sends the requests of the session, the same way while recording and replaying: three API
    // requests at the start, a picture on the third frame, and one more request once the first
    // has been answered; then steps until everything came back.
    std::map<std::string, Outcome> playSession(bool waitOnThreads) {
        std::map<std::string, Outcome> outcomes;
        NotingDelegate delegate(outcomes);
        const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(m_refusingPort) + "/gone";
        for (const std::string& url : {m_server.baseUrl() + "/ok?n=1", m_server.baseUrl() + "/refused", refusedUrl}) {
            RefPtr<GGHTTPRequest> request(GGHTTPRequest::createWithUrl(&delegate, url.c_str(), GGHTTPRequest::kMethodGet));
            request->addRequestHeader("X-Trace: 1");
            request->start();
        }
        bool followed = false;
        const auto done = [&] {
            const auto& director = engine::Director::shared();
            if (director.getTotalFrames() == 3) {
                RefPtr<engine::HttpRequest> picture(engine::HttpRequest::create());
                picture->setUrl(m_server.baseUrl() + "/avatar.png");
                picture->setResponseCallback([&outcomes](engine::HttpClient*, engine::HttpResponse* response) {
                    Outcome& outcome = outcomes[response->getHttpRequest()->getUrl()];
                    outcome.frame = engine::Director::shared().getTotalFrames();
                    outcome.finished = response->isSucceed();
                    outcome.status = static_cast<int>(response->getResponseCode());
                    outcome.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
                });
                pictureClient().send(picture.get());
            }
            if (!followed && outcomes.count(m_server.baseUrl() + "/ok?n=1")) {
                followed = true;
                RefPtr<GGHTTPRequest> next(GGHTTPRequest::createWithUrl(&delegate, (m_server.baseUrl() + "/ok?n=2").c_str(),
                                                                        GGHTTPRequest::kMethodGet));
                next->start();
            }
            return outcomes.size() == 5 || engine::Director::shared().hasEnded();
        };
        if (waitOnThreads) {
            EXPECT_TRUE(runUntil(done, 10.0));
        } else {
            for (int frame = 0; frame < 100000 && !done(); ++frame) {
                engine::Director::shared().runFrames(1);
            }
        }
        engine::Director::shared().runFrames(1);
        return outcomes;
    }

    HttpTestServer m_server;
    int m_refusingPort = refusingPort();
    std::string m_path;
};

TEST_F(SessionRequestTest, RecordedAnswersComeBackOnTheirFramesWithoutTheNetwork) {
    engine::session::SessionRecorder recorder;
    engine::session::SessionStart start;
    start.startedAt = engine::systemMilliseconds();
    ASSERT_TRUE(recorder.begin(m_path, start, engine::Director::shared()));
    const std::map<std::string, Outcome> recorded = playSession(true);
    recorder.finish();
    ASSERT_EQ(recorded.size(), 5u);
    EXPECT_TRUE(recorded.at(m_server.baseUrl() + "/ok?n=2").finished);
    EXPECT_EQ(recorded.at(m_server.baseUrl() + "/refused").status, 500);
    EXPECT_FALSE(recorded.at("http://127.0.0.1:" + std::to_string(m_refusingPort) + "/gone").finished);
    const std::size_t received = m_server.requestCount();
    EXPECT_EQ(received, 4u);

    std::string error;
    auto recording = engine::session::readRecording(m_path, error);
    ASSERT_TRUE(recording) << error;
    ASSERT_EQ(recording->requests.size(), 5u);
    EXPECT_EQ(recording->requests[0].headers, (std::vector<std::string>{"X-Trace: 1"}));
    engine::Director::shared().reset();

    engine::session::SessionPlayer player(std::move(*recording), {});
    player.begin(engine::Director::shared());
    const std::map<std::string, Outcome> replayed = playSession(false);
    player.finish();
    EXPECT_FALSE(player.hasDiverged()) << player.divergence();
    EXPECT_EQ(replayed, recorded);
    EXPECT_EQ(m_server.requestCount(), received);
    EXPECT_EQ(GGHTTPRequest::getUndeliveredCount(), 0);
}

TEST_F(SessionRequestTest, RequestTheRecordingDoesNotHoldEndsTheReplayUnanswered) {
    engine::session::Recording recording;
    recording.frameCount = 10;
    recording.requests = {{engine::session::Channel::GameApi, "GET", m_server.baseUrl() + "/ok?n=1", "", {}, 0}};
    engine::session::SessionPlayer player(std::move(recording), {});
    player.begin(engine::Director::shared());
    std::map<std::string, Outcome> outcomes;
    NotingDelegate delegate(outcomes);
    RefPtr<GGHTTPRequest> request(
        GGHTTPRequest::createWithUrl(&delegate, (m_server.baseUrl() + "/ok?n=7").c_str(), GGHTTPRequest::kMethodGet));
    request->start();
    engine::Director::shared().runFrames(5);
    player.finish();
    EXPECT_NE(player.divergence().find("parameter n: recorded \"1\", sent \"7\""), std::string::npos) << player.divergence();
    // Sent before the first frame: none runs.
    EXPECT_TRUE(engine::Director::shared().hasEnded());
    EXPECT_EQ(engine::Director::shared().getTotalFrames(), 0u);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(GGHTTPRequest::getUndeliveredCount(), 0);
    EXPECT_EQ(m_server.requestCount(), 0u);
}

}  // namespace
