// Guest and Facebook log-in: find or create the account, issue a fresh token, and hand the
// client its account, the lobby, version limits, configuration and today's daily bonus.
#pragma once

#include <string_view>

#include "game/Answer.h"
#include "game/GameContext.h"

namespace server {

struct LoginRequest {
    std::string_view deviceId;
    int deviceType = 1;
    int appVersion = 0;
    std::string_view address;  // the client's, which may make only so many accounts
};

Answer loginGuest(const GameContext& context, const LoginRequest& request);

// Each access token maps to its own account, whatever device sends it.
Answer loginFacebook(const GameContext& context, std::string_view accessToken, const LoginRequest& request);

// The user-info answer: balance, id and name, for a player whose token checks out.
Answer userInfo(const GameContext& context, int64_t playerId, std::string_view token);

}  // namespace server
