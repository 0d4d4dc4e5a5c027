/*
 * Builds the log line of one answered request. requestLogLine() passes the target through
 * maskTarget(), which splits it at the first "?", hands the path to maskPath() and walks the query
 * item by item. Nothing is decoded or reordered, so apart from the masked values the line shows
 * the target as it was sent.
 */
#include "http/RequestLog.h"

#include <algorithm>
#include <array>

namespace server {
namespace {

constexpr std::array<std::string_view, 6> kSecretParameters = {"token", "key", "at", "signature", "data", "userId"};
constexpr std::string_view kMask = "***";
constexpr std::string_view kTokenSegment = "/token/";

bool isSecret(std::string_view name) {
    return std::find(kSecretParameters.begin(), kSecretParameters.end(), name) != kSecretParameters.end();
}

std::string maskPath(std::string_view path) {
    const size_t at = path.find(kTokenSegment);
    if (at == std::string_view::npos) {
        return std::string(path);
    }
    const size_t valueStart = at + kTokenSegment.size();
    const size_t valueEnd = std::min(path.find('/', valueStart), path.size());
    std::string masked(path.substr(0, valueStart));
    masked.append(kMask);
    masked.append(path.substr(valueEnd));
    return masked;
}

}  // namespace

std::string maskTarget(std::string_view target) {
    const size_t mark = target.find('?');
    std::string masked = maskPath(target.substr(0, mark));
    if (mark == std::string_view::npos) {
        return masked;
    }
    std::string_view rest = target.substr(mark + 1);
    char separator = '?';
    while (true) {
        const size_t end = rest.find('&');
        const std::string_view item = rest.substr(0, end);
        const size_t equals = item.find('=');
        masked.push_back(separator);
        // An item without "=" has no value to hide and is kept whole. "?token=x&n=1" comes out as
        // "?token=***&n=1".
        if (equals != std::string_view::npos && isSecret(item.substr(0, equals))) {
            masked.append(item.substr(0, equals + 1));
            masked.append(kMask);
        } else {
            masked.append(item);
        }
        if (end == std::string_view::npos) {
            break;
        }
        rest = rest.substr(end + 1);
        separator = '&';
    }
    return masked;
}

std::string requestLogLine(std::string_view method, std::string_view target, int httpStatus,
                           std::string_view answerStatus, long long microseconds) {
    std::string line(method);
    line.push_back(' ');
    line.append(maskTarget(target));
    line.append(" " + std::to_string(httpStatus) + " ");
    line.append(answerStatus);
    line.append(" " + std::to_string(microseconds) + "us");
    return line;
}

}  // namespace server
