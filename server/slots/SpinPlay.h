// One spin played out in multiples of the bet: the results in play order with their stops and
// pays. The JSON answer and the simulation are both made from it.
#pragma once

#include "FeatureRules.h"
#include "Random.h"

#include <vector>

namespace server::slots {

struct PlayedResult {
    Stops stops{};
    ResultPays pays;
    bool paid = true;  // false for the position a slide leaves, which pays nothing
};

struct PlayedSpin {
    std::vector<PlayedResult> results;
    std::optional<int> respinReel;   // single-respin machines, when they respun
    int totalPays() const;
};

PlayedSpin playSpin(const Machine& machine, Random& random);

}  // namespace server::slots
