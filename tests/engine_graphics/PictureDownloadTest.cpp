// The picture downloader against a real loopback server.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"

using namespace engine;

namespace {

// Runs an httplib server on a thread of its own. The request handlers run on the server's threads
// while the test reads the results, so the hit count is atomic and the user agent sits behind a
// mutex.
class LoopbackServer {
public:
    // Binding comes before the thread starts, so url() has its port number from the first call.
    // The constructor returns once the server reports that it runs, so a test can send a request
    // at once.
    LoopbackServer() {
        m_server.Get("/avatars/7.png", [this](const httplib::Request& request, httplib::Response& response) {
            ++m_hits;
            const std::lock_guard lock(m_mutex);
            m_userAgent = request.get_header_value("User-Agent");
            // The length is given because the body holds a zero byte, at which a plain C string
            // would end: 8 signature bytes, 7 of "-bytes-", the zero and 4 of "-end" make 20.
            response.set_content(std::string("\x89PNG\r\n\x1a\n-bytes-\0-end", 20), "image/png");
        });
        m_server.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/avatars/7.png");
        });
        m_server.Get("/local-file", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/hostname");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) {
            std::this_thread::yield();
        }
    }
    ~LoopbackServer() {
        // Stopping makes listen_after_bind() return, which lets join() finish. A std::thread
        // destroyed while still joinable would end the program.
        m_server.stop();
        m_thread.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    int hits() const { return m_hits.load(); }
    std::string userAgent() const {
        const std::lock_guard lock(m_mutex);
        return m_userAgent;
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::atomic<int> m_hits{0};
    mutable std::mutex m_mutex;
    std::string m_userAgent;  // written by the server's threads
    std::thread m_thread;
};

// Copy of what the callback saw, readable after the response is gone. The code starts at -1 to
// tell "no callback yet" from 0, the code of an answer without an HTTP status.
struct Outcome {
    bool arrived = false;
    bool succeeded = false;
    long code = -1;
    std::string body;
    std::string tag;
    std::string url;
    std::string error;
    std::thread::id thread;
};

class PictureDownloadTest : public ::testing::Test {
protected:
    Outcome download(const std::string& url, const std::string& tag) {
        auto outcome = std::make_shared<Outcome>();
        RefPtr<HttpRequest> request(HttpRequest::create());
        request->setUrl(url);
        request->setTag(tag);
        request->setResponseCallback([outcome](HttpClient*, HttpResponse* response) {
            outcome->arrived = true;
            outcome->succeeded = response->isSucceed();
            outcome->code = response->getResponseCode();
            outcome->body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
            outcome->tag = response->getHttpRequest()->getTag();
            outcome->url = response->getHttpRequest()->getUrl();
            outcome->error = response->getErrorBuffer();
            outcome->thread = std::this_thread::get_id();
        });
        m_client.send(request.get());
        request.reset();
        EXPECT_EQ(m_client.pendingCount(), 1u);
        EXPECT_TRUE(m_director.runUntil([&] { return outcome->arrived; }, 10.0)) << url;
        return *outcome;
    }

    LoopbackServer m_server;
    Director m_director;
    HttpClient m_client{m_director.getContext().scheduler()};
};

}  // namespace

TEST_F(PictureDownloadTest, DeliversBodyCodeAndTagOnTheMainThread) {
    const Outcome outcome = download(m_server.url("/avatars/7.png"), "player-7");
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_EQ(outcome.code, 200);
    EXPECT_EQ(outcome.body, std::string("\x89PNG\r\n\x1a\n-bytes-\0-end", 20));
    EXPECT_EQ(outcome.tag, "player-7");
    EXPECT_EQ(outcome.url, m_server.url("/avatars/7.png"));
    EXPECT_TRUE(outcome.error.empty());
    EXPECT_EQ(outcome.thread, std::this_thread::get_id());
    EXPECT_EQ(m_server.hits(), 1);
    EXPECT_EQ(m_server.userAgent(), "lanterna-pictures/1");
    EXPECT_EQ(m_client.pendingCount(), 0u);
}

TEST_F(PictureDownloadTest, FollowsRedirectsBetweenWebAddressesOnly) {
    EXPECT_TRUE(download(m_server.url("/moved"), "a").succeeded);
    // The hit count goes up in the picture's handler and not in the redirecting one, so 1 proves
    // that the redirect was followed.
    EXPECT_EQ(m_server.hits(), 1);
    const Outcome local = download(m_server.url("/local-file"), "b");
    EXPECT_FALSE(local.succeeded);
    EXPECT_TRUE(local.body.empty());
    // The same scheme asked for directly, without a redirect, has to fail too.
    const Outcome scheme = download("file:///etc/hostname", "c");
    EXPECT_FALSE(scheme.succeeded);
    EXPECT_TRUE(scheme.body.empty());
    EXPECT_FALSE(scheme.error.empty());
}

TEST_F(PictureDownloadTest, OversizedAnswerIsAFailedResponseWithoutBody) {
    m_client.setMaxBodyBytes(10);
    const Outcome outcome = download(m_server.url("/avatars/7.png"), "big");
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_TRUE(outcome.body.empty());
    EXPECT_EQ(outcome.error, "answer larger than 10 bytes");
    // The body is exactly 20 bytes, so the limit is inclusive: 20 passes, while 10 above fails.
    m_client.setMaxBodyBytes(20);
    EXPECT_TRUE(download(m_server.url("/avatars/7.png"), "fits").succeeded);
}

TEST_F(PictureDownloadTest, NotFoundIsAFailedResponseWithItsStatus) {
    const Outcome outcome = download(m_server.url("/avatars/none.png"), "x");
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.code, 404);
    EXPECT_EQ(outcome.error, "HTTP status 404");
    EXPECT_EQ(outcome.tag, "x");
}

TEST_F(PictureDownloadTest, RefusedConnectionIsAFailedResponse) {
    // A port that was just free and is closed again: nobody listens there.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port makes bind() choose a free one, which getsockname() then reads back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    const int closedPort = ntohs(address.sin_port);
    const Outcome outcome = download("http://127.0.0.1:" + std::to_string(closedPort) + "/a.png", "gone");
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_FALSE(outcome.error.empty());
    EXPECT_EQ(outcome.tag, "gone");
}

TEST_F(PictureDownloadTest, ManyRequestsAllArriveEachWithItsOwnTag) {
    std::vector<std::string> tags;
    for (int i = 0; i < 5; ++i) {  // more than there are workers
        RefPtr<HttpRequest> request(HttpRequest::create());
        request->setUrl(m_server.url(i % 2 ? "/avatars/7.png" : "/nothing"));
        request->setTag("t" + std::to_string(i));
        request->setResponseCallback([&tags](HttpClient*, HttpResponse* response) {
            tags.push_back(response->getHttpRequest()->getTag() + (response->isSucceed() ? "+" : "-"));
        });
        m_client.send(request.get());
    }
    ASSERT_TRUE(m_director.runUntil([&] { return tags.size() == 5; }, 10.0));
    std::sort(tags.begin(), tags.end());  // they finish in any order
    EXPECT_EQ(tags, (std::vector<std::string>{"t0-", "t1+", "t2-", "t3+", "t4-"}));
    EXPECT_EQ(m_server.hits(), 2);
}
