// One log line per request. Tokens, keys, receipts and access tokens are masked and device ids
// replaced by a short digest, so the log can be shared without handing out anyone's session.
#pragma once

#include <string>
#include <string_view>

namespace server {

// `target` with the values of secret query parameters and the token path segment replaced by
// "***", and the device id of a log-in by "sha256:" and the first 12 hex digits of its digest.
std::string maskTarget(std::string_view target);

// "GET <masked target> <http status> <answer status> <microseconds>us", the target cut after
// 1024 bytes with "...".
std::string requestLogLine(std::string_view method, std::string_view target, int httpStatus,
                           std::string_view answerStatus, long long microseconds);

}  // namespace server
