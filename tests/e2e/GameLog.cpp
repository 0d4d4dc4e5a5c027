#include "GameLog.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <sstream>

namespace {

// Accepts a line made only of digits after an optional minus. An empty line and a lone "-" are
// refused, and the limit of 18 digits keeps stoll from overflowing.
std::optional<long long> bareNumber(const std::string& line) {
    const std::size_t digits = line.rfind('-', 0) == 0 ? 1 : 0;
    if (line.size() == digits || line.size() > digits + 18 ||
        !std::all_of(line.begin() + static_cast<std::ptrdiff_t>(digits), line.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; })) {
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

std::vector<std::string> gameLines(const std::string& output) {
    static const char* const kNotTheGame[] = {"script", "record:", "replay:", "shot ", "lanterna:",
                                              "window:", "Window:", "ALSA lib", "Audio:"};
    std::vector<std::string> lines;
    for (const std::string& line : logLines(output)) {
        if (std::none_of(std::begin(kNotTheGame), std::end(kNotTheGame),
                         [&line](const char* prefix) { return line.starts_with(prefix); })) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<long long> balancesAfter(const std::string& output, const std::string& marker) {
    const std::vector<std::string> lines = logLines(output);
    std::vector<long long> balances;
    // Written as i + 1 < size so that an empty log does not wrap below zero. A marker whose next
    // line is not a number adds nothing.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].find(marker) != std::string::npos) {
            if (const auto balance = bareNumber(lines[i + 1])) {
                balances.push_back(*balance);
            }
        }
    }
    return balances;
}

// The lines "spinCount=1", "syncAccount", "990", "20", "syncAccount", "1010" give afterBet 990,
// win 20 and afterSpin 1010.
std::vector<SpinRecord> spinRecords(const std::string& output) {
    const std::vector<std::string> lines = logLines(output);
    std::vector<SpinRecord> spins;
    // The spin being played: counted, then its bet taken, then closed.
    std::optional<SpinRecord> open;
    bool betTaken = false;
    long long lastNumber = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        std::optional<long long> balance;
        if (line == "syncAccount" && i + 1 < lines.size()) {
            balance = bareNumber(lines[i + 1]);
        }
        if (line.rfind("spinCount=", 0) == 0) {
            // A new count replaces a spin that is still open, which drops one that never got its
            // closing line.
            open = SpinRecord{};
            betTaken = false;
        } else if (balance && open && !betTaken) {
            open->afterBet = *balance;
            betTaken = true;
            // Numbers logged before the bet was taken must not count as a win; a play-out that
            // logs none leaves the win at 0.
            lastNumber = 0;
            // Skips the balance line just used, which would otherwise be read as a win on the next
            // round.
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

// Takes the text between the fixed prefix and ".spin" as the machine, in lower case. A line that
// starts "GET /game/app/lanternaClassic.spin?x=1 200 ok " gives "classic"; the search for the
// blank passes over a query string.
std::vector<std::string> serverSpins(const std::string& serverLog) {
    static const std::string kSpin = "GET /game/app/lanterna";
    static const std::string kAnswered = " 200 ok ";
    std::vector<std::string> machines;
    for (const std::string& line : logLines(serverLog)) {
        const std::size_t dot = line.rfind(kSpin, 0) == 0 ? line.find(".spin", kSpin.size()) : std::string::npos;
        // Carries npos on when the line is no spin request, so one test below covers both
        // failures.
        const std::size_t end = dot == std::string::npos ? dot : line.find(' ', dot);
        if (end == std::string::npos || line.compare(end, kAnswered.size(), kAnswered) != 0) {
            continue;
        }
        std::string key = line.substr(kSpin.size(), dot - kSpin.size());
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
        machines.push_back(key);
    }
    return machines;
}

// Counts lines, not occurrences: a line that holds the text twice counts once.
int countLines(const std::string& output, const std::string& text) {
    const std::vector<std::string> lines = logLines(output);
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}
