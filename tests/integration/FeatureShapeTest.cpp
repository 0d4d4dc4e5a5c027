// Spins of the respin and slide machines until their feature comes up: the decoded results have
// the shape each machine plays (which reels move between two results, the respin reel, the held
// reels, Bomb's respin wins), and the plain answers give the documented defaults.
#include <algorithm>

#include "AnswerChecks.h"
#include "Data/DataCenter.h"
#include "EndToEndTest.h"

namespace {

using FeatureShapeTest = EndToEndTest;

using Column = std::vector<int>;
using Matrix = std::vector<Column>;

// Features come up in 5 to 20% of spins; this many spins miss one with a chance below 1e-8.
constexpr int kSpinsToFindAFeature = 400;
constexpr int kBet = 10;
constexpr int kReels = 3;
// The symbol HighFive shows in an empty middle row.
constexpr int kHighFiveBlank = 7;

enum class Play {
    CherrySlide,        // reel 1 slides down and reel 2 up when their middle symbols change
    HighFiveSlide,      // a reel with a blank middle row slides down
    SeriesHoldingReel2, // every result after the first re-spins reels 1 and 3
    SeriesOfAllReels,
    ReSpinOfReel3,
    ReSpinOfAnswersReel,  // the reel the answer names
};

// Result 1 of a slide down: the strip moved one cell down and a new symbol entered at the top.
bool slidDown(const Column& before, const Column& after) { return after[1] == before[0] && after[2] == before[1]; }
bool slidUp(const Column& before, const Column& after) { return after[0] == before[1] && after[1] == before[2]; }

void expectSlideTheClientDraws(Play play, const Matrix& m0, const Matrix& m1) {
    for (int reel = 0; reel < kReels; ++reel) {
        SCOPED_TRACE("reel " + std::to_string(reel + 1));
        const bool middleChanged = m0[reel][1] != m1[reel][1];
        if (play == Play::HighFiveSlide && m0[reel][1] == kHighFiveBlank) {
            EXPECT_TRUE(slidDown(m0[reel], m1[reel]));
        } else if (play == Play::CherrySlide && reel == 0 && middleChanged) {
            EXPECT_TRUE(slidDown(m0[reel], m1[reel]));
        } else if (play == Play::CherrySlide && reel == 1 && middleChanged) {
            EXPECT_TRUE(slidUp(m0[reel], m1[reel]));
        } else {
            EXPECT_EQ(m1[reel], m0[reel]) << "the client does not move this reel, so it would jump";
        }
    }
}

// The reels that keep their symbols from `earlier` to `later`: all but those that re-spin.
void expectOnlyReelsMove(const Matrix& earlier, const Matrix& later, const std::vector<int>& moving) {
    for (int reel = 0; reel < kReels; ++reel) {
        if (std::find(moving.begin(), moving.end(), reel) == moving.end()) {
            EXPECT_EQ(later[reel], earlier[reel]) << "reel " << reel + 1 << " is not re-spun by the client";
        }
    }
}

void expectRespinTheClientPlays(Play play, const SpinRound& round) {
    const std::vector<SpinData>& results = round.request->m_spins;
    const Matrix& first = results.front().matrix;
    const Matrix& last = results.back().matrix;
    switch (play) {
        case Play::SeriesHoldingReel2:
            for (size_t i = 1; i < results.size(); ++i) {
                expectOnlyReelsMove(results[i - 1].matrix, results[i].matrix, {0, 2});
            }
            break;
        case Play::SeriesOfAllReels:
            break;
        case Play::ReSpinOfReel3:
            EXPECT_EQ(results.size(), 2u);
            expectOnlyReelsMove(first, last, {2});
            break;
        case Play::ReSpinOfAnswersReel: {
            EXPECT_EQ(results.size(), 2u);
            const auto* flash = dynamic_cast<const FlashAPI*>(round.request.get());
            const auto* sseven = dynamic_cast<const SSevenAPI*>(round.request.get());
            const Json::Value& sent = round.answer["result"]["data"][1];
            const int column = flash ? flash->getRespinColumn() : sseven->getRespinColumn();
            EXPECT_EQ(column, sent["respinColumn"].asInt());
            ASSERT_GE(column, 1);
            ASSERT_LE(column, kReels);
            expectOnlyReelsMove(first, last, {column - 1});
            if (sseven) {
                EXPECT_EQ(sseven->getHoldColumn(), intList(sent["holdColumn"]));
                ASSERT_EQ(sseven->getHoldColumn().size(), static_cast<size_t>(kReels));
                EXPECT_EQ(sseven->getHoldColumn()[column - 1], 0) << "the re-spun reel cannot be held";
            }
            break;
        }
        default:
            FAIL() << "not a respin machine";
    }
}

void expectPlainAnswerDefaults(const SpinRound& round) {
    if (const auto* flash = dynamic_cast<const FlashAPI*>(round.request.get())) {
        EXPECT_EQ(flash->getRespinColumn(), -1);
    }
    if (const auto* sseven = dynamic_cast<const SSevenAPI*>(round.request.get())) {
        EXPECT_EQ(sseven->getRespinColumn(), 0);
        EXPECT_TRUE(sseven->getHoldColumn().empty());
    }
    for (const SpinData& result : round.request->m_spins) {
        EXPECT_EQ(result.respinWin, 0);
    }
}

void expectResultsAsTheClientReadsThem(const SpinRound& round) {
    const std::vector<SpinData>& results = round.request->m_spins;
    const Json::Value& sent = round.answer["result"]["data"];
    for (size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE("result " + std::to_string(i));
        ASSERT_EQ(results[i].matrix.size(), static_cast<size_t>(kReels));
        // The win label shows totalWin: everything paid up to this result.
        const int paidBefore = i > 0 ? results[i - 1].totalWin : 0;
        EXPECT_EQ(results[i].totalWin, paidBefore + results[i].win + results[i].extraTotalWin + results[i].respinWin);
        if (dynamic_cast<const BombAPI*>(round.request.get())) {
            EXPECT_EQ(results[i].respinWin, sent[static_cast<Json::ArrayIndex>(i)]["respin_win"].asInt());
        }
    }
}

TEST_F(FeatureShapeTest, EveryFeatureDecodesIntoTheShapeItsMachinePlays) {
    struct Case {
        int machine;
        Play play;
    };
    const Case cases[] = {
        {105, Play::CherrySlide},        {108, Play::HighFiveSlide},      {109, Play::SeriesHoldingReel2},
        {110, Play::ReSpinOfReel3},      {111, Play::ReSpinOfAnswersReel}, {112, Play::SeriesHoldingReel2},
        {115, Play::SeriesOfAllReels},   {116, Play::SeriesHoldingReel2}, {117, Play::SeriesOfAllReels},
        {120, Play::ReSpinOfAnswersReel},
    };
    ASSERT_NO_FATAL_FAILURE(logIn());
    for (const Case& c : cases) {
        const SpinMachine& machine = spinMachine(c.machine);
        SCOPED_TRACE(machine.name);
        bool sawPlainAnswer = false;
        bool sawFeature = false;
        for (int attempt = 0; attempt < kSpinsToFindAFeature && !(sawFeature && sawPlainAnswer); ++attempt) {
            const int64_t before = storedAccount().credits;
            const SpinRound round = spin(machine, kBet);
            ASSERT_TRUE(round.outcome.success) << round.outcome.body;
            ASSERT_FALSE(round.request->m_spins.empty());
            if (round.request->m_spins.size() == 1) {
                if (!sawPlainAnswer) {
                    expectPlainAnswerDefaults(round);
                }
                sawPlainAnswer = true;
                continue;
            }
            if (sawFeature) {
                continue;
            }
            sawFeature = true;
            expectSpinDecodedAsSent(round.answer, *round.request);
            expectResultsAsTheClientReadsThem(round);
            if (c.play == Play::CherrySlide || c.play == Play::HighFiveSlide) {
                ASSERT_EQ(round.request->m_spins.size(), 2u);
                expectSlideTheClientDraws(c.play, round.request->m_spins[0].matrix, round.request->m_spins[1].matrix);
            } else {
                expectRespinTheClientPlays(c.play, round);
            }
            // What the client counts up is what the server credited.
            EXPECT_EQ(storedAccount().credits, before - kBet + round.request->m_spins.back().totalWin +
                                                   DataCenter::getInstance()->m_levelUpBonus);
            EXPECT_EQ(DataCenter::getInstance()->getCoin(), storedAccount().credits);
        }
        EXPECT_TRUE(sawFeature) << "no feature in " << kSpinsToFindAFeature << " spins";
        EXPECT_TRUE(sawPlainAnswer);
    }
}

}  // namespace
