// Spin decisions of the eighteen machines: one call turns a bet into the reel part of a spin
// answer. No storage, no accounts, no HTTP: the caller charges the bet, credits totalWin and adds
// "account", "bet" and the level members to the answer.
//
// Every spin stops each reel at a uniformly random position of its strip (symbols and blanks
// alternate); the middle row is the one pay line. A win is a multiple of the bet, which is the
// bet per line (one line, so also the total bet).
//
// Usage:
//     if (!isKnownMachine(id) || !isValidBet(bet)) -> refuse, change nothing
//     SpinOutcome outcome = spin(id, bet, random);
//     Json::Value result;                // the answer's "result" object
//     writeSpinResult(outcome, result);  // "data", "win_type", "total_win_type", "win_free", ...
//     result["account"] = ...; result["bet"] = bet;
//     balance += outcome.totalWin - bet;
//
// Thread safety: spin() and the catalogue only read constant data; each thread needs its own
// Random.
#pragma once

#include "MachineCatalogue.h"
#include "Random.h"
#include "Simulation.h"
#include "SpinTiers.h"

#include <json/value.h>

#include <cstdint>

namespace server::slots {

// Highest bet a spin accepts: the largest win of any machine times this bet still fits the
// 32-bit "win" members the client reads.
inline constexpr int64_t kMaxBet = 100000;

bool isKnownMachine(int machineId);
// 1 ... kMaxBet. Whether the player may use the bet (their bet list, level) is the caller's rule.
bool isValidBet(int64_t bet);

struct SpinOutcome {
    // "result"."data": one spin object per result, in play order. Each holds
    //   "matrix"        [[top, middle, bottom] per reel], symbol ids
    //   "combinations"  [] or one line: {"win", "element", "lineIndex": 0,
    //                   "winLine": [1, 1, 1] (the middle row), "lineChoose": [0/1 per reel]}
    //   "win"           what this result's line pays
    //   "extraTotalWin" 0
    //   "total_win"     everything paid so far, this result included
    // and, by machine:
    //   Bomb            "respin_win" on every result: the bombs' prize of a respin (0 on the first)
    //   SSeven          second result: "holdColumn" [1/0 per reel], "respinColumn" (1-based reel)
    //   Flash           second result: "respinColumn" (1-based reel)
    // Slide machines: the first result is the position before the nudge and pays nothing; the
    // second pays. Respin machines: every result pays what it shows.
    Json::Value results{Json::arrayValue};
    // "result"."win_type": tiers of the total win, each key's value the total win (SpinTiers.h).
    Json::Value winType{Json::objectValue};
    // "result"."total_win_type": only the big tiers of the total win.
    Json::Value totalWinType{Json::objectValue};
    int64_t totalWin = 0;          // the last result's "total_win"
    bool featureTriggered = false; // more than one result
};

// Precondition: isKnownMachine(machineId) and isValidBet(bet); otherwise throws
// std::invalid_argument.
SpinOutcome spin(int machineId, int64_t bet, Random& random);

// Writes "data", "win_type", "total_win_type", "win_free" (false) and "win_more_free" (false)
// into the answer's "result" object, leaving its other members alone. Moved from, since the
// results are a tree of their own.
void writeSpinResult(SpinOutcome outcome, Json::Value& result);

}  // namespace server::slots
