// The key of signed account requests: MD5 of the shared secret followed by ",name=value" for
// each signed parameter, in the order fixed per request.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

using SignedItems = std::vector<std::pair<std::string_view, std::string_view>>;

std::string requestKey(std::string_view secret, const SignedItems& items);

bool isRequestKeyValid(std::string_view secret, const SignedItems& items, std::string_view key);

}  // namespace server
