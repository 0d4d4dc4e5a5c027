// Owning handles for libcurl's easy handle and header list.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

struct CurlEasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct CurlListCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

using CurlEasyHandle = std::unique_ptr<CURL, CurlEasyCleanup>;
using CurlHeaderList = std::unique_ptr<curl_slist, CurlListCleanup>;

// libcurl's global set-up, once per process, before the first handle (not thread-safe itself,
// so the main thread does it when it makes its first request).
void initCurlOnce();

// A header list holding `lines`; null for none. Lines that cannot be added are left out.
CurlHeaderList makeHeaderList(const std::vector<std::string>& lines);
