// One log line per request. Tokens, keys, receipts and access tokens are masked, so the log
// can be shared without handing out anyone's session.
#pragma once

#include <string>
#include <string_view>

namespace server {

// `target` with the values of secret query parameters and the token path segment replaced by "***".
std::string maskTarget(std::string_view target);

// "GET <masked target> <http status> <answer status> <microseconds>us"
std::string requestLogLine(std::string_view method, std::string_view target, int httpStatus,
                           std::string_view answerStatus, long long microseconds);

}  // namespace server
