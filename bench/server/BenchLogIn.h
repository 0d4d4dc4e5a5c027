// The guest log-in every server benchmark starts its players with, signed as the game signs it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace server_bench {

// The player id and token of `device` on the server at 127.0.0.1:`port`; {0, ""} when refused.
std::pair<int64_t, std::string> logIn(int port, const std::string& secret, const std::string& device);

}  // namespace server_bench
