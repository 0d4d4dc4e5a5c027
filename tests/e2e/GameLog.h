// What the game's output tells of play: the balance it shows after every account refresh and
// each spin's machine, win and balances, read from the lines the game logs as it plays.
#pragma once

#include <string>
#include <vector>

struct SpinRecord {
    // The balance once the bet was taken, before the answer.
    long long afterBet = 0;
    long long win = 0;
    // The balance the answer left.
    long long afterSpin = 0;
};

std::vector<std::string> logLines(const std::string& output);

// The lines of the game itself: without what only a recording run or a replay says about itself
// (the script, the recorder, the replay, screenshots, the kind of run, the window and the sound
// device; a replay plays no sound).
std::vector<std::string> gameLines(const std::string& output);

// The balance the top bar logs right after each line that holds `marker` (the machine's
// "syncAccount", a purchase's thanks), in order.
std::vector<long long> balancesAfter(const std::string& output, const std::string& marker);

// Every spin, from its count ("spinCount=") to the "syncAccount" that closes its play-out;
// a spin without an answer has no closing line and is not listed.
std::vector<SpinRecord> spinRecords(const std::string& output);

// The machine keys of the spins the server answered, from its request lines, in order.
std::vector<std::string> serverSpins(const std::string& serverLog);

// How many lines hold `text`.
int countLines(const std::string& output, const std::string& text);
