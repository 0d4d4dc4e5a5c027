#include "game/Accounts.h"

#include <charconv>

#include "core/Crypto.h"

namespace server {
namespace {

// The column order is a contract with loadAccount, which reads by position: a column put in the
// middle shifts every index after it.
constexpr const char* kSelectAccount =
    "SELECT id, name, avatar, device_type, credits, gems, tickets, level, experience, total_spins, bonus_due_at, "
    "daily_streak, daily_collected_day, daily_offer_day, daily_offer FROM accounts WHERE id = ?";

}  // namespace

std::optional<Account> loadAccount(Connection& connection, int64_t id) {
    auto query = connection.prepare(kSelectAccount);
    query->bindAll(id);
    if (!query->step()) {
        return std::nullopt;
    }
    Account account;
    account.id = query->integer(0);
    account.name = query->text(1);
    account.avatar = query->text(2);
    account.deviceType = query->integer(3);
    account.credits = query->integer(4);
    account.gems = query->integer(5);
    account.tickets = query->integer(6);
    account.level = static_cast<int>(query->integer(7));
    account.experience = query->integer(8);
    account.totalSpins = query->integer(9);
    account.bonusDueAt = query->integer(10);
    account.dailyStreak = query->integer(11);
    account.dailyCollectedDay = query->integer(12);
    account.dailyOfferDay = query->integer(13);
    account.dailyOffer = query->text(14);
    return account;
}

Account loadReferencedAccount(Connection& connection, int64_t id) {
    std::optional<Account> account = loadAccount(connection, id);
    if (!account) {
        throw StorageError("damaged data: account " + std::to_string(id) + " is missing");
    }
    // Moves the strings out of the optional, which is about to end, instead of copying them.
    return std::move(*account);
}

std::optional<int64_t> findAccountByDevice(Connection& connection, std::string_view deviceId) {
    auto query = connection.prepare("SELECT id FROM accounts WHERE device_id = ?");
    query->bindAll(deviceId);
    return query->step() ? std::optional<int64_t>(query->integer(0)) : std::nullopt;
}

std::optional<int64_t> findAccountByFacebookKey(Connection& connection, std::string_view facebookKey) {
    auto query = connection.prepare("SELECT id FROM accounts WHERE facebook_key = ?");
    query->bindAll(facebookKey);
    return query->step() ? std::optional<int64_t>(query->integer(0)) : std::nullopt;
}

int64_t createAccount(Connection& connection, const NewAccount& account) {
    int64_t id = 0;
    {
        // NULLIF stores an empty device id or Facebook key as NULL, so a look-up by an empty key
        // finds no account. The token hash starts empty, which isSameDigest refuses, so no token
        // fits until issueToken has run.
        auto insert = connection.prepare(
            "INSERT INTO accounts(device_id, facebook_key, token_hash, name, device_type, is_bot, credits, gems, "
            "bonus_due_at, created_at) VALUES(NULLIF(?, ''), NULLIF(?, ''), '', '', ?, ?, ?, ?, ?, ?) RETURNING id");
        insert->bindAll(account.deviceId, account.facebookKey, account.deviceType, account.isBot ? 1 : 0,
                        account.credits, account.gems, account.bonusDueAt, account.now);
        insert->stepRow();
        id = insert->integer(0);
    }
    auto name = connection.prepare("UPDATE accounts SET name = ? WHERE id = ?");
    // A generated name needs the id, which is known only after the insert: prefix "Guest " and id
    // 42 give "Guest 42".
    name->bindAll(account.name.empty() ? account.namePrefix + std::to_string(id) : account.name, id);
    name->run();
    return id;
}

std::vector<int64_t> botAccounts(Connection& connection) {
    auto query = connection.prepare("SELECT id FROM accounts WHERE is_bot = 1 ORDER BY id");
    std::vector<int64_t> ids;
    while (query->step()) {
        ids.push_back(query->integer(0));
    }
    return ids;
}

// Overwrites the previous hash, so a token from an earlier log-in stops matching as soon as a new
// one is stored.
std::string issueToken(Connection& connection, int64_t id) {
    std::string token = randomHex(16);
    auto update = connection.prepare("UPDATE accounts SET token_hash = ? WHERE id = ?");
    update->bindAll(tokenDigest(token), id);
    update->run();
    return token;
}

bool isTokenValid(Connection& connection, int64_t id, std::string_view token) {
    auto query = connection.prepare("SELECT token_hash FROM accounts WHERE id = ?");
    query->bindAll(id);
    if (!query->step()) {
        return false;
    }
    return isSameDigest(query->text(0), tokenDigest(token));
}

std::string tokenDigest(std::string_view token) { return sha256Hex(token); }

bool isSameDigest(std::string_view storedDigest, std::string_view digest) {
    // An account that was never given a token has an empty stored digest, which must match
    // nothing, not even another empty text.
    return !storedDigest.empty() && equalsConstantTime(storedDigest, digest);
}

bool lockAccount(Connection& connection, int64_t id) {
    auto query = connection.prepare("SELECT id FROM accounts WHERE id = ? FOR UPDATE");
    query->bindAll(id);
    return query->step();
}

// Writes an absolute balance, so the caller must have read the old one under the row lock;
// otherwise a change made in between is overwritten.
void setCredits(Connection& connection, int64_t id, int64_t credits) {
    auto update = connection.prepare("UPDATE accounts SET credits = ? WHERE id = ?");
    update->bindAll(credits, id);
    update->run();
}

std::optional<int64_t> parsePlayerId(std::string_view text) {
    int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // from_chars stops at the first character that is no digit and accepts a minus sign, hence the
    // checks on the end and the sign: "12a", "-5" and a number too large for 64 bits are refused.
    // Refusing a leading zero as well leaves each id one spelling, so "007" does not name account
    // 7.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || id <= 0 || text[0] == '0') {
        return std::nullopt;
    }
    return id;
}

Json::Value participantInfo(const Account& account) {
    Json::Value info(Json::objectValue);
    info["playerId"] = Json::Int64(account.id);
    info["name"] = account.name;
    info["avatar"] = account.avatar;
    info["device"] = Json::Int64(account.deviceType);
    info["level"] = account.level;
    info["credit"] = Json::Int64(account.credits);
    info["credits"] = Json::Int64(account.credits);
    return info;
}

}  // namespace server
