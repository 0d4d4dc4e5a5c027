// The log-in answer shared by the guest and the Facebook log-in: the main source of the player
// state and of the services' configuration.
#pragma once

#include <string_view>

#include "Network/JsonReading.h"

enum class LoginKind { Guest, Facebook };

// An id the services gave a player: a text that is not empty, or a whole number.
bool isPlayerId(const json_reading::JsonValue& value);

// Applies the answer to the player state; false, with nothing changed, unless it is a JSON
// object whose "status" is "ok" and that carries a player id, a balance and a machine to show. Saving the player state is left to the caller.
bool applyLoginAnswer(std::string_view body, LoginKind kind);
