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

// Only http and https, also after redirects. `shouldAbort` is polled during the transfer.
TransferResult performGet(const std::string& url, long timeoutSeconds, bool (*shouldAbort)(void*), void* context);

}  // namespace engine
