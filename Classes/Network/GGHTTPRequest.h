// One HTTP transfer with libcurl on a thread of its own. The thread owns the handle, the header
// list and the answer members until it publishes the final state (release ordering); the main
// thread polls that state (acquire ordering) once per frame from the scheduler and makes every
// callback there. start() keeps the request alive until its result has been delivered, so the
// thread never outlives the object it writes to.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Network/CurlHandles.h"
#include "Network/GGHTTPRequestDelegate.h"
#include "engine/base/Ref.h"
#include "engine/base/SessionSeams.h"

class GGHTTPRequest : public engine::Ref {
public:
    enum State : int32_t {
        kStateIdle = 0,
        kStateCleared = 1,
        kStateInProgress = 2,
        kStateCompleted = 3,
        kStateCancelled = 4,
        kStateFailed = 5,
    };
    enum Method { kMethodGet = 0, kMethodPost = 1 };
    enum AcceptEncoding { kAcceptEncodingGzip = 1, kAcceptEncodingDeflate = 2 };
    // The answer buffer is sized in steps of this many bytes.
    static constexpr std::size_t kBufferGrowth = 32768;

    static GGHTTPRequest* createWithUrl(GGHTTPRequestDelegate* delegate, const char* url, int method);

    GGHTTPRequest() = default;
    ~GGHTTPRequest() override;

    bool initWithDelegate(GGHTTPRequestDelegate* delegate, const char* url, int method);
    bool initWithUrl(const char* url, int method);

    void setRequestUrl(const char* url);
    // Whole seconds count; the fraction is dropped.
    void setTimeout(float seconds);
    // 1 "gzip", 2 "deflate", anything else "identity".
    void setAcceptEncoding(int kind);
    void addRequestHeader(const char* line);
    void addPOSTValue(const char* key, const char* value);
    void setPOSTData(const char* text);
    // Switching it on first measures the body length with a blocking body-less request.
    void setIsDownload(bool isDownload);
    // An answer longer than this stops its transfer, which then fails; 0 means no limit.
    void setMaxResponseLength(std::size_t bytes);

    // False when the request was not idle (a request is used once).
    bool start();
    // Drops the delegate: no callback arrives any more.
    void cancel();

    std::string getResponseString() const;
    std::vector<unsigned char> getResponseData() const;
    std::vector<std::string> getResponseHeaders() const;
    // Bytes written; the file is replaced.
    std::size_t saveResponseData(const char* path) const;

    // The per-frame poll on the main thread while the transfer runs.
    virtual void update(float dt);

    int getState() const { return m_state.load(std::memory_order_acquire); }
    // Valid once the request has completed or failed.
    int getErrorCode() const { return m_errorCode; }
    const std::string& getErrorMessage() const { return m_errorMessage; }
    int getResponseCode() const { return m_responseCode; }
    const std::string& getUrl() const { return m_url; }
    int getDownloadLength() const { return m_downloadLength; }
    long getTimeoutMilliseconds() const { return m_timeoutMilliseconds; }
    static int getInitialisedCount() { return s_id; }
    // Started requests whose result has not been delivered yet; a cancelled one counts as
    // delivered from the moment it is cancelled, though its transfer may still run a while.
    static int getUndeliveredCount() { return s_undelivered; }
    // Cancelled requests whose transfer has not ended and been let go yet.
    static std::size_t getCancelledInFlightCount() { return s_cancelledInFlight.size(); }

protected:
    // Length of the body and the capacity of its buffer, which keeps a zero byte after the body.
    std::size_t getResponseDataLength() const { return m_responseDataLength; }
    std::size_t getResponseBufferSize() const { return m_responseBufferSize; }
    const char* getResponseBuffer() const { return m_responseBuffer.get(); }

private:
    struct FreeBuffer {
        void operator()(char* buffer) const { std::free(buffer); }
    };

    static std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* request);
    // The buffer to hold `needed` bytes: at first what the answer announces, then doubling, never
    // past the longest answer taken.
    std::size_t bufferCapacityFor(std::size_t needed) const;
    static std::size_t writeHeader(char* data, std::size_t size, std::size_t count, void* request);
    static int onTransferProgress(void* request, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    // The whole life of the transfer thread.
    void onRequest();
    bool appendBody(const char* data, std::size_t length);
    std::string formBody() const;
    void setFormBody();
    // A recorded or replayed session: what this request sends, and what came back to it.
    engine::session::RequestRecord sessionRequest() const;
    engine::session::AnswerRecord sessionAnswer(int state) const;
    // Replaying: the recorded answer taken in place of a transfer, once its frame has come.
    bool takeReplayedAnswer();
    void measureDownloadLength();
    // While it runs, the transfer thread owns the handle and the answer: setters and readers
    // report the misuse and then leave them alone.
    bool isTransferRunning() const;
    void cleanup();
    // Takes the request off the undelivered count, once.
    void markDelivered();
    void noteSessionAnswer(int state) const;
    // Lets go of cancelled requests whose transfer ended while no frame polled them (a reset
    // of the director drops the polls).
    static void releaseAbandonedTransfers();

    CurlEasyHandle m_curl;
    // Written by cancel() on the main thread, read by the transfer thread in download mode.
    std::atomic<GGHTTPRequestDelegate*> m_delegate{nullptr};
    std::atomic<int32_t> m_state{kStateIdle};
    int32_t m_errorCode = 0;
    std::string m_errorMessage;
    std::map<std::string, std::string> m_postFields;
    std::string m_postData;  // what setPOSTData gave, for a recorded session
    // The request's number in the session being recorded or replayed.
    std::optional<uint64_t> m_sessionIndex;
    bool m_replayed = false;
    bool m_awaitingDelivery = false;
    std::vector<std::string> m_headers;
    int32_t m_responseCode = 0;
    std::vector<std::string> m_responseHeaders;
    std::unique_ptr<char, FreeBuffer> m_responseBuffer;
    std::size_t m_responseBufferSize = 0;
    std::size_t m_responseDataLength = 0;
    std::size_t m_maxResponseLength = 0;
    // Set by the transfer thread when the answer passed m_maxResponseLength.
    bool m_responseTooLong = false;
    bool m_isDownload = false;
    int32_t m_downloadLength = 0;
    std::string m_url;
    // The handle's limit, kept for the download-length measurement, which uses a handle of its own.
    long m_timeoutMilliseconds = 10000;

    static int s_id;
    static int s_undelivered;
    // Cancelled with their transfer still running; each holds the reference start() took.
    static std::vector<GGHTTPRequest*> s_cancelledInFlight;
};
