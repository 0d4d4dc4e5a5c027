// The fixed offer of the game: bets, the machine order shown in the lobby, coin packages.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace server {

// The bets the client offers; a spin with any other bet is refused.
std::span<const int64_t> allowedBets();
bool isAllowedBet(int64_t bet);

struct LobbyEntry {
    int machineId;
    std::string_view badge;  // "NEW", "POPULAR" or empty
};

// Every machine, in the order the lobby shows them.
std::span<const LobbyEntry> lobbyOrder();

struct CoinPackage {
    std::string_view productId;
    int64_t coins;
    int64_t bonusCoins;
};

std::span<const CoinPackage> coinPackages();

// Null for an unknown product.
const CoinPackage* findPackage(std::string_view productId);

}  // namespace server
