#include "GameLog.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <regex>
#include <sstream>

namespace {

std::optional<long long> bareNumber(const std::string& line) {
    static const std::regex kNumber(R"(-?\d+)");
    if (!std::regex_match(line, kNumber)) {
        return std::nullopt;
    }
    return std::stoll(line);
}

}  // namespace

std::vector<std::string> logLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<long long> balancesAfter(const std::string& output, const std::string& marker) {
    const std::vector<std::string> lines = logLines(output);
    std::vector<long long> balances;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].find(marker) != std::string::npos) {
            if (const auto balance = bareNumber(lines[i + 1])) {
                balances.push_back(*balance);
            }
        }
    }
    return balances;
}

std::vector<SpinRecord> spinRecords(const std::string& output) {
    const std::vector<std::string> lines = logLines(output);
    std::vector<SpinRecord> spins;
    // The spin being played: counted, then its bet taken, then closed.
    std::optional<SpinRecord> open;
    bool betTaken = false;
    long long lastNumber = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const auto balance = i + 1 < lines.size() && line == "syncAccount" ? bareNumber(lines[i + 1]) : std::nullopt;
        if (line.rfind("spinCount=", 0) == 0) {
            open = SpinRecord{};
            betTaken = false;
        } else if (balance && open && !betTaken) {
            open->afterBet = *balance;
            betTaken = true;
            lastNumber = 0;
            ++i;
        } else if (balance && open) {
            // The win is the last number the play-out logged before it refreshed the account.
            open->win = lastNumber;
            open->afterSpin = *balance;
            spins.push_back(*open);
            open.reset();
            ++i;
        } else if (const auto number = bareNumber(line)) {
            lastNumber = *number;
        }
    }
    return spins;
}

std::vector<std::string> serverSpins(const std::string& serverLog) {
    static const std::regex kSpin(R"(GET /game/app/lanterna(\w+)\.spin\S* 200 ok )");
    std::vector<std::string> machines;
    for (const std::string& line : logLines(serverLog)) {
        std::smatch match;
        if (std::regex_search(line, match, kSpin)) {
            std::string key = match[1].str();
            std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
            machines.push_back(key);
        }
    }
    return machines;
}

int countLines(const std::string& output, const std::string& text) {
    const std::vector<std::string> lines = logLines(output);
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}
