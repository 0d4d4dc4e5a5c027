// Account rows: creation, look-up, log-in tokens and the public face of a player.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/Database.h"

namespace server {

struct Account {
    int64_t id = 0;
    std::string name;
    std::string avatar;
    int64_t deviceType = 1;
    int64_t credits = 0;
    int64_t gems = 0;
    int64_t tickets = 0;
    int level = 1;
    int64_t experience = 0;
    int64_t totalSpins = 0;
    int64_t bonusDueAt = 0;  // server milliseconds
    int64_t dailyStreak = 0;
    int64_t dailyCollectedDay = -1;
    int64_t dailyOfferDay = -1;
    std::string dailyOffer;
};

struct NewAccount {
    std::string deviceId;     // empty for Facebook accounts
    std::string facebookKey;  // empty for guests
    std::string name;         // empty: namePrefix followed by the id
    std::string namePrefix;
    int64_t deviceType = 1;
    int64_t credits = 0;
    int64_t gems = 0;
    int64_t bonusDueAt = 0;
    int64_t now = 0;
    bool isBot = false;
};

std::optional<Account> loadAccount(Connection& connection, int64_t id);
// For an id taken from another row: a missing account is damage and throws StorageError.
Account loadReferencedAccount(Connection& connection, int64_t id);
std::optional<int64_t> findAccountByDevice(Connection& connection, std::string_view deviceId);
std::optional<int64_t> findAccountByFacebookKey(Connection& connection, std::string_view facebookKey);

// Returns the new id. Call inside a write transaction.
int64_t createAccount(Connection& connection, const NewAccount& account);

// Bot accounts, oldest first.
std::vector<int64_t> botAccounts(Connection& connection);

// Gives the account a fresh random log-in token and returns it; only its hash is stored.
std::string issueToken(Connection& connection, int64_t id);

// False for an unknown account or a token that is not its current one.
bool isTokenValid(Connection& connection, int64_t id, std::string_view token);
// The stored form of a token; computed before a write so the writer only compares.
std::string tokenDigest(std::string_view token);
bool isSameDigest(std::string_view storedDigest, std::string_view digest);

// What a spin needs of the account and its standing in the tour it counts in.
struct SpinFigures {
    std::string tokenHash;
    int64_t credits = 0;
    int level = 1;
    int64_t experience = 0;
    std::optional<int64_t> tourWin;  // nothing without an entry in the tour
};

// Locks the account's row until the write ends, so concurrent writes of it wait; false for an
// unknown account.
bool lockAccount(Connection& connection, int64_t id);

void setCredits(Connection& connection, int64_t id, int64_t credits);

// A player id sent as text: only plain positive decimal numbers name an account.
std::optional<int64_t> parsePlayerId(std::string_view text);

// "player_info" as other players see it.
Json::Value participantInfo(const Account& account);

}  // namespace server
