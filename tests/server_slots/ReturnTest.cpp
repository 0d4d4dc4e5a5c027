#include "FeatureRules.h"
#include "SpinEngine.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace server::slots {
namespace {

// Enough to hold every machine within about a tenth of its design, few enough for sanitizer
// builds.
constexpr int64_t kSimulatedSpins = 150000;
// Tolerance in standard errors. For a roughly normal mean, chance alone goes beyond 4.5 of them
// less than once in 100000 runs, so a failure points to a real difference.
constexpr double kSigmas = 4.5;
constexpr uint64_t kSeed = 20261223;

TEST(Return, EveryMachineIsDesignedBetween92And96Percent)
{
    for (const MachineInfo& info : machineCatalogue()) {
        const double designed = designedReturn(info.id);
        EXPECT_GE(designed, 0.92) << info.key;
        EXPECT_LE(designed, 0.96) << info.key;
    }
}

TEST(Return, SimulatedReturnMatchesTheDesign)
{
    for (const MachineInfo& info : machineCatalogue()) {
        const SimulationReport report = simulate(info.id, kSimulatedSpins, kSeed);
        const double designed = designedReturn(info.id);
        EXPECT_EQ(report.spins, kSimulatedSpins);
        ASSERT_GT(report.standardError, 0) << info.key;
        EXPECT_NEAR(report.returnToPlayer, designed, kSigmas * report.standardError) << info.key;
        // The band must stay narrow enough to catch a return that drifted from its design.
        EXPECT_LT(kSigmas * report.standardError, 0.15 * designed) << info.key;
        EXPECT_EQ(report.featureRate > 0, info.feature != Feature::None) << info.key;
    }
}

// A player should see a win on about every third spin and a big win now and then, on every
// machine. The seed is fixed, so the figures are too; the bounds leave the standard error aside
// (about 0.1% for the hit rate and 0.02% for the big wins at this count).
TEST(Return, EveryMachineWinsOftenAndBigNowAndThen)
{
    for (const MachineInfo& info : machineCatalogue()) {
        const SimulationReport report = simulate(info.id, kSimulatedSpins, kSeed);
        EXPECT_GE(report.hitRate, 0.25) << info.key;
        EXPECT_LE(report.hitRate, 0.40) << info.key;
        EXPECT_GE(report.bigWinRate, 1.0 / 300) << info.key;
    }
}

TEST(Return, StopWeightsDecideHowOftenTheMiddleRowShowsASymbol)
{
    for (const MachineInfo& info : machineCatalogue()) {
        const Machine& machine = machineById(info.id);
        const StopWeights weights = machine.definition().stopWeights;
        SeededRandom random(kSeed);
        constexpr int kDraws = 60000;
        int symbols = 0;
        std::vector<int> drawn(machine.stripLength());
        for (int draw = 0; draw < kDraws; ++draw) {
            const int stop = machine.drawStop(random);
            ASSERT_GE(stop, 0) << info.key;
            ASSERT_LT(stop, machine.stripLength()) << info.key;
            ++drawn[stop];
            symbols += machine.middleRow({stop, stop, stop})[0] != machine.blank();
        }
        const double expected = static_cast<double>(weights.symbol) / (weights.symbol + weights.blank);
        EXPECT_NEAR(static_cast<double>(symbols) / kDraws, expected, 0.01) << info.key;
        // Every stop can come up, blank in the middle or not.
        for (int stop = 0; stop < machine.stripLength(); ++stop) EXPECT_GT(drawn[stop], 0) << info.key << " " << stop;
    }
}

// The largest win of a spin at the highest bet must fit the client's 32-bit "win" members.
TEST(Return, LargestWinAtTheHighestBetFitsThirtyTwoBits)
{
    for (const MachineInfo& info : machineCatalogue()) {
        const Machine& machine = machineById(info.id);
        int largest = 0;
        Stops stops{};
        for (stops[0] = 0; stops[0] < machine.stripLength(); ++stops[0])
            for (stops[1] = 0; stops[1] < machine.stripLength(); ++stops[1])
                for (stops[2] = 0; stops[2] < machine.stripLength(); ++stops[2])
                    largest = std::max(largest, evaluateResult(machine, stops, true).total());
        // An upper bound on the results of one spin, with the largest win charged for all of them.
        // A series may be triggered on several reels at once: with 3 respins per trigger on three
        // reels it is 1 + 3 * 3 = 10 results.
        int results = 2;
        if (const auto* series = std::get_if<SeriesRule>(&machine.definition().feature)) {
            int respins = 0;
            for (const TriggerSymbol& trigger : series->triggers) respins = std::max(respins, trigger.respins);
            results = 1 + respins * kReels;
        }
        // The cast comes first so that the product is worked out in 64 bits and cannot wrap before
        // it is compared.
        EXPECT_LT(static_cast<int64_t>(largest) * results * kMaxBet, int64_t{INT32_MAX}) << info.key;
    }
}

TEST(SimulateCommand, PrintsTheFiguresOfOneMachine)
{
    char machine[] = "swheel";
    char spins[] = "2000";
    char* argv[] = {machine, spins};
    ::testing::internal::CaptureStdout();
    const int status = runSimulateCommand(2, argv);
    std::fflush(stdout);
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_NE(output.find("109 swheel"), std::string::npos) << output;
    EXPECT_NE(output.find("designed"), std::string::npos) << output;
    EXPECT_NE(output.find("2000 spins"), std::string::npos) << output;
}

TEST(SimulateCommand, RefusesBadArguments)
{
    char unknown[] = "106";
    char known[] = "classic";
    char zero[] = "0";
    char text[] = "many";
    char spins[] = "10";
    struct Case {
        std::vector<char*> argv;
    };
    // In order: no arguments, no spin count, an unknown machine, a count of zero, a count that is
    // no number, and one argument too many.
    const Case cases[] = {{{}}, {{known}}, {{unknown, spins}}, {{known, zero}}, {{known, text}}, {{known, spins, text}}};
    for (const Case& test : cases) {
        ::testing::internal::CaptureStderr();
        // The cases are const, so a copy supplies the writable array of pointers that the command
        // takes.
        std::vector<char*> argv = test.argv;
        EXPECT_EQ(runSimulateCommand(static_cast<int>(argv.size()), argv.data()), 2);
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("usage"), std::string::npos);
    }
}

}  // namespace
}  // namespace server::slots
