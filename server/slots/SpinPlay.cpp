#include "SpinPlay.h"

namespace server::slots {
namespace {

Stops drawStops(const Machine& machine, Random& random)
{
    Stops stops{};
    for (int& stop : stops) stop = machine.drawStop(random);
    return stops;
}

// A slide draws no random number: the nudged stops follow from the first ones. The first result
// stays in the list for display but is marked unpaid, so only the second counts.
void playSlide(const Machine& machine, const SlideRule& rule, PlayedSpin& spin)
{
    PlayedResult& first = spin.results.front();
    const std::optional<Stops> nudged = chooseSlide(machine, rule, first.stops, first.pays.line);
    if (!nudged) return;
    // Must come before push_back, which may reallocate the vector and leave the reference
    // dangling.
    first.paid = false;
    spin.results.push_back({*nudged, evaluateResult(machine, *nudged, false), true});
}

void playSeries(const Machine& machine, const SeriesRule& rule, Random& random, PlayedSpin& spin)
{
    const int respins = seriesRespins(machine, rule, spin.results.front().stops);
    for (int respin = 0; respin < respins; ++respin) {
        Stops stops = spin.results.back().stops;
        for (int reel = 0; reel < kReels; ++reel)
            if (rule.respun[reel]) stops[reel] = machine.drawStop(random);
        const ResultPays pays = evaluateResult(machine, stops, true);
        spin.results.push_back({stops, pays, true});
        if (rule.whileWinning && pays.total() == 0) break;
    }
}

void playSingleRespin(const Machine& machine, const SingleRespinRule& rule, Random& random, PlayedSpin& spin)
{
    const PlayedResult& first = spin.results.front();
    spin.respinReel = chooseRespinReel(machine, rule, first.stops, first.pays.line);
    if (!spin.respinReel) return;
    Stops stops = first.stops;
    stops[*spin.respinReel] = machine.drawStop(random);
    spin.results.push_back({stops, evaluateResult(machine, stops, true), true});
}

}  // namespace

int PlayedSpin::totalPays() const
{
    int total = 0;
    for (const PlayedResult& result : results)
        if (result.paid) total += result.pays.total();
    return total;
}

PlayedSpin playSpin(const Machine& machine, Random& random)
{
    PlayedSpin spin;
    const Stops stops = drawStops(machine, random);
    spin.results.push_back({stops, evaluateResult(machine, stops, false), true});
    const auto& feature = machine.definition().feature;
    // The feature variant holds one alternative at a time, so at most one of these three runs;
    // otherwise the spin ends with its first result.
    if (const auto* slide = std::get_if<SlideRule>(&feature)) playSlide(machine, *slide, spin);
    if (const auto* series = std::get_if<SeriesRule>(&feature)) playSeries(machine, *series, random, spin);
    if (const auto* single = std::get_if<SingleRespinRule>(&feature)) playSingleRespin(machine, *single, random, spin);
    return spin;
}

}  // namespace server::slots
