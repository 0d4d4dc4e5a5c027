/*
 * Wraps libcurl's process-wide set-up and the building of header lists.
 */
#include "Network/CurlHandles.h"

#include "engine/base/Log.h"

void initCurlOnce() {
    // A static local is initialised on the first call only; later calls just see the stored
    // result.
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) {
        engine::log("curl_global_init failed: %s", curl_easy_strerror(result));
    }
}

CurlHeaderList makeHeaderList(const std::vector<std::string>& lines) {
    curl_slist* list = nullptr;
    for (const std::string& line : lines) {
        // A failed append returns null but leaves the list intact, so the old head is kept until
        // the new one is known to be good.
        if (curl_slist* extended = curl_slist_append(list, line.c_str())) {
            list = extended;
        }
    }
    return CurlHeaderList(list);
}
