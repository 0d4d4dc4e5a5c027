// Which of the two game services a request went to, and how the player is told where it is:
// the service's name and its host, never a path, a query or a key.
#pragma once

#include <string>
#include <string_view>

enum class GameService {
    Account,   // the account_url setting
    GamePlay,  // the address the log-in answer gave
};

// "host" or "host:port" of an address; empty when it names none.
std::string hostOfAddress(std::string_view address);

// E.g. "Account service: 127.0.0.1:8377"; without a known address only the name.
std::string describeService(GameService service);
