#include "FeatureRules.h"

namespace server::slots {

ResultPays evaluateResult(const Machine& machine, const Stops& stops, bool isRespin)
{
    const MachineDefinition& definition = machine.definition();
    const MiddleRow row = machine.middleRow(stops);
    ResultPays pays{evaluateLine(definition, row), 0};
    if (const auto* series = std::get_if<SeriesRule>(&definition.feature);
        isRespin && series != nullptr && series->prizePays > 0 &&
        row[series->prizeReel] == series->prizeSymbol)
        pays.prize = series->prizePays;
    return pays;
}

std::optional<Stops> chooseSlide(const Machine& machine, const SlideRule& rule, const Stops& stops,
                                 const LineWin& line)
{
    const MiddleRow row = machine.middleRow(stops);
    std::array<bool, kReels> movable{};
    for (int reel = 0; reel < kReels; ++reel)
        movable[reel] = rule.shift[reel] != 0 && (!rule.blankMiddleReelsOnly || row[reel] == machine.blank());

    // Each subset of the movable reels is a candidate nudge; with blankMiddleReelsOnly only the
    // full set is, since those reels always move together.
    std::optional<Stops> best;
    // Starting from the unmoved pay with a strict comparison refuses a nudge that pays the same;
    // among equally good nudges the lowest subset number stays.
    int bestPays = line.pays;
    for (int subset = 1; subset < (1 << kReels); ++subset) {
        Stops nudged = stops;
        bool possible = true;
        bool complete = true;
        for (int reel = 0; reel < kReels; ++reel) {
            const bool moves = (subset >> reel) & 1;
            if (moves && !movable[reel]) possible = false;
            if (!moves && movable[reel]) complete = false;
            // Strip indices grow downwards, so moving a reel down lowers its stop: from 10 to 9
            // with shift 1, which brings cell 10 from the top row into the middle. Stop 0 becomes
            // -1, which middleRow accepts.
            if (moves) nudged[reel] -= rule.shift[reel];
        }
        if (!possible || (rule.blankMiddleReelsOnly && !complete)) continue;
        const int pays = evaluateLine(machine.definition(), machine.middleRow(nudged)).pays;
        if (pays > bestPays) {
            bestPays = pays;
            best = nudged;
        }
    }
    // Brings the chosen stops back into the strip. The remainder of a negative number is negative
    // in C++, hence the added length: -1 on 40 cells becomes 39.
    if (best) {
        for (int reel = 0; reel < kReels; ++reel) {
            const int length = machine.stripLength();
            (*best)[reel] = (((*best)[reel] % length) + length) % length;
        }
    }
    return best;
}

int seriesRespins(const Machine& machine, const SeriesRule& rule, const Stops& stops)
{
    const MiddleRow row = machine.middleRow(stops);
    int respins = 0;
    for (int reel = 0; reel < kReels; ++reel) {
        if (!rule.triggerReels[reel]) continue;
        for (const TriggerSymbol& trigger : rule.triggers)
            if (trigger.symbol == row[reel]) respins += trigger.respins;
    }
    return respins;
}

double meanRespinPays(const Machine& machine, const Stops& stops, int reel)
{
    Stops respun = stops;
    int64_t sum = 0;
    for (int stop = 0; stop < machine.stripLength(); ++stop) {
        respun[reel] = stop;
        sum += int64_t{machine.stopWeight(stop)} * evaluateResult(machine, respun, true).total();
    }
    return static_cast<double>(sum) / machine.stopWeightTotal();
}

std::optional<int> chooseRespinReel(const Machine& machine, const SingleRespinRule& rule,
                                    const Stops& stops, const LineWin& line)
{
    const MiddleRow row = machine.middleRow(stops);
    switch (rule.choice) {
    case RespinChoice::FixedReel:
        // The line is not consulted here, so a winning row respins too.
        if (contains(rule.trigger, row[rule.triggerReel])) return rule.reel;
        return std::nullopt;
    case RespinChoice::MatchingPair:
        if (line.pays > 0) return std::nullopt;
        for (int odd = 0; odd < kReels; ++odd) {
            const int first = row[(odd + 1) % kReels];
            const int second = row[(odd + 2) % kReels];
            // In the row 2, 2, 5 only odd = 2 passes, so the last reel respins. Two blanks are no
            // pair, and three equal symbols leave no odd reel.
            if (first == second && first != machine.blank() && row[odd] != first) return odd;
        }
        return std::nullopt;
    case RespinChoice::BestChance: {
        if (line.pays > 0) return std::nullopt;
        bool triggered = false;
        for (const int symbol : row) triggered = triggered || contains(rule.trigger, symbol);
        if (!triggered) return std::nullopt;
        std::optional<int> best;
        // Pays are never negative, so -1 lets the first candidate in even with a mean of 0. Equal
        // means keep the lower reel.
        double bestMean = -1;
        for (int reel = 0; reel < kReels; ++reel) {
            if (contains(rule.trigger, row[reel])) continue;
            const double mean = meanRespinPays(machine, stops, reel);
            if (mean > bestMean) {
                bestMean = mean;
                best = reel;
            }
        }
        return best;
    }
    }
    return std::nullopt;
}

}  // namespace server::slots
