// The decisions of the features, shared by live play and by the exact return calculation so
// that both follow one rule: when a reel slides, when a series starts and how long it runs,
// which reel respins.
#pragma once

#include "LineEvaluation.h"

#include <optional>

namespace server::slots {

// What a result pays: its line plus, on respins of a prize machine, the prize.
struct ResultPays {
    LineWin line;
    int prize = 0;
    int total() const { return line.pays + prize; }
};

ResultPays evaluateResult(const Machine& machine, const Stops& stops, bool isRespin);

// Slide machines: the nudged stops when a nudge pays more than the stop itself.
std::optional<Stops> chooseSlide(const Machine& machine, const SlideRule& rule, const Stops& stops,
                                 const LineWin& line);

// Series machines: how many respins the first result starts (0: none).
int seriesRespins(const Machine& machine, const SeriesRule& rule, const Stops& stops);

// Single-respin machines: the reel (0-based) that respins, or none.
std::optional<int> chooseRespinReel(const Machine& machine, const SingleRespinRule& rule,
                                    const Stops& stops, const LineWin& line);

// Holds the stops except on `reel`, which takes every position in turn: the mean of what the
// respun result pays, each position weighed by its chance.
double meanRespinPays(const Machine& machine, const Stops& stops, int reel);

}  // namespace server::slots
