// One blocking GET through libcurl: what the picture client's worker thread runs.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct TransferResult {
    bool completed = false;  // an answer arrived, whatever its status
    long responseCode = 0;
    std::vector<char> body;
    std::string error;
};

struct TransferLimits {
    long timeoutSeconds = 30;
    // An answer longer than this is cut off and fails: the body is held in memory.
    std::size_t maxBodyBytes = 16u * 1024u * 1024u;
};

// Only http and https, also after redirects. `shouldAbort` is polled during the transfer.
TransferResult performGet(const std::string& url, const TransferLimits& limits, bool (*shouldAbort)(void*), void* context);

}  // namespace engine
