#include "Network/GGHTTPRequest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/base/SessionSeams.h"

int GGHTTPRequest::s_id = 0;
int GGHTTPRequest::s_undelivered = 0;
std::vector<GGHTTPRequest*> GGHTTPRequest::s_cancelledInFlight;

namespace {

constexpr long kDefaultTimeoutMilliseconds = 10000;
// Keeps seconds * 1000 within a long whatever the caller passes.
constexpr float kLongestTimeoutSeconds = 2147483.0f;

engine::Scheduler& frameScheduler() { return engine::Director::shared().getContext().scheduler(); }

const char* acceptEncodingName(int kind) {
    switch (kind) {
        case GGHTTPRequest::kAcceptEncodingGzip:
            return "gzip";
        case GGHTTPRequest::kAcceptEncodingDeflate:
            return "deflate";
        // A kind other than gzip or deflate asks for an uncompressed answer.
        default:
            return "identity";
    }
}

// Addresses come from server answers: nothing but the web's own protocols may be followed.
void allowWebProtocolsOnly(CURL* curl) {
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
}

// Lets a unique_ptr close the file on every way out of the function; it is not called for a null
// file.
struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

GGHTTPRequest* GGHTTPRequest::createWithUrl(GGHTTPRequestDelegate* delegate, const char* url, int method) {
    auto* request = new GGHTTPRequest();
    if (!request->initWithDelegate(delegate, url, method)) {
        delete request;
        return nullptr;
    }
    // Gives up the creator's reference; a started request lives on through the one that start()
    // takes.
    request->autorelease();
    return request;
}

GGHTTPRequest::~GGHTTPRequest() { cleanup(); }

bool GGHTTPRequest::initWithDelegate(GGHTTPRequestDelegate* delegate, const char* url, int method) {
    m_delegate.store(delegate, std::memory_order_relaxed);
    return initWithUrl(url, method);
}

bool GGHTTPRequest::initWithUrl(const char* url, int method) {
    ENGINE_ASSERT(url, "CCHTTPRequest::initWithUrl() - invalid url");
    if (!url) {
        // The assertion may be compiled out, so the null case is handled here as well.
        return false;
    }
    m_url = url;
    m_isDownload = false;
    m_downloadLength = 0;

    initCurlOnce();
    m_curl.reset(curl_easy_init());
    CURL* const curl = m_curl.get();
    curl_easy_setopt(curl, CURLOPT_URL, url);
    allowWebProtocolsOnly(curl);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "libcurl");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kDefaultTimeoutMilliseconds);
    // The transfer runs on a worker thread, where signals cannot interrupt it safely.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    m_timeoutMilliseconds = kDefaultTimeoutMilliseconds;
    if (method == kMethodPost) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // An empty body for a POST that gets no data later; without one libcurl would call its
        // read function, which by default reads standard input.
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, "");
    }
    ++s_id;
    return true;
}

// Cancelled counts as running: the worker may still be using the handle and the buffers until it
// stores its final state.
bool GGHTTPRequest::isTransferRunning() const {
    const int state = getState();
    return state == kStateInProgress || state == kStateCancelled;
}

void GGHTTPRequest::setRequestUrl(const char* url) {
    ENGINE_ASSERT(getState() == kStateIdle, "CCHTTPRequest::setRequestUrl() - request not idle");
    if (!url || isTransferRunning()) {
        return;
    }
    m_url = url;
    // onRequest() destroys the handle when the transfer ends, so a request that has already run
    // has none.
    if (m_curl) {
        curl_easy_setopt(m_curl.get(), CURLOPT_URL, url);
    }
}

void GGHTTPRequest::setTimeout(float seconds) {
    ENGINE_ASSERT(getState() == kStateIdle, "CCHTTPRequest::setTimeout() - request not idle");
    if (isTransferRunning()) {
        return;
    }
    // NaN is sorted out first because clamping would let it through, and converting it to an
    // integer is undefined. At the upper bound the product is 2147483000, which still fits a
    // 32-bit long.
    const float bounded = std::isnan(seconds) ? 0.0f : std::clamp(seconds, 0.0f, kLongestTimeoutSeconds);
    m_timeoutMilliseconds = static_cast<long>(bounded) * 1000L;
    if (m_curl) {
        curl_easy_setopt(m_curl.get(), CURLOPT_TIMEOUT_MS, m_timeoutMilliseconds);
    }
}

void GGHTTPRequest::setAcceptEncoding(int kind) {
    ENGINE_ASSERT(getState() == kStateIdle, "CCHTTPRequest::setAcceptEncoding() - request not idle");
    if (isTransferRunning() || !m_curl) {
        return;
    }
    curl_easy_setopt(m_curl.get(), CURLOPT_ACCEPT_ENCODING, acceptEncodingName(kind));
}

void GGHTTPRequest::addRequestHeader(const char* line) {
    ENGINE_ASSERT(getState() == kStateIdle, "CCHTTPRequest::addRequestHeader() - request not idle");
    if (isTransferRunning()) {
        return;
    }
    ENGINE_ASSERT(line, "CCHTTPRequest::addRequestHeader() - invalid header");
    if (line) {
        m_headers.emplace_back(line);
    }
}

void GGHTTPRequest::addPOSTValue(const char* key, const char* value) {
    ENGINE_ASSERT(getState() == kStateIdle, "CCHTTPRequest::addPOSTValue() - request not idle");
    if (isTransferRunning()) {
        return;
    }
    ENGINE_ASSERT(key, "CCHTTPRequest::addPOSTValue() - invalid key");
    if (key) {
        // A repeated key replaces the earlier value, and a null value is sent as an empty one.
        m_postFields[key] = value ? value : "";
    }
}

void GGHTTPRequest::setPOSTData(const char* text) {
    ENGINE_ASSERT(getState() == kStateIdle, "CCHTTPRequest::setPOSTData() - request not idle");
    if (isTransferRunning()) {
        return;
    }
    ENGINE_ASSERT(text, "CCHTTPRequest::setPOSTData() - invalid post data");
    if (!text || !m_curl) {
        return;
    }
    m_postFields.clear();
    m_postData = text;
    curl_easy_setopt(m_curl.get(), CURLOPT_POST, 1L);
    curl_easy_setopt(m_curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(std::strlen(text)));
    curl_easy_setopt(m_curl.get(), CURLOPT_COPYPOSTFIELDS, text);
}

void GGHTTPRequest::setIsDownload(bool isDownload) {
    ENGINE_ASSERT(getState() == kStateIdle, "CCHTTPRequest::setIsDownload() - request not idle");
    if (isTransferRunning()) {
        return;
    }
    m_isDownload = isDownload;
    if (isDownload) {
        // Contacts the server at once with the address and time-out set so far, so both should be
        // set before this call.
        measureDownloadLength();
    }
}

void GGHTTPRequest::setMaxResponseLength(std::size_t bytes) {
    ENGINE_ASSERT(getState() == kStateIdle, "CCHTTPRequest::setMaxResponseLength() - request not idle");
    if (isTransferRunning()) {
        return;
    }
    // Zero means no limit, both here and for libcurl's own check.
    m_maxResponseLength = bytes;
    if (m_curl) {
        // Refuses at once an answer that announces its length; the body writer catches the rest.
        curl_easy_setopt(m_curl.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(bytes));
    }
}

void GGHTTPRequest::measureDownloadLength() {
    const CurlEasyHandle probe(curl_easy_init());
    CURL* const curl = probe.get();
    curl_easy_setopt(curl, CURLOPT_URL, m_url.c_str());
    allowWebProtocolsOnly(curl);
    // Asks for the headers alone, which is enough to learn the announced length. When the server
    // gives none, libcurl reports -1, and appendBody() then makes no progress calls.
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Blocks the caller, so a silent server must not hold it longer than the transfer would.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, m_timeoutMilliseconds);
    const CURLcode result = curl_easy_perform(curl);
    curl_off_t length = -1;
    if (result == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    }
    const curl_off_t measured = result == CURLE_OK ? length : static_cast<curl_off_t>(result);
    m_downloadLength = static_cast<int32_t>(std::clamp<curl_off_t>(measured, INT32_MIN, INT32_MAX));
}

bool GGHTTPRequest::start() {
    ENGINE_ASSERT(getState() == kStateIdle, "CCHTTPRequest::start() - request not idle");
    if (getState() != kStateIdle) {
        return false;
    }
    releaseAbandonedTransfers();
    // Given back in update() once the callback has returned.
    retain();
    ++s_undelivered;
    m_awaitingDelivery = true;
    m_state.store(kStateInProgress, std::memory_order_relaxed);
    if (engine::session::RequestReplayer* const player = engine::session::activeReplayer()) {
        // Replayed: no transfer; update() takes the recorded answer on its frame.
        m_replayed = true;
        m_sessionIndex = player->claimRequest(sessionRequest());
        if (!m_sessionIndex) {
            // Not in the recording: the replay ends on this frame, and no answer will come.
            markDelivered();
            release();
            return true;
        }
        frameScheduler().scheduleUpdate(this, 0, [this](float dt) { update(dt); });
        return true;
    }
    if (engine::session::RequestRecorder* const recorder = engine::session::activeRecorder()) {
        m_sessionIndex = recorder->noteRequest(sessionRequest());
    }

    CURL* const curl = m_curl.get();
    curl_easy_setopt(curl, CURLOPT_HTTP_CONTENT_DECODING, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &GGHTTPRequest::writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &GGHTTPRequest::writeHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &GGHTTPRequest::onTransferProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    // Lets a cancelled transfer stop early instead of running to its end or time-out.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    try {
        std::thread([this] { onRequest(); }).detach();
    } catch (const std::system_error& error) {
        m_curl.reset();
        m_errorCode = CURLE_FAILED_INIT;
        m_errorMessage = error.what();
        m_state.store(kStateFailed, std::memory_order_release);
    }
    frameScheduler().scheduleUpdate(this, 0, [this](float dt) { update(dt); });
    return true;
}

std::string GGHTTPRequest::formBody() const {
    std::string body;
    for (const auto& [key, value] : m_postFields) {
        char* const escapedKey = curl_easy_escape(m_curl.get(), key.data(), static_cast<int>(key.size()));
        char* const escapedValue = curl_easy_escape(m_curl.get(), value.data(), static_cast<int>(value.size()));
        if (escapedKey && escapedValue) {
            body.append(escapedKey).append("=").append(escapedValue).append("&");
        }
        curl_free(escapedKey);
        curl_free(escapedValue);
    }
    return body;
}

void GGHTTPRequest::setFormBody() {
    const std::string body = formBody();
    curl_easy_setopt(m_curl.get(), CURLOPT_POST, 1L);
    curl_easy_setopt(m_curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(m_curl.get(), CURLOPT_COPYPOSTFIELDS, body.c_str());
}

// Runs on the worker thread. The fields are read and written here without a lock, which relies on
// the setters refusing changes while a transfer runs.
void GGHTTPRequest::onRequest() {
    CURLcode result = CURLE_OK;
    {
        if (!m_postFields.empty()) {
            setFormBody();
        }
        const CurlHeaderList headers = makeHeaderList(m_headers);
        curl_easy_setopt(m_curl.get(), CURLOPT_HTTPHEADER, headers.get());
        result = curl_easy_perform(m_curl.get());
        // An HTTP error such as 404 still gives CURLE_OK and ends as completed, so the delegate
        // has to look at the response code. It stays 0 when no response arrived.
        long responseCode = 0;
        curl_easy_getinfo(m_curl.get(), CURLINFO_RESPONSE_CODE, &responseCode);
        m_responseCode = static_cast<int32_t>(responseCode);
        // The handle goes before the header list it points to.
        m_curl.reset();
    }
    // The limit can be hit in two ways: libcurl refuses an announced length, or appendBody()
    // counts too many bytes.
    m_responseTooLong = m_responseTooLong || result == CURLE_FILESIZE_EXCEEDED;
    m_errorCode = result;
    m_errorMessage = result == CURLE_OK ? "" : curl_easy_strerror(result);
    // The last touch of this object by the thread: after it, update() may release the request.
    m_state.store(result == CURLE_OK ? kStateCompleted : kStateFailed, std::memory_order_release);
}

std::size_t GGHTTPRequest::bufferCapacityFor(std::size_t needed) const {
    std::size_t capacity = needed;
    if (m_responseBufferSize == 0) {
        // The first bytes: room for all the answer announces, taken once.
        curl_off_t announced = -1;
        if (m_curl && curl_easy_getinfo(m_curl.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
            announced > 0) {
            capacity = std::max(capacity, static_cast<std::size_t>(announced) + 1);
        }
    } else {
        // Without (or past) an announced length, doubling: a long answer is copied a few times,
        // not once every 32 KiB.
        capacity = std::max(capacity, m_responseBufferSize * 2);
    }
    capacity = (capacity + kBufferGrowth - 1) / kBufferGrowth * kBufferGrowth;
    return m_maxResponseLength > 0 ? std::max(needed, std::min(capacity, m_maxResponseLength + 1)) : capacity;
}

bool GGHTTPRequest::appendBody(const char* data, std::size_t length) {
    if (m_maxResponseLength > 0 && length > m_maxResponseLength - m_responseDataLength) {
        m_responseTooLong = true;
        return false;
    }
    const std::size_t needed = m_responseDataLength + length + 1;
    if (needed > m_responseBufferSize) {
        const std::size_t capacity = bufferCapacityFor(needed);
        char* const grown = static_cast<char*>(std::realloc(m_responseBuffer.get(), capacity));
        if (!grown) {
            return false;
        }
        m_responseBuffer.release();
        m_responseBuffer.reset(grown);
        m_responseBufferSize = capacity;
    }
    GGHTTPRequestDelegate* const delegate = m_delegate.load(std::memory_order_acquire);
    if (m_isDownload && delegate && m_responseDataLength > 0 && m_downloadLength > 0 &&
        m_responseDataLength <= static_cast<std::size_t>(m_downloadLength)) {
        delegate->requestProgress(this, static_cast<long>(m_responseDataLength), m_downloadLength);
    }
    std::memcpy(m_responseBuffer.get() + m_responseDataLength, data, length);
    m_responseDataLength += length;
    m_responseBuffer.get()[m_responseDataLength] = '\0';
    return true;
}

std::size_t GGHTTPRequest::writeBody(char* data, std::size_t size, std::size_t count, void* request) {
    const std::size_t length = size * count;
    // A return value that differs from the length offered makes libcurl stop the transfer with a
    // write error.
    return static_cast<GGHTTPRequest*>(request)->appendBody(data, length) ? length : 0;
}

std::size_t GGHTTPRequest::writeHeader(char* data, std::size_t size, std::size_t count, void* request) {
    const std::size_t length = size * count;
    // libcurl passes one header line per call without a terminating zero, so the length must be
    // given. The line ending is kept.
    static_cast<GGHTTPRequest*>(request)->m_responseHeaders.emplace_back(data, length);
    return length;
}

int GGHTTPRequest::onTransferProgress(void* request, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero result makes libcurl abort, and onRequest() then stores the failed state that
    // update() is waiting for.
    return static_cast<GGHTTPRequest*>(request)->getState() == kStateCancelled ? 1 : 0;
}

engine::session::RequestRecord GGHTTPRequest::sessionRequest() const {
    engine::session::RequestRecord request;
    request.channel = engine::session::Channel::GameApi;
    request.method = m_postFields.empty() && m_postData.empty() ? "GET" : "POST";
    request.url = m_url;
    request.body = m_postFields.empty() ? m_postData : formBody();
    request.headers = m_headers;
    return request;
}

engine::session::AnswerRecord GGHTTPRequest::sessionAnswer(int state) const {
    engine::session::AnswerRecord answer;
    answer.completed = state == kStateCompleted;
    answer.cutShort = m_responseTooLong;
    answer.status = m_responseCode;
    answer.errorCode = m_errorCode;
    answer.error = m_errorMessage;
    answer.headers = m_responseHeaders;
    if (m_responseBuffer) {
        answer.body.assign(m_responseBuffer.get(), m_responseDataLength);
    }
    return answer;
}

bool GGHTTPRequest::takeReplayedAnswer() {
    engine::session::RequestReplayer* const player = engine::session::activeReplayer();
    const engine::session::AnswerRecord* const answer =
        player && m_sessionIndex ? player->dueAnswer(*m_sessionIndex) : nullptr;
    if (!answer) {
        return false;
    }
    m_curl.reset();
    m_responseCode = answer->status;
    m_responseHeaders = answer->headers;
    m_responseTooLong = answer->cutShort;
    m_errorCode = answer->errorCode;
    m_errorMessage = answer->error;
    m_responseDataLength = 0;
    if (!answer->body.empty() && !appendBody(answer->body.data(), answer->body.size())) {
        m_responseTooLong = true;
    }
    m_state.store(answer->completed ? kStateCompleted : kStateFailed, std::memory_order_relaxed);
    return true;
}

void GGHTTPRequest::update(float) {
    if (m_replayed && isTransferRunning() && !takeReplayedAnswer()) {
        return;
    }
    const int state = getState();
    if (state == kStateInProgress || state == kStateCancelled) {
        return;
    }
    frameScheduler().unscheduleUpdate(this);
    std::erase(s_cancelledInFlight, this);
    noteSessionAnswer(state);
    if (m_responseTooLong) {
        engine::log("GGHTTPRequest: answer longer than %zu bytes, transfer stopped", m_maxResponseLength);
    }
    if (GGHTTPRequestDelegate* const delegate = m_delegate.load(std::memory_order_relaxed)) {
        if (state == kStateCompleted) {
            delegate->requestFinished(this);
        } else {
            delegate->requestFailed(this);
        }
    }
    markDelivered();
    release();
}

void GGHTTPRequest::noteSessionAnswer(int state) const {
    if (engine::session::RequestRecorder* const recorder = engine::session::activeRecorder(); recorder && m_sessionIndex) {
        recorder->noteAnswer(*m_sessionIndex, sessionAnswer(state));
    }
}

void GGHTTPRequest::markDelivered() {
    if (m_awaitingDelivery) {
        m_awaitingDelivery = false;
        --s_undelivered;
    }
}

void GGHTTPRequest::cancel() {
    m_delegate.store(nullptr, std::memory_order_release);
    // Nothing will be delivered: whoever waits for the answers on their way need not wait for it.
    markDelivered();
    int32_t expected = kStateInProgress;
    if (m_state.compare_exchange_strong(expected, kStateCancelled, std::memory_order_acq_rel) && !m_replayed) {
        // The thread still writes here until its transfer stops: the request stays alive, and is
        // let go by its poll, or later by releaseAbandonedTransfers() should the poll be dropped.
        s_cancelledInFlight.push_back(this);
    }
}

void GGHTTPRequest::releaseAbandonedTransfers() {
    std::vector<GGHTTPRequest*> ended;
    std::erase_if(s_cancelledInFlight, [&ended](GGHTTPRequest* request) {
        if (request->isTransferRunning() || frameScheduler().isUpdateScheduled(request)) {
            return false;
        }
        ended.push_back(request);
        return true;
    });
    for (GGHTTPRequest* request : ended) {
        request->noteSessionAnswer(request->getState());
        request->release();
    }
}

std::string GGHTTPRequest::getResponseString() const {
    ENGINE_ASSERT(getState() == kStateCompleted, "CCHTTPRequest::getResponseString() - request not completed");
    if (isTransferRunning() || !m_responseBuffer) {
        return {};
    }
    // Built with the length, so zero bytes inside the body are kept.
    return std::string(m_responseBuffer.get(), m_responseDataLength);
}

std::vector<unsigned char> GGHTTPRequest::getResponseData() const {
    ENGINE_ASSERT(getState() == kStateCompleted, "CCHTTPRequest::getResponseData() - request not completed");
    if (isTransferRunning() || !m_responseBuffer) {
        return {};
    }
    const auto* const bytes = reinterpret_cast<const unsigned char*>(m_responseBuffer.get());
    return std::vector<unsigned char>(bytes, bytes + m_responseDataLength);
}

std::vector<std::string> GGHTTPRequest::getResponseHeaders() const {
    ENGINE_ASSERT(getState() == kStateCompleted, "CCHTTPRequest::getResponseHeaders() - request not completed");
    if (isTransferRunning()) {
        return {};
    }
    return m_responseHeaders;
}

std::size_t GGHTTPRequest::saveResponseData(const char* path) const {
    ENGINE_ASSERT(getState() == kStateCompleted, "CCHTTPRequest::saveResponseData() - request not completed");
    if (isTransferRunning() || !path) {
        return 0;
    }
    const std::unique_ptr<std::FILE, FileClose> file(std::fopen(path, "wb"));
    ENGINE_ASSERT(file, "CCHTTPRequest::saveResponseData() - open file failure");
    // The file has been created or emptied by now, even when there is no body to write.
    if (!file || m_responseDataLength == 0) {
        return 0;
    }
    // With an item size of 1 the result is a number of bytes; less than the body's length means
    // the write was cut short.
    return std::fwrite(m_responseBuffer.get(), 1, m_responseDataLength, file.get());
}

// The destructor comes here only after the reference taken by start() is gone, so no worker is
// using the buffer or the handle by then.
void GGHTTPRequest::cleanup() {
    m_state.store(kStateCleared, std::memory_order_relaxed);
    m_responseBuffer.reset();
    m_responseBufferSize = 0;
    m_responseDataLength = 0;
    m_curl.reset();
}
