// The exact expected return of each machine: every stop combination of the three strips is
// weighed by its chance under the stop weights, and the features' expectations are summed over their own respin stops with
// the same rules that live play follows.
#include "FeatureRules.h"
#include "Simulation.h"

#include <cmath>
#include <map>
#include <mutex>

namespace server::slots {
namespace {

struct RespinStatistics {
    double meanPays = 0;     // of one respin
    double payingChance = 0; // a respin pays anything
};

// One respin of a series: the held reels keep their stops, the others take every position.
class SeriesExpectation {
public:
    SeriesExpectation(const Machine& machine, const SeriesRule& rule) : m_machine(machine), m_rule(rule) {}

    double expectedPays(const Stops& stops, int respins)
    {
        const RespinStatistics& respin = statisticsHolding(stops);
        // Respins are alike and independent given the held reels, so the series pays the mean
        // respin times the expected number of respins (Wald).
        double expectedRespins = respins;
        if (m_rule.whileWinning) {
            expectedRespins = 0;
            for (int k = 0; k < respins; ++k) expectedRespins += std::pow(respin.payingChance, k);
        }
        return respin.meanPays * expectedRespins;
    }

private:
    const RespinStatistics& statisticsHolding(const Stops& stops)
    {
        Stops held = stops;
        for (int reel = 0; reel < kReels; ++reel)
            if (m_rule.respun[reel]) held[reel] = -1;
        const auto known = m_cache.find(held);
        if (known != m_cache.end()) return known->second;

        double sum = 0;
        double paying = 0;
        double outcomes = 0;
        Stops respun = stops;
        const int length = m_machine.stripLength();
        const int first = m_rule.respun[0] ? length : 1;
        const int second = m_rule.respun[1] ? length : 1;
        const int third = m_rule.respun[2] ? length : 1;
        for (int a = 0; a < first; ++a)
            for (int b = 0; b < second; ++b)
                for (int c = 0; c < third; ++c) {
                    if (m_rule.respun[0]) respun[0] = a;
                    if (m_rule.respun[1]) respun[1] = b;
                    if (m_rule.respun[2]) respun[2] = c;
                    double weight = 1;
                    for (int reel = 0; reel < kReels; ++reel)
                        if (m_rule.respun[reel]) weight *= m_machine.stopWeight(respun[reel]);
                    const int pays = evaluateResult(m_machine, respun, true).total();
                    sum += weight * pays;
                    paying += pays > 0 ? weight : 0;
                    outcomes += weight;
                }
        const RespinStatistics statistics{sum / outcomes, paying / outcomes};
        return m_cache.emplace(held, statistics).first->second;
    }

    const Machine& m_machine;
    const SeriesRule& m_rule;
    std::map<Stops, RespinStatistics> m_cache;
};

struct Returns {
    double base = 0;   // the first result alone, as if no feature existed
    double total = 0;  // with the features
};

Returns computeReturns(const Machine& machine)
{
    const auto& feature = machine.definition().feature;
    const auto* slide = std::get_if<SlideRule>(&feature);
    const auto* series = std::get_if<SeriesRule>(&feature);
    const auto* single = std::get_if<SingleRespinRule>(&feature);
    std::optional<SeriesExpectation> seriesExpectation;
    if (series) seriesExpectation.emplace(machine, *series);

    const int length = machine.stripLength();
    double base = 0;
    double total = 0;
    Stops stops{};
    for (stops[0] = 0; stops[0] < length; ++stops[0])
        for (stops[1] = 0; stops[1] < length; ++stops[1])
            for (stops[2] = 0; stops[2] < length; ++stops[2]) {
                const double chance =
                    machine.stopChance(stops[0]) * machine.stopChance(stops[1]) * machine.stopChance(stops[2]);
                const ResultPays first = evaluateResult(machine, stops, false);
                double pays = first.total();
                base += chance * pays;
                if (slide) {
                    if (const auto nudged = chooseSlide(machine, *slide, stops, first.line))
                        pays = evaluateResult(machine, *nudged, false).total();
                } else if (series) {
                    if (const int respins = seriesRespins(machine, *series, stops); respins > 0)
                        pays += seriesExpectation->expectedPays(stops, respins);
                } else if (single) {
                    if (const auto reel = chooseRespinReel(machine, *single, stops, first.line))
                        pays += meanRespinPays(machine, stops, *reel);
                }
                total += chance * pays;
            }
    return {base, total};
}

const Returns& returnsOf(int machineId)
{
    const Machine& machine = machineById(machineId);
    static std::mutex mutex;
    static std::map<int, Returns> computed;
    const std::lock_guard lock(mutex);
    const auto known = computed.find(machineId);
    if (known != computed.end()) return known->second;
    return computed.emplace(machineId, computeReturns(machine)).first->second;
}

}  // namespace

double designedReturn(int machineId) { return returnsOf(machineId).total; }

double designedBaseReturn(int machineId) { return returnsOf(machineId).base; }

}  // namespace server::slots
