/*
 * Holds the fixed tables of bets, lobby entries and coin packages and hands out views of them. The
 * tables live as long as the program, so the spans and pointers returned stay valid.
 */
#include "game/Catalog.h"

#include <algorithm>
#include <array>

namespace server {
namespace {

// Kept in ascending order with at least five entries, because Bots::spinOnce draws from the first
// five by position as the low bets.
constexpr std::array<int64_t, 7> kBets = {10, 50, 100, 500, 1000, 5000, 10000};

// Classic first as the easiest machine to read; the two newest carry "NEW", two crowd favourites
// "POPULAR".
constexpr std::array<LobbyEntry, 18> kLobby = {{
    {113, "POPULAR"}, {120, "NEW"}, {119, "NEW"}, {115, "POPULAR"}, {109, ""}, {105, ""},
    {108, ""},        {101, ""},    {102, ""},    {103, ""},        {104, ""}, {110, ""},
    {111, ""},        {112, ""},    {114, ""},    {116, ""},        {117, ""}, {118, ""},
}};

// Coins and bonus are separate amounts: the second package is 5000 coins and 1000 on top.
constexpr std::array<CoinPackage, 6> kPackages = {{
    {"com.vellumarc.lanterna.coins.000001", 2000, 0},
    {"com.vellumarc.lanterna.coins.000002", 5000, 1000},
    {"com.vellumarc.lanterna.coins.000003", 10000, 5000},
    {"com.vellumarc.lanterna.coins.000004", 15000, 15000},
    {"com.vellumarc.lanterna.coins.000005", 25000, 75000},
    {"com.vellumarc.lanterna.coins.000006", 40000, 200000},
}};

}  // namespace

std::span<const int64_t> allowedBets() { return kBets; }

bool isAllowedBet(int64_t bet) { return std::find(kBets.begin(), kBets.end(), bet) != kBets.end(); }

std::span<const LobbyEntry> lobbyOrder() { return kLobby; }

std::span<const CoinPackage> coinPackages() { return kPackages; }

// Matches the whole product id exactly, including case.
const CoinPackage* findPackage(std::string_view productId) {
    const auto it = std::find_if(kPackages.begin(), kPackages.end(),
                                 [productId](const CoinPackage& p) { return p.productId == productId; });
    return it == kPackages.end() ? nullptr : &*it;
}

}  // namespace server
