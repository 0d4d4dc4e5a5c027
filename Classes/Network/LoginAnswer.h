// The log-in answer shared by the guest and the Facebook log-in: the main source of the player
// state and of the services' configuration.
#pragma once

#include <string_view>

enum class LoginKind { Guest, Facebook };

// Applies the answer to the player state; false, with nothing changed, unless it is a JSON
// object whose "status" is "ok". Saving the player state is left to the caller.
bool applyLoginAnswer(std::string_view body, LoginKind kind);
