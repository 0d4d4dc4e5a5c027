// The signed account-service address of a request that names only the player.
#pragma once

#include <string>
#include <string_view>

// The base URL, `path`, "?playerId=<id>&key=<key>", signed over ",playerId=<id>".
std::string signedPlayerAddress(std::string_view path);
