// The transfer engine against a real loopback server: results, failures, time-outs, cancelling,
// big and compressed bodies, download mode and every precondition message.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "HttpTestServer.h"
#include "Network/GGHTTPRequest.h"
#include "NetworkTestSupport.h"
#include "engine/base/Log.h"

namespace {

using engine::RefPtr;

// GoogleTest builds a new fixture object for each test, so the server's recorded requests and the
// delegate's counts start empty every time. The requests are locals of the test bodies and let go
// of their references before the server and the delegate go away.
class GGHTTPRequestTest : public NetworkTest {
protected:
    // The path is appended straight to a base URL without a trailing slash, so it must begin with
    // one; it may carry a query. The joined text is a temporary that lives only until
    // createWithUrl returns.
    RefPtr<GGHTTPRequest> makeRequest(const std::string& path, int method = GGHTTPRequest::kMethodGet) {
        return GGHTTPRequest::createWithUrl(&m_delegate, (m_server.baseUrl() + path).c_str(), method);
    }
    // The condition looks at the total since the last reset, so it holds at once if an earlier
    // request has already called back. A test that runs a second request must reset the delegate
    // first or wait for a higher count.
    bool runUntilCalled() {
        return runUntil([this] { return m_delegate.calls() > 0; });
    }

    HttpTestServer m_server;
    RecordingDelegate m_delegate;
};

// Exposes the answer buffer, to check its zero terminator and growth.
class BufferPeek : public GGHTTPRequest {
public:
    static std::size_t length(const GGHTTPRequest& request) {
        return static_cast<const BufferPeek&>(request).getResponseDataLength();
    }
    static std::size_t capacity(const GGHTTPRequest& request) {
        return static_cast<const BufferPeek&>(request).getResponseBufferSize();
    }
    static const char* buffer(const GGHTTPRequest& request) {
        return static_cast<const BufferPeek&>(request).getResponseBuffer();
    }
};

// Tells when it is destroyed.
class TrackedRequest : public GGHTTPRequest {
public:
    // The flag belongs to the test and must outlive the request, because the destructor writes
    // through this pointer whenever the last reference goes.
    explicit TrackedRequest(bool* destroyed) : m_destroyed(destroyed) {}
    ~TrackedRequest() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

TEST_F(GGHTTPRequestTest, GetCompletesWithBodyStatusAndHeaders) {
    m_server.script("/hello", {200, "hi there", "text/plain"});
    // Scripts are looked up by the path alone, so the query does not keep this request from
    // matching "/hello"; it is recorded separately.
    const RefPtr<GGHTTPRequest> request = makeRequest("/hello?x=1");
    ASSERT_TRUE(request->start());
    ASSERT_TRUE(runUntilCalled());

    EXPECT_EQ(m_delegate.finished, 1);
    EXPECT_EQ(m_delegate.failed, 0);
    EXPECT_EQ(m_delegate.lastRequest, request.get());
    EXPECT_EQ(request->getState(), GGHTTPRequest::kStateCompleted);
    EXPECT_EQ(request->getResponseString(), "hi there");
    EXPECT_EQ(request->getResponseCode(), 200);
    EXPECT_EQ(request->getErrorCode(), 0);
    EXPECT_EQ(request->getErrorMessage(), "");
    const std::vector<std::string> headers = request->getResponseHeaders();
    // Header lines are kept as received, one per entry and with their line end, so the expected
    // text needs the "\r\n" too.
    EXPECT_NE(std::find(headers.begin(), headers.end(), "Content-Type: text/plain\r\n"), headers.end());

    const std::vector<RecordedRequest> received = m_server.requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].path, "/hello");
    EXPECT_EQ(received[0].query, "x=1");
    EXPECT_EQ(received[0].header("User-Agent"), "libcurl");
    // header() gives an empty text for a header that was not sent: without setAcceptEncoding() the
    // request offers no compression.
    EXPECT_EQ(received[0].header("Accept-Encoding"), "");
}

// An HTTP error status is still a finished transfer: the delegate gets the finished call and has
// to look at getResponseCode() itself. The failed call is for transfers that break, as in
// RefusedConnectionFails.
TEST_F(GGHTTPRequestTest, AnyStatusOfAFinishedTransferCompletesWithTheBodyUnchanged) {
    struct Case {
        int status;
        std::string body;
    };
    const Case cases[] = {
        {500, "<html><body>Internal Server Error</body></html>"},
        {404, "<html>not here</html>"},
        {200, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Without the reset, the call counted in the previous round would end runUntilCalled()
        // before this round's answer arrives.
        m_delegate.reset();
        m_server.script("/page", {c.status, c.body, "text/html"});
        const RefPtr<GGHTTPRequest> request = makeRequest("/page");
        request->start();
        ASSERT_TRUE(runUntilCalled());
        EXPECT_EQ(m_delegate.finished, 1);
        EXPECT_EQ(request->getResponseCode(), c.status);
        EXPECT_EQ(request->getResponseString(), c.body);
        // The size is compared as well because getResponseData() is a separate way to read the
        // body; for the empty body it must be 0, without counting the zero terminator.
        EXPECT_EQ(request->getResponseData().size(), c.body.size());
    }
}

TEST_F(GGHTTPRequestTest, PostSendsFormValuesInKeyOrderOrTheGivenBody) {
    m_server.script("/form", {200, "ok"});
    // Made with the default GET method on purpose: adding form values is what turns the request
    // into a POST, as the recorded method shows below.
    const RefPtr<GGHTTPRequest> form = makeRequest("/form");
    form->addPOSTValue("b", "x y&z=1");
    form->addPOSTValue("a", "1");
    // A null value is accepted and sent as an empty one, "empty="; a null key is refused, see
    // NullArgumentsAreReportedAndIgnored.
    form->addPOSTValue("empty", nullptr);
    form->addRequestHeader("X-Lanterna: yes");
    form->start();
    ASSERT_TRUE(runUntilCalled());

    const RefPtr<GGHTTPRequest> raw = makeRequest("/form", GGHTTPRequest::kMethodPost);
    // setPOSTData() replaces the values added before it, so this pair must not show up in the
    // second body.
    raw->addPOSTValue("dropped", "by setPOSTData");
    raw->setPOSTData("{\"raw\":true}");
    raw->start();
    // The form request has already counted one call, so runUntilCalled() would return at once
    // here; the second answer brings the total to 2.
    ASSERT_TRUE(runUntil([this] { return m_delegate.calls() == 2; }));

    const std::vector<RecordedRequest> received = m_server.requests();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].method, "POST");
    // The keys were added as b, a, empty but go out sorted. In the value of b the space becomes
    // %20, "&" becomes %26 and "=" becomes %3D, so "x y&z=1" is sent as "x%20y%26z%3D1". Each pair
    // ends with "&", the last one included.
    EXPECT_EQ(received[0].body, "a=1&b=x%20y%26z%3D1&empty=&");
    EXPECT_EQ(received[0].header("X-Lanterna"), "yes");
    EXPECT_EQ(received[1].method, "POST");
    EXPECT_EQ(received[1].body, "{\"raw\":true}");
}

// The method alone is enough to make a POST; with no values and no data the body has length zero
// and the request still completes.
TEST_F(GGHTTPRequestTest, PostMethodWithoutValuesSendsAnEmptyBody) {
    m_server.script("/form", {200, "ok"});
    const RefPtr<GGHTTPRequest> request = makeRequest("/form", GGHTTPRequest::kMethodPost);
    request->start();
    ASSERT_TRUE(runUntilCalled());
    const std::vector<RecordedRequest> received = m_server.requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].body, "");
}

TEST_F(GGHTTPRequestTest, RefusedConnectionFails) {
    const std::string url = "http://127.0.0.1:" + std::to_string(refusingPort()) + "/x";
    const RefPtr<GGHTTPRequest> request = GGHTTPRequest::createWithUrl(&m_delegate, url.c_str(), 0);
    request->start();
    ASSERT_TRUE(runUntilCalled());
    EXPECT_EQ(m_delegate.failed, 1);
    EXPECT_EQ(m_delegate.finished, 0);
    EXPECT_EQ(request->getState(), GGHTTPRequest::kStateFailed);
    EXPECT_EQ(request->getErrorCode(), CURLE_COULDNT_CONNECT);
    // The message is the library's fixed text for the error code, so it can be compared without
    // depending on the port or the system.
    EXPECT_EQ(request->getErrorMessage(), curl_easy_strerror(CURLE_COULDNT_CONNECT));
}

TEST_F(GGHTTPRequestTest, SilentServerFailsAfterTheWholeSecondsOfTheTimeOut) {
    // The connection itself succeeds here, so what runs out is the limit on the whole transfer,
    // not a refused or failed connect. The server must stay alive until the callback, or closing
    // its socket would end the transfer with another error.
    const SilentServer silent;
    const RefPtr<GGHTTPRequest> request =
        GGHTTPRequest::createWithUrl(&m_delegate, (silent.baseUrl() + "/never").c_str(), 0);
    // The fraction is dropped: one second, not almost two.
    request->setTimeout(1.9f);
    const auto started = std::chrono::steady_clock::now();
    request->start();
    ASSERT_TRUE(runUntilCalled());
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    EXPECT_EQ(m_delegate.failed, 1);
    EXPECT_EQ(request->getErrorCode(), CURLE_OPERATION_TIMEDOUT);
    // The lower bound leaves 50 ms for timer rounding below the one second that 1.9 is cut to; it
    // shows that the transfer did wait and did not fail early.
    EXPECT_GE(elapsed, 0.95);
    // Without the truncation the limit would be 1.9 s.
    EXPECT_LT(elapsed, 1.85);
}

TEST_F(GGHTTPRequestTest, CancelRightAfterStartCallsNothingAndReleasesTheRequestWhenItsThreadEnds) {
    m_server.script("/slow", {200, "late answer", "text/plain", false, true});
    bool destroyed = false;
    auto* request = new TrackedRequest(&destroyed);
    ASSERT_TRUE(request->initWithDelegate(&m_delegate, (m_server.baseUrl() + "/slow").c_str(), 0));
    const int undelivered = GGHTTPRequest::getUndeliveredCount();
    request->start();
    EXPECT_EQ(GGHTTPRequest::getUndeliveredCount(), undelivered + 1);
    request->cancel();
    // Nothing will be delivered, so nothing is waited for, though the transfer still runs.
    EXPECT_EQ(GGHTTPRequest::getUndeliveredCount(), undelivered);
    EXPECT_EQ(GGHTTPRequest::getCancelledInFlightCount(), 1u);
    // The creator lets go at once; only the transfer keeps the request alive now.
    request->release();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(request->getState(), GGHTTPRequest::kStateCancelled);

    m_server.releaseHeldAnswers();
    ASSERT_TRUE(runUntil([&destroyed] { return destroyed; }));
    EXPECT_EQ(m_delegate.calls(), 0);
    EXPECT_EQ(GGHTTPRequest::getUndeliveredCount(), undelivered);
    EXPECT_EQ(GGHTTPRequest::getCancelledInFlightCount(), 0u);
}

TEST_F(GGHTTPRequestTest, CancelledRequestWhosePollADirectorResetDroppedIsLetGoByTheNextStart) {
    m_server.script("/slow", {200, "late answer", "text/plain", false, true});
    m_server.script("/quick", {200, "done"});
    bool destroyed = false;
    auto* request = new TrackedRequest(&destroyed);
    ASSERT_TRUE(request->initWithDelegate(&m_delegate, (m_server.baseUrl() + "/slow").c_str(), 0));
    request->start();
    ASSERT_TRUE(runUntil([this] { return m_server.heldCount() == 1; }));
    request->cancel();
    request->release();
    engine::Director::shared().reset();
    EXPECT_FALSE(engine::Director::shared().getContext().scheduler().isUpdateScheduled(request));
    m_server.releaseHeldAnswers();
    // The thread ends by itself; with no poll left, the request waits to be let go.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (request->getState() == GGHTTPRequest::kStateCancelled && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    ASSERT_NE(request->getState(), GGHTTPRequest::kStateCancelled);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(GGHTTPRequest::getCancelledInFlightCount(), 1u);

    const RefPtr<GGHTTPRequest> next = makeRequest("/quick");
    next->start();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(GGHTTPRequest::getCancelledInFlightCount(), 0u);
    ASSERT_TRUE(runUntilCalled());
    EXPECT_EQ(m_delegate.finished, 1);
}

TEST_F(GGHTTPRequestTest, CancelAfterTheTransferEndedButBeforeThePollCallsNothing) {
    m_server.script("/quick", {200, "done"});
    const RefPtr<GGHTTPRequest> request = makeRequest("/quick");
    request->start();
    // No frames run, so the finished transfer waits for the poll.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (request->getState() == GGHTTPRequest::kStateInProgress && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    ASSERT_EQ(request->getState(), GGHTTPRequest::kStateCompleted);
    request->cancel();
    EXPECT_EQ(request->getState(), GGHTTPRequest::kStateCompleted);
    engine::Director::shared().runFrames(3);
    EXPECT_EQ(m_delegate.calls(), 0);
    EXPECT_FALSE(engine::Director::shared().getContext().scheduler().isUpdateScheduled(request.get()));
    // Only ours is left: the transfer gave its reference back.
    EXPECT_EQ(request->referenceCount(), 1u);
}

TEST_F(GGHTTPRequestTest, BodyOfSeveralHundredKilobytesArrivesWholeWithAZeroAfterIt) {
    // The odd length keeps the end of the body off any round block size, so the last, partly
    // filled piece is tested too.
    std::string body(700001, '\0');
    for (std::size_t i = 0; i < body.size(); ++i) {
        // The letters repeat every 26 bytes, but i / 1000 shifts the pattern by one each thousand
        // bytes, so misplaced blocks are noticed. At i = 1000 the sum is 7001, which leaves 7 and
        // gives 'h'; without the shift it would be 'g'.
        body[i] = static_cast<char>('a' + (i * 7 + i / 1000) % 26);
    }
    m_server.script("/big", {200, body, "application/octet-stream"});
    const RefPtr<GGHTTPRequest> request = makeRequest("/big");
    request->start();
    ASSERT_TRUE(runUntilCalled());

    ASSERT_EQ(request->getResponseString(), body);
    const std::vector<unsigned char> data = request->getResponseData();
    EXPECT_TRUE(std::equal(data.begin(), data.end(), body.begin(), body.end()));
    ASSERT_EQ(BufferPeek::length(*request), body.size());
    // The terminator sits just past the reported length and is not counted in it, so the buffer
    // can be read as a C string.
    EXPECT_EQ(BufferPeek::buffer(*request)[body.size()], '\0');
    const std::size_t capacity = BufferPeek::capacity(*request);
    EXPECT_EQ(capacity % GGHTTPRequest::kBufferGrowth, 0u);
    EXPECT_GT(capacity, body.size());
    // The buffer grows in whole steps and must hold the body plus its zero, 700002 bytes here. The
    // unused rest may be at most one step, which rules out growing far ahead of the need.
    EXPECT_LE(capacity - (body.size() + 1), GGHTTPRequest::kBufferGrowth);
}

TEST_F(GGHTTPRequestTest, GzipAnswerIsDecoded) {
    std::string text;
    // Many similar objects make the text compress well, so the decoded body is much longer than
    // what travels over the connection.
    for (int i = 0; i < 2000; ++i) {
        text += "{\"status\":\"ok\",\"n\":" + std::to_string(i) + "}";
    }
    ScriptedAnswer answer{200, text};
    answer.gzip = true;
    m_server.script("/zipped", answer);
    const RefPtr<GGHTTPRequest> request = makeRequest("/zipped");
    request->setAcceptEncoding(GGHTTPRequest::kAcceptEncodingGzip);
    request->start();
    ASSERT_TRUE(runUntilCalled());

    EXPECT_EQ(request->getResponseString(), text);
    ASSERT_EQ(m_server.requestCount(), 1u);
    // The encoding has to be asked for by the client; the scripted server compresses whether or
    // not it was, so the header is checked separately.
    EXPECT_EQ(m_server.requests()[0].header("Accept-Encoding"), "gzip");
}

TEST_F(GGHTTPRequestTest, StartTwiceLeavesTheFirstTransferAlone) {
    m_server.script("/once", {200, "first"});
    const RefPtr<GGHTTPRequest> request = makeRequest("/once");
    const engine::LogCapture log;
    EXPECT_TRUE(request->start());
    EXPECT_FALSE(request->start());
    EXPECT_TRUE(log.contains("Assert failed: CCHTTPRequest::start() - request not idle"));
    ASSERT_TRUE(runUntilCalled());
    // Extra frames give a wrongly started second transfer the time to reach the server or call the
    // delegate before the counts are checked.
    engine::Director::shared().runFrames(3);

    EXPECT_EQ(m_delegate.finished, 1);
    EXPECT_EQ(m_server.requestCount(), 1u);
    EXPECT_EQ(request->getResponseString(), "first");
    // A request is good for one transfer only: after completion it is not idle again, so a repeat
    // needs a new request.
    EXPECT_FALSE(request->start());
}

TEST_F(GGHTTPRequestTest, MisuseWhileTheTransferRunsIsReportedAndChangesNothing) {
    m_server.script("/held", {200, "held answer", "text/plain", false, true});
    const RefPtr<GGHTTPRequest> request = makeRequest("/held");
    request->start();
    // Once the server reports a waiting request, the transfer is surely under way and cannot end
    // by itself, so all the calls below meet the same state.
    ASSERT_TRUE(runUntil([this] { return m_server.heldCount() == 1; }));

    const engine::LogCapture log;
    request->setTimeout(5);
    request->setAcceptEncoding(GGHTTPRequest::kAcceptEncodingGzip);
    request->addRequestHeader("X-Late: 1");
    request->addPOSTValue("late", "1");
    request->setPOSTData("late");
    EXPECT_EQ(request->getResponseString(), "");
    EXPECT_TRUE(request->getResponseData().empty());
    EXPECT_TRUE(request->getResponseHeaders().empty());
    // Zero is the count of bytes written, the same answer as for a file that cannot be opened.
    EXPECT_EQ(request->saveResponseData((m_directory + "early").c_str()), 0u);
    for (const char* message : {
             "CCHTTPRequest::setTimeout() - request not idle",
             "CCHTTPRequest::setAcceptEncoding() - request not idle",
             "CCHTTPRequest::addRequestHeader() - request not idle",
             "CCHTTPRequest::addPOSTValue() - request not idle",
             "CCHTTPRequest::setPOSTData() - request not idle",
             "CCHTTPRequest::getResponseString() - request not completed",
             "CCHTTPRequest::getResponseData() - request not completed",
             "CCHTTPRequest::getResponseHeaders() - request not completed",
             "CCHTTPRequest::saveResponseData() - request not completed",
         }) {
        // Exactly one message per call: a count of 2 would mean that one check runs through
        // another.
        EXPECT_EQ(log.count(std::string("Assert failed: ") + message), 1u) << message;
    }
    // Each message is followed by the line naming where it happened.
    EXPECT_EQ(log.count("GGHTTPRequest.cpp:"), 9u);
    for (const char* function : {"setTimeout", "setAcceptEncoding", "addRequestHeader", "addPOSTValue",
                                 "setPOSTData", "getResponseString", "getResponseData", "getResponseHeaders",
                                 "saveResponseData"}) {
        EXPECT_EQ(log.count(std::string(": in ") + function), 1u) << function;
    }

    m_server.releaseHeldAnswers();
    ASSERT_TRUE(runUntilCalled());
    EXPECT_EQ(m_delegate.finished, 1);
    const std::vector<RecordedRequest> received = m_server.requests();
    ASSERT_EQ(received.size(), 1u);
    // Had the late form value or body been taken, the request would have gone out as a POST.
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].header("X-Late"), "");
}

TEST_F(GGHTTPRequestTest, NullArgumentsAreReportedAndIgnored) {
    const engine::LogCapture log;
    EXPECT_EQ(GGHTTPRequest::createWithUrl(&m_delegate, nullptr, 0), nullptr);
    EXPECT_TRUE(log.contains("Assert failed: CCHTTPRequest::initWithUrl() - invalid url"));

    m_server.script("/echo", {200, "ok"});
    const RefPtr<GGHTTPRequest> request = makeRequest("/echo");
    request->addRequestHeader(nullptr);
    request->addPOSTValue(nullptr, "value");
    // Null data must also leave the method alone; the GET recorded at the end shows that none of
    // the three refused calls changed the request.
    request->setPOSTData(nullptr);
    EXPECT_TRUE(log.contains("Assert failed: CCHTTPRequest::addRequestHeader() - invalid header"));
    EXPECT_TRUE(log.contains("Assert failed: CCHTTPRequest::addPOSTValue() - invalid key"));
    EXPECT_TRUE(log.contains("Assert failed: CCHTTPRequest::setPOSTData() - invalid post data"));

    request->start();
    ASSERT_TRUE(runUntilCalled());
    ASSERT_EQ(m_server.requestCount(), 1u);
    EXPECT_EQ(m_server.requests()[0].method, "GET");
}

TEST_F(GGHTTPRequestTest, SaveResponseDataWritesTheRawBody) {
    // The length is given because of the zero inside: 6 + 1 + 4 + 1 = 12 bytes. Without it the
    // string would stop after "binary".
    const std::string body("binary\0body\xff", 12);
    m_server.script("/file", {200, body, "application/octet-stream"});
    const RefPtr<GGHTTPRequest> request = makeRequest("/file");
    request->start();
    ASSERT_TRUE(runUntilCalled());

    const std::string path = m_directory + "saved.bin";
    // The temporary stream closes at the end of this statement, so the 25 old bytes are on disk
    // before the save. The new body has only 12, so any left-over tail would show up when the file
    // is read back.
    std::ofstream(path) << "older and longer contents";
    EXPECT_EQ(request->saveResponseData(path.c_str()), body.size());
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), body);

    const engine::LogCapture log;
    EXPECT_EQ(request->saveResponseData((m_directory + "no/such/folder/file").c_str()), 0u);
    EXPECT_TRUE(log.contains("Assert failed: CCHTTPRequest::saveResponseData() - open file failure"));
}

TEST_F(GGHTTPRequestTest, DownloadModeMeasuresTheLengthAndReportsProgressWithinIt) {
    const std::string body(300000, 'd');
    m_server.script("/download", {200, body, "application/octet-stream"});
    const RefPtr<GGHTTPRequest> request = makeRequest("/download");
    request->setIsDownload(true);
    // The length is already known before start(): it comes from a HEAD request of its own, which
    // is why the server records two requests at the end.
    EXPECT_EQ(request->getDownloadLength(), static_cast<int>(body.size()));
    request->start();
    ASSERT_TRUE(runUntilCalled());

    EXPECT_EQ(request->getResponseString().size(), body.size());
    EXPECT_GT(m_delegate.progressCalls.load(), 0);
    EXPECT_EQ(m_delegate.lastTotal.load(), static_cast<long>(body.size()));
    EXPECT_GT(m_delegate.lastDone.load(), 0);
    // The last progress report stays below the total, so progress alone never announces the end;
    // that is left to the finished call.
    EXPECT_LT(m_delegate.lastDone.load(), static_cast<long>(body.size()));
    const std::vector<RecordedRequest> received = m_server.requests();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].method, "HEAD");
    EXPECT_EQ(received[1].method, "GET");
}

TEST_F(GGHTTPRequestTest, DownloadLengthOfAnUnreachableAddressIsTheTransferError) {
    const std::string url = "http://127.0.0.1:" + std::to_string(refusingPort()) + "/x";
    const RefPtr<GGHTTPRequest> request = GGHTTPRequest::createWithUrl(&m_delegate, url.c_str(), 0);
    request->setIsDownload(true);
    // When the length cannot be measured, the same int carries the curl error code, here 7, and
    // start() is not needed to get it.
    EXPECT_EQ(request->getDownloadLength(), CURLE_COULDNT_CONNECT);
}

}  // namespace
