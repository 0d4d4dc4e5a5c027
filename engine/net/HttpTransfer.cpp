/*
 * Runs one GET on a libcurl handle, blocking until it ends, and reports the outcome in a
 * `TransferResult`. During the transfer libcurl calls `appendBody` with data and `checkAbort` to
 * ask whether to stop. Both reach their state through pointers to locals of `performGet`, which
 * outlive the blocking call.
 */
#include "engine/net/HttpTransfer.h"

#include <curl/curl.h>

#include <memory>

namespace engine {
namespace {

struct AbortCheck {
    bool (*shouldAbort)(void*);
    void* context;
};

struct BodySink {
    std::vector<char>& body;
    std::size_t maxBytes;
    bool overflowed = false;
};

size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const std::size_t bytes = size * count;
    // Checked before copying, so the body never exceeds the limit: with 90 bytes held and a limit
    // of 100, a chunk of 10 fits and one of 20 is refused.
    if (sink->body.size() + bytes > sink->maxBytes) {
        sink->overflowed = true;
        return 0;  // curl ends the transfer with a write error
    }
    sink->body.insert(sink->body.end(), data, data + bytes);
    return bytes;
}

int checkAbort(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* check = static_cast<const AbortCheck*>(user);
    // A nonzero return makes libcurl abandon the transfer.
    return check->shouldAbort(check->context) ? 1 : 0;
}

}  // namespace

TransferResult performGet(const std::string& url, const TransferLimits& limits, bool (*shouldAbort)(void*), void* context) {
    TransferResult result;
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), &curl_easy_cleanup);
    if (!handle) {
        result.error = "cannot create a transfer handle";
        return result;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    AbortCheck check{shouldAbort, context};
    BodySink sink{result.body, limits.maxBodyBytes};
    CURL* curl = handle.get();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Picture addresses come from the server; nothing but web addresses may be fetched.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Keeps libcurl from using signals for timeouts, which does not work with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Bounds the whole transfer, not just silence, so a slow but steady download ends too.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "lanterna-pictures/1");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &checkAbort);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &check);
    // Without this libcurl never calls the progress function, and `checkAbort` would not run.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.responseCode);
    // An HTTP error such as 404 still counts as completed; judging the status is left to the
    // caller.
    result.completed = code == CURLE_OK;
    // Tested first because libcurl would report only a write error here; the partial body is
    // dropped.
    if (sink.overflowed) {
        result.body.clear();
        result.error = "answer larger than " + std::to_string(limits.maxBodyBytes) + " bytes";
    } else if (!result.completed) {
        // The buffer holds the more detailed message but may stay empty, hence the generic text
        // for the code.
        result.error = errorText[0] ? errorText : curl_easy_strerror(code);
    }
    return result;
}

}  // namespace engine
