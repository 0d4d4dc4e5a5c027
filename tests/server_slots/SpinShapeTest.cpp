// The answers as the client plays them: matrices that the strips can show, combinations over
// the cells that win, running totals, tiers, and the shapes of slides and respins.
#include "Machine.h"
#include "SpinEngine.h"

#include <gtest/gtest.h>

namespace server::slots {
namespace {

// Wins are whole multiples of the bet, so dividing a win by this value gives the exact multiple
// that the tier checks use.
constexpr int64_t kBet = 10;
constexpr int kSpinsPerMachine = 3000;

// How the client draws a slide: Cherry slides reel 1 down and reel 2 up when their middle symbol
// changes; HighFive slides down every reel that stopped on a blank middle.
struct ClientSlide {
    std::array<int, kReels> shift;  // +1 down, -1 up, 0 never slides
    // When set, a reel may slide only from a blank middle, and a slide must leave no middle blank
    // on the reels that had one.
    bool blankMiddleOnly;
};

// Any id other than 105 gets the HighFive rule, so a further slide machine with another movement
// needs its own case here.
ClientSlide clientSlideOf(int machineId)
{
    return machineId == 105 ? ClientSlide{{1, -1, 0}, false} : ClientSlide{{1, 1, 1}, true};
}

// Reels the client spins again in a series, and the middle symbols it marks as the cause.
struct ClientSeries {
    std::array<bool, kReels> respun;
    std::array<SymbolSet, kReels> marked;  // a series starts only with one of these in the middle
};

// These values are written out by hand instead of being read from SeriesRule, so checkSeries
// compares the server's rule with a separate statement of what the client does. An id that is not
// listed gets the Chip values.
ClientSeries clientSeriesOf(int machineId)
{
    // An empty set: the middle symbol of such a reel never counts as the cause of a series.
    const SymbolSet none = 0;
    switch (machineId) {
    case 109: return {{true, false, true}, {none, symbolSet({6, 7, 8}), none}};
    case 112: return {{true, false, true}, {none, symbolSet({6}), none}};
    case 115: return {{true, true, true}, {none, symbolSet({5}), none}};
    case 116: return {{true, false, true}, {none, symbolSet({4}), none}};
    default: return {{true, true, true}, {symbolSet({5}), symbolSet({5}), symbolSet({5})}};  // Chip
    }
}

// The matrix is indexed by reel first and row second, with row 0 at the top, so one inner array is
// a whole column.
Column columnOf(const Json::Value& result, int reel)
{
    Column column{};
    for (int row = 0; row < kRows; ++row) column[row] = result["matrix"][reel][row].asInt();
    return column;
}

int middleOf(const Json::Value& result, int reel) { return result["matrix"][reel][kMiddleRow].asInt(); }

// Compares all rows at once, because three symbols that each occur on the strip may still never
// stand together in this order.
bool stripCanShow(const Machine& machine, int reel, const Column& column)
{
    for (int stop = 0; stop < machine.stripLength(); ++stop)
        if (machine.column(reel, stop) == column) return true;
    return false;
}

bool isWild(const MachineDefinition& definition, int symbol)
{
    for (const Wild& wild : definition.wilds)
        if (wild.symbol == symbol) return true;
    return false;
}

// A rule of the table with the combination's element takes part on exactly the chosen reels,
// and each chosen cell holds one of its symbols or a wild.
bool someRuleCovers(const MachineDefinition& definition, const Json::Value& line, const Json::Value& result)
{
    for (const PayRule& rule : definition.payRules) {
        // Several rules may share an element, so a rule that fails only sends the search on to the
        // next one.
        if (rule.element != line["element"].asInt()) continue;
        bool covers = true;
        for (int reel = 0; reel < kReels; ++reel) {
            const bool chosen = line["lineChoose"][reel].asInt() == 1;
            const int symbol = middleOf(result, reel);
            // An empty symbol set in the rule means that the reel takes no part, and the line must
            // then leave it unchosen. A rule for two reels therefore does not cover a line that
            // chooses three.
            if (chosen != (rule.reels[reel] != 0)) covers = false;
            if (chosen && !contains(rule.reels[reel], symbol) && !isWild(definition, symbol)) covers = false;
        }
        if (covers) return true;
    }
    return false;
}

// Shapes every machine's answer has.
void checkCommonShape(const Machine& machine, const SpinOutcome& outcome)
{
    // A failed ASSERT leaves only this function. The calling test goes on to its feature checks
    // and then ends its spin loop through failureCount.
    ASSERT_TRUE(outcome.results.isArray());
    ASSERT_GE(outcome.results.size(), 1u);
    // Running total over the results. With line wins of 50, 0 and 30 and no extra wins, the
    // total_win members must read 50, 50 and 80.
    int64_t paid = 0;
    for (const Json::Value& result : outcome.results) {
        ASSERT_EQ(result["matrix"].size(), static_cast<unsigned>(kReels));
        for (int reel = 0; reel < kReels; ++reel) {
            ASSERT_EQ(result["matrix"][reel].size(), static_cast<unsigned>(kRows));
            EXPECT_TRUE(stripCanShow(machine, reel, columnOf(result, reel))) << "reel " << reel;
        }
        const Json::Value& combinations = result["combinations"];
        ASSERT_TRUE(combinations.isArray());
        ASSERT_LE(combinations.size(), 1u);
        const int64_t win = result["win"].asInt64();
        if (combinations.empty()) {
            EXPECT_EQ(win, 0);
        } else {
            const Json::Value& line = combinations[0];
            EXPECT_EQ(line["win"].asInt64(), win);
            // A combination pays at least the bet, so an entry with a zero win is an error; a
            // losing result has an empty list instead.
            EXPECT_GE(win, kBet);
            EXPECT_EQ(win % kBet, 0);
            EXPECT_EQ(line["lineIndex"].asInt(), 0);
            int chosen = 0;
            for (int reel = 0; reel < kReels; ++reel) {
                EXPECT_EQ(line["winLine"][reel].asInt(), kMiddleRow);
                // The line position is checked on unchosen reels too, but their symbols are free
                // and may be blank.
                if (line["lineChoose"][reel].asInt() != 1) continue;
                ++chosen;
                const int symbol = result["matrix"][reel][line["winLine"][reel].asInt()].asInt();
                EXPECT_NE(symbol, machine.blank()) << "a chosen cell holds the blank, reel " << reel;
            }
            EXPECT_GE(chosen, 1);
            EXPECT_TRUE(someRuleCovers(machine.definition(), line, result)) << line.toStyledString();
        }
        // A member that is absent reads as null, which converts to 0, so machines without respin
        // or extra wins pass through the same sum.
        paid += win + result["respin_win"].asInt64() + result["extraTotalWin"].asInt64();
        EXPECT_EQ(result["total_win"].asInt64(), paid);
    }
    EXPECT_EQ(outcome.totalWin, paid);
    EXPECT_EQ(outcome.featureTriggered, outcome.results.size() > 1);

    const int64_t multiple = outcome.totalWin / kBet;
    // Counts the big tiers reached, which add up instead of replacing each other. At a bet of 10,
    // a win of 499 gives the multiple 49 and one tier, while 500 gives 50 and two.
    const int bigTiers = multiple >= 100 ? 3 : multiple >= 50 ? 2 : multiple >= 20 ? 1 : 0;
    EXPECT_EQ(static_cast<int>(outcome.totalWinType.size()), bigTiers);
    if (outcome.totalWin == 0) EXPECT_TRUE(outcome.winType.empty());
    else if (bigTiers == 0) EXPECT_EQ(outcome.winType.size(), 1u);
    else EXPECT_EQ(outcome.winType, outcome.totalWinType);
    // The members are not shares of the win: each one present carries the full total.
    for (const std::string& key : outcome.winType.getMemberNames()) EXPECT_EQ(outcome.winType[key].asInt64(), outcome.totalWin);
}

void checkSlide(const Machine& machine, const Json::Value& results)
{
    const ClientSlide client = clientSlideOf(machine.id());
    ASSERT_LE(results.size(), 2u);
    // A single result means that nothing slid, and the common checks have already covered it.
    if (results.size() < 2) return;
    const Json::Value& before = results[0];
    const Json::Value& after = results[1];
    // A slide has to turn a losing line into a winning one, so the first result pays nothing and
    // the second must pay.
    EXPECT_EQ(before["win"].asInt64(), 0);
    EXPECT_TRUE(before["combinations"].empty());
    EXPECT_GT(after["win"].asInt64(), 0);
    bool anyMoved = false;
    for (int reel = 0; reel < kReels; ++reel) {
        const Column from = columnOf(before, reel);
        const Column to = columnOf(after, reel);
        // The client slides a reel exactly when its middle symbol changes.
        const bool moved = from[kMiddleRow] != to[kMiddleRow];
        anyMoved = anyMoved || moved;
        // The client would not move a reel whose middle symbol stays the same, so its other rows
        // must not change either, or the picture would jump.
        if (!moved) {
            EXPECT_EQ(from, to) << "reel " << reel;
            continue;
        }
        ASSERT_NE(client.shift[reel], 0) << "reel " << reel << " cannot slide";
        // With A, B, C from the top, sliding down must give X, A, B and sliding up B, C, X. Only
        // the entering X is unchecked here; the strip check in checkCommonShape covers it.
        if (client.shift[reel] > 0) {  // down: the wheel shows [m0 bottom, m1 bottom, m1 middle, m1 top]
            EXPECT_EQ(to[2], from[1]);
            EXPECT_EQ(to[1], from[0]);
        } else {  // up: the wheel shows [m1 bottom, m1 middle, m1 top, m0 top]
            EXPECT_EQ(to[0], from[1]);
            EXPECT_EQ(to[1], from[2]);
        }
        if (client.blankMiddleOnly) {
            EXPECT_EQ(from[kMiddleRow], machine.blank());
        }
    }
    EXPECT_TRUE(anyMoved);
    // Looks at the reels from the other side: the loop above proves that only blank middles moved,
    // this one that none of them was left standing.
    if (client.blankMiddleOnly) {
        for (int reel = 0; reel < kReels; ++reel)
            if (middleOf(before, reel) == machine.blank()) {
                EXPECT_NE(middleOf(after, reel), machine.blank()) << "reel " << reel;
            }
    }
}

// Adds up the respins over the trigger reels, looking only at middle symbols. Two trigger reels
// that each show a symbol worth 3 respins give 6.
int triggeredRespins(const SeriesRule& rule, const Json::Value& first)
{
    int respins = 0;
    for (int reel = 0; reel < kReels; ++reel)
        for (const TriggerSymbol& trigger : rule.triggers)
            if (rule.triggerReels[reel] && middleOf(first, reel) == trigger.symbol) respins += trigger.respins;
    return respins;
}

void checkSeries(int machineId, const SeriesRule& rule, const Json::Value& results)
{
    const ClientSeries client = clientSeriesOf(machineId);
    const int respins = triggeredRespins(rule, results[0]);
    // The first result is the spin itself, so the respins played are one fewer than the results.
    const int played = static_cast<int>(results.size()) - 1;
    bool marked = false;
    for (int reel = 0; reel < kReels; ++reel) marked = marked || contains(client.marked[reel], middleOf(results[0], reel));
    // Works in both directions: a marked symbol without a series fails, and so does a series for
    // which the client could mark no cause.
    EXPECT_EQ(played > 0, marked);
    if (rule.whileWinning) {
        EXPECT_LE(played, respins);
        EXPECT_EQ(played == 0, respins == 0);
        // The last respin is left out because it is allowed to lose. Totals of 100, 150, 150 are
        // valid: the first respin won and the second ended the series.
        for (int i = 1; i < played; ++i)
            EXPECT_GT(results[i]["total_win"].asInt64(), results[i - 1]["total_win"].asInt64()) << "a losing respin went on";
        // Stopping before the granted respins are used up is valid only after a respin that won
        // nothing, seen as an unchanged running total.
        if (played > 0 && played < respins) {
            EXPECT_EQ(results[played]["total_win"].asInt64(), results[played - 1]["total_win"].asInt64());
        }
    } else {
        EXPECT_EQ(played, respins);
    }
    // Held reels are compared with the first result, not with the previous one, so they have to
    // stand still through the whole series.
    for (int i = 1; i <= played; ++i)
        for (int reel = 0; reel < kReels; ++reel)
            if (!client.respun[reel]) {
                EXPECT_EQ(columnOf(results[i], reel), columnOf(results[0], reel)) << "held reel " << reel;
            }
    for (int i = 0; i <= played; ++i) {
        // The first result never earns the prize, even when the prize symbol is in the middle;
        // only respins do.
        const bool prize = i > 0 && rule.prizePays > 0 && middleOf(results[i], rule.prizeReel) == rule.prizeSymbol;
        EXPECT_EQ(results[i]["respin_win"].asInt64(), prize ? rule.prizePays * kBet : 0) << "result " << i;
        // On a machine with a prize the member is present in all results, including those where it
        // is 0. Without a prize it must be absent.
        EXPECT_EQ(results[i].isMember("respin_win"), rule.prizePays > 0);
    }
}

// Money respins reel 3 after the money bag (7) lands in the middle of reel 2; SSeven and Flash
// name their respin reel, SSeven also the held ones.
void checkSingleRespin(const Machine& machine, const SingleRespinRule& rule, const Json::Value& results)
{
    constexpr int kMoneyBag = 7;
    const bool isMoney = machine.id() == 110;
    ASSERT_LE(results.size(), 2u);
    const Json::Value& first = results[0];
    if (isMoney) {
        // Compares two truth values, so a bag without a respin fails just as a respin without a
        // bag does.
        EXPECT_EQ(results.size() == 2, middleOf(first, 1) == kMoneyBag);
    }
    if (results.size() < 2) return;
    const Json::Value& second = results[1];
    EXPECT_EQ(second.isMember("respinColumn"), !isMoney);
    EXPECT_EQ(second.isMember("holdColumn"), machine.id() == 111);
    // respinColumn counts from 1, so 3 becomes index 2. If the member is absent it reads as 0 and
    // gives -1, which the next check stops before it is used as an index.
    const int respinReel = isMoney ? 2 : second["respinColumn"].asInt() - 1;
    ASSERT_GE(respinReel, 0);
    ASSERT_LT(respinReel, kReels);
    for (int reel = 0; reel < kReels; ++reel) {
        if (reel != respinReel) {
            EXPECT_EQ(columnOf(second, reel), columnOf(first, reel)) << "held reel " << reel;
        }
    }
    if (isMoney) return;

    // SSeven and Flash respin only a losing line.
    EXPECT_EQ(first["win"].asInt64(), 0);
    if (second.isMember("holdColumn")) {
        ASSERT_EQ(second["holdColumn"].size(), static_cast<unsigned>(kReels));
        // Exactly one of the three reels is skipped, as respinReel is known to be in range, so two
        // entries are collected and both indexes below exist.
        std::vector<int> heldMiddles;
        for (int reel = 0; reel < kReels; ++reel) {
            EXPECT_EQ(second["holdColumn"][reel].asInt(), reel == respinReel ? 0 : 1);
            if (reel != respinReel) heldMiddles.push_back(middleOf(first, reel));
        }
        EXPECT_EQ(heldMiddles[0], heldMiddles[1]);
        EXPECT_NE(heldMiddles[0], machine.blank());
    } else {
        // The respun reel is one that lacks a trigger symbol, while at least one reel must show
        // one to have caused the respin.
        EXPECT_FALSE(contains(rule.trigger, middleOf(first, respinReel)));
        bool triggered = false;
        for (int reel = 0; reel < kReels; ++reel) triggered = triggered || contains(rule.trigger, middleOf(first, reel));
        EXPECT_TRUE(triggered);
    }
}

// A passing EXPECT or ASSERT records no part, so in these tests the number grows only when a check
// fails.
int failureCount() { return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); }

TEST(SpinShape, EveryMachineAnswersInTheShapeItsClientPlays)
{
    for (const MachineInfo& info : machineCatalogue()) {
        SCOPED_TRACE(info.key);
        const Machine& machine = machineById(info.id);
        const auto& feature = machine.definition().feature;
        // Seeding with the id gives each machine its own repeatable sequence, whatever the order
        // of the catalogue.
        SeededRandom random(static_cast<uint64_t>(info.id));
        int featured = 0;
        int paying = 0;
        const int failuresBefore = failureCount();
        // Stops at the first spin that fails, so one fault does not print thousands of messages.
        // The starting count is taken anew for each machine, so the later machines still run.
        for (int i = 0; i < kSpinsPerMachine && failureCount() == failuresBefore; ++i) {
            const SpinOutcome outcome = spin(info.id, kBet, random);
            checkCommonShape(machine, outcome);
            featured += outcome.featureTriggered;
            paying += outcome.totalWin > 0;
            if (info.feature == Feature::Slide) checkSlide(machine, outcome.results);
            if (const auto* series = std::get_if<SeriesRule>(&feature)) checkSeries(info.id, *series, outcome.results);
            if (const auto* single = std::get_if<SingleRespinRule>(&feature)) checkSingleRespin(machine, *single, outcome.results);
        }
        // More than 150 of the 3000 spins must pay; otherwise the checks on winning lines would
        // have had little to work on.
        EXPECT_GT(paying, kSpinsPerMachine / 20);
        // Featured spins must be absent on a machine without a feature and number more than 60 on
        // the others.
        if (info.feature == Feature::None) EXPECT_EQ(featured, 0);
        else EXPECT_GT(featured, kSpinsPerMachine / 50) << "too few features to check their shape";
    }
}

TEST(SpinShape, SameSeedSameAnswer)
{
    // Both generators advance through 50 spins, so an answer that depended on anything kept
    // between calls, and not only on the generator, could show up as a difference.
    SeededRandom first(7);
    SeededRandom second(7);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(spin(109, kBet, first).results, spin(109, kBet, second).results);
}

TEST(SpinShape, WritesTheReelMembersIntoTheAnswer)
{
    SeededRandom random(3);
    const SpinOutcome outcome = spin(115, kBet, random);
    Json::Value result(Json::objectValue);
    // Stands for a member that is already in the answer; the last check makes sure that writing
    // the spin leaves it alone.
    result["account"]["credits"] = 5;
    writeSpinResult(outcome, result);
    EXPECT_EQ(result["data"], outcome.results);
    EXPECT_EQ(result["win_type"], outcome.winType);
    EXPECT_EQ(result["total_win_type"], outcome.totalWinType);
    EXPECT_TRUE(result["win_free"].isBool());
    EXPECT_FALSE(result["win_more_free"].asBool());
    EXPECT_EQ(result["account"]["credits"].asInt(), 5);
}

// One win at a bet of kBet with the tier names expected for it. Json lists member names in
// alphabetical order, so the expected lists must be alphabetical too: MEGA_WIN stands before
// SUPER_WIN although it is the higher tier.
struct TierCase {
    int64_t win;
    Json::Value::Members winType;
    Json::Value::Members totalWinType;
};

TEST(SpinTiers, ClimbAtFixedMultiplesOfTheBet)
{
    // The values sit on the tier borders: 199 is still below 20 times the bet and gets a single
    // small tier, while 200 reaches it and fills both objects.
    const TierCase cases[] = {
        {0, {}, {}},
        {10, {"TINY_WIN"}, {}},
        {199, {"HIGH_WIN"}, {}},
        {200, {"BIG_WIN"}, {"BIG_WIN"}},
        {499, {"BIG_WIN"}, {"BIG_WIN"}},
        {500, {"BIG_WIN", "SUPER_WIN"}, {"BIG_WIN", "SUPER_WIN"}},
        {1000, {"BIG_WIN", "MEGA_WIN", "SUPER_WIN"}, {"BIG_WIN", "MEGA_WIN", "SUPER_WIN"}},
        {20, {"SMALL_WIN"}, {}},
        {50, {"MIDDLE_WIN"}, {}},
        {100, {"HIGH_WIN"}, {}},
    };
    for (const TierCase& test : cases) {
        SCOPED_TRACE(test.win);
        EXPECT_EQ(winTypeOf(test.win, kBet).getMemberNames(), test.winType);
        EXPECT_EQ(totalWinTypeOf(test.win, kBet).getMemberNames(), test.totalWinType);
    }
}

}  // namespace
}  // namespace server::slots
