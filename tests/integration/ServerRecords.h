// What the server stored, read straight from its database file: the ground truth the client's
// decoded state is held to.
#pragma once

#include <cstdint>
#include <string>

struct AccountRecord {
    int64_t credits = 0;
    int64_t gems = 0;
    int64_t tickets = 0;
    int level = 0;
    int64_t experience = 0;
    int64_t totalSpins = 0;
    std::string name;
};

class ServerRecords {
public:
    explicit ServerRecords(std::string databasePath) : m_path(std::move(databasePath)) {}

    // Throws when the server has no such account.
    AccountRecord account(int64_t playerId) const;
    // The single integer that `sql` selects (the tests build it from numbers only).
    int64_t integer(const std::string& sql) const;

private:
    std::string m_path;
};
