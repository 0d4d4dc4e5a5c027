#include "http/Request.h"

#include "core/UrlQuery.h"

namespace server {
namespace {

// A path with a malformed escape is matched as sent: no route takes a "%" of its own.
std::string decodedPath(std::string_view target) {
    const std::string_view path = target.substr(0, target.find('?'));
    std::optional<std::string> decoded = percentDecode(path);
    return decoded ? std::move(*decoded) : std::string(path);
}

}  // namespace

Request::Request(std::string sentTarget, std::string clientAddress)
    : target(std::move(sentTarget)), address(std::move(clientAddress)), path(decodedPath(target)) {}

}  // namespace server
