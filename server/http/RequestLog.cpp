#include "http/RequestLog.h"

#include <algorithm>
#include <array>

#include "core/Crypto.h"
#include "core/UrlQuery.h"

namespace server {
namespace {

constexpr std::array<std::string_view, 6> kSecretParameters = {"token", "key", "at", "signature", "data", "userId"};
constexpr std::string_view kMask = "***";
constexpr std::string_view kTokenSegment = "/token/";
// On the log-in paths "uid" is the device id, which with the signing secret is all it takes to log
// in as its guest; the log keeps a short digest of it, enough to tell one device's lines.
constexpr std::array<std::string_view, 2> kDeviceIdPaths = {"player/create", "player/login_facebook_mobile"};
constexpr std::string_view kDeviceIdParameter = "uid";
constexpr size_t kDeviceDigestLength = 12;
// A target is logged up to this many bytes; a client's 8 KB line would drown the log.
constexpr size_t kLongestLoggedTarget = 1024;
constexpr std::string_view kCut = "...";

bool isSecret(std::string_view name) {
    return std::find(kSecretParameters.begin(), kSecretParameters.end(), name) != kSecretParameters.end();
}

bool namesDevices(std::string_view path) {
    return std::any_of(kDeviceIdPaths.begin(), kDeviceIdPaths.end(),
                       [path](std::string_view device) { return path.ends_with(device); });
}

std::string deviceDigest(std::string_view value) {
    const std::optional<std::string> decoded = percentDecode(value);
    return "sha256:" + sha256Hex(decoded ? *decoded : std::string(value)).substr(0, kDeviceDigestLength);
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
    const bool devices = namesDevices(target.substr(0, mark));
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
        const std::string_view name = item.substr(0, equals);
        if (equals != std::string_view::npos && isSecret(name)) {
            masked.append(item.substr(0, equals + 1));
            masked.append(kMask);
        } else if (equals != std::string_view::npos && devices && name == kDeviceIdParameter) {
            masked.append(item.substr(0, equals + 1));
            masked.append(deviceDigest(item.substr(equals + 1)));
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
    std::string masked = maskTarget(target);
    if (masked.size() > kLongestLoggedTarget) {
        masked.resize(kLongestLoggedTarget);
        masked.append(kCut);
    }
    line.append(masked);
    line.append(" " + std::to_string(httpStatus) + " ");
    line.append(answerStatus);
    line.append(" " + std::to_string(microseconds) + "us");
    return line;
}

}  // namespace server
