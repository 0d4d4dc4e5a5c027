// Spin answers decoded into the results and the player state, without a network.
#include <gtest/gtest.h>

#include "Data/DataCenter.h"
#include "Network/SpinAPIs.h"
#include "NetworkTestSupport.h"
#include "engine/base/Log.h"

namespace {

using engine::RefPtr;

// Built so that wrong reads show. The win_type keys are out of order, total_win_type lacks the
// super tier, and the first two results carry different respinColumn values, 9 and 2. The third
// result has no respin members, and the credits do not fit in 32 bits.
constexpr const char* kThreeResults = R"({"status":"ok","result":{
  "data":[
    {"win":100,"total_win":100,"extraTotalWin":5,"matrix":[[1,2,3],[4,5,6],[7,8,9]],
     "wild_matrix":[[0,1,0]],"choose":[[1,0,0],[0,1,0]],"special":[[2]],"scatter_matrix":[[3,3]],
     "scatter_choose":[[1]],"collection_matrix":[[4,4,4]],"is_win_scatter":true,
     "combinations":[{"win":60,"element":3,"lineIndex":2,"winLine":[0,1,2],"lineChoose":[1,1,0]},
                     {"win":40,"element":5,"lineIndex":0,"winLine":[1,1,1],"lineChoose":[1,1,1]}],
     "free_count":2,"win_free_count":1,"collection_count":3,"respin_win":11,"respinColumn":9},
    {"win":0,"total_win":100,"matrix":[[9,9,9],[8,8,8],[7,7,7]],"respin_win":22,"respinColumn":2,
     "holdColumn":[1,0,1]},
    {"win":50,"total_win":150,"matrix":[[1,1,1],[2,2,2],[3,3,3]]}],
  "account":{"credits":9000000123,"is_level_up":true,"level_up_bonus":700,"level":8,"exp":123456789012,
             "level_up_xp":223456789012},
  "bet":500,"win_free":true,"win_more_free":true,
  "win_type":{"MEGA_WIN":300,"SMALL_WIN":20,"BIG_WIN":100,"TINY_WIN":10,"SUPER_WIN":200,"HIGH_WIN":40,
              "MIDDLE_WIN":30},
  "total_win_type":{"BIG_WIN":1000,"MEGA_WIN":3000},
  "level_up_unlock":{"unlock_bet":20000,"unlock_game":{"name":"Royal"}}}})";

// An accepted answer around `result`, with the results and the account every accepted answer
// carries put first; members of `result` with the same names come later and win.
std::string answerWithResult(const std::string& result) {
    const std::string required = result == "{}" ? R"({"data":[],"account":{"credits":1})"
                                                 : R"({"data":[],"account":{"credits":1},)";
    return R"({"status":"ok","result":)" + required + result.substr(1) + "}";
}

class SpinDecodeTest : public NetworkTest {
protected:
    DataCenter& data() { return *DataCenter::getInstance(); }
};

TEST_F(SpinDecodeTest, AnswerWithThreeResultsFillsResultsTiersAndAccount) {
    const RefPtr<ClassicAPI> spin = ClassicAPI::create(nullptr, 50);
    spin->decodeAnswer(kThreeResults);
    ASSERT_TRUE(spin->m_success);

    ASSERT_EQ(spin->m_spins.size(), 3u);
    const SpinData& first = spin->m_spins[0];
    EXPECT_EQ(first.win, 100);
    EXPECT_EQ(first.totalWin, 100);
    EXPECT_EQ(first.extraTotalWin, 5);
    EXPECT_EQ(first.matrix, (std::vector<std::vector<int>>{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
    EXPECT_EQ(first.wildMatrix, (std::vector<std::vector<int>>{{0, 1, 0}}));
    EXPECT_EQ(first.choose, (std::vector<std::vector<int>>{{1, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(first.special, (std::vector<std::vector<int>>{{2}}));
    EXPECT_EQ(first.scatterMatrix, (std::vector<std::vector<int>>{{3, 3}}));
    EXPECT_EQ(first.scatterChoose, (std::vector<std::vector<int>>{{1}}));
    EXPECT_EQ(first.collectionMatrix, (std::vector<std::vector<int>>{{4, 4, 4}}));
    EXPECT_TRUE(first.isWinScatter);
    ASSERT_EQ(first.combinations.size(), 2u);
    EXPECT_EQ(first.combinations[0].win, 60);
    EXPECT_EQ(first.combinations[0].element, 3);
    EXPECT_EQ(first.combinations[0].lineIndex, 2);
    EXPECT_EQ(first.combinations[0].winLine, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(first.combinations[0].lineChoose, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(first.freeCount, 2);
    EXPECT_EQ(first.winFreeCount, 1);
    EXPECT_EQ(first.collectionCount, 3);
    // Only the Bomb decoder reads respin wins.
    EXPECT_EQ(first.respinWin, 0);
    EXPECT_EQ(spin->m_spins[2].totalWin, 150);

    EXPECT_TRUE(spin->m_winFree);
    EXPECT_TRUE(spin->m_winMoreFree);
    EXPECT_EQ(spin->m_bigWinTypes, (std::vector<int>{100, 200, 300}));
    EXPECT_EQ(spin->m_winTypes, (std::vector<int>{10, 20, 30, 40}));
    EXPECT_EQ(spin->m_totalBigWinTypes, (std::vector<int>{1000, 3000}));
    EXPECT_EQ(spin->m_betIndex, 3);

    const DataCenter& d = data();
    EXPECT_EQ(d.m_coin, 9000000123LL);
    EXPECT_TRUE(d.m_isLevelUp);
    EXPECT_EQ(d.m_levelUpBonus, 700);
    EXPECT_EQ(d.m_level, 8);
    EXPECT_EQ(d.m_experience, 123456789012LL);
    EXPECT_EQ(d.m_levelMaxXp, 223456789012LL);
    EXPECT_EQ(d.m_betIndex, 0) << "the choice of bet stays the machine's";
    EXPECT_TRUE(d.m_hasUnlockBet);
    EXPECT_EQ(d.m_unlockBet, 20000);
    EXPECT_TRUE(d.m_hasUnlockGame);
    EXPECT_EQ(d.m_unlockGameName, "Royal");
}

TEST_F(SpinDecodeTest, BetIndexIsTheFirstPositionOfTheAnsweredBetOrZero) {
    data().m_bets = {10, 50, 100, 50, 1000};
    struct Case {
        const char* result;
        int index;
    };
    const RefPtr<ClassicAPI> spin = ClassicAPI::create(nullptr, 50);
    for (const Case& c : {Case{R"({"bet":1000})", 4}, Case{R"({"bet":50})", 1}, Case{R"({"bet":77})", 0},
                          Case{R"({})", 0}, Case{R"({"bet":"1000"})", 0}}) {
        data().m_betIndex = -1;
        spin->decodeAnswer(answerWithResult(c.result));
        EXPECT_EQ(spin->m_betIndex, c.index) << c.result;
        EXPECT_EQ(data().m_betIndex, -1) << "the answer leaves the player's choice alone: " << c.result;
    }
}

// Mega is sent before big, yet 300 comes first. The lists hold amounts without tier names, so a
// position does not tell the tier: 900 is the mega amount but stands second.
TEST_F(SpinDecodeTest, BigWinTiersKeepThePresentKeysInFixedOrder) {
    const RefPtr<ClassicAPI> spin = ClassicAPI::create(nullptr, 50);
    spin->decodeAnswer(answerWithResult(R"({"win_type":{"MEGA_WIN":900,"BIG_WIN":300}})"));
    // Two values: the big-win screen shows the super tier with the last amount.
    EXPECT_EQ(spin->m_bigWinTypes, (std::vector<int>{300, 900}));
    EXPECT_TRUE(spin->m_winTypes.empty());
    EXPECT_TRUE(spin->m_totalBigWinTypes.empty());
}

TEST_F(SpinDecodeTest, MissingMembersReadAsEmptyAndOptionalAccountMembersKeepTheirValues) {
    data().m_level = 5;
    data().m_experience = 6;
    data().m_levelMaxXp = 7;
    // Both unlock flags start as true because an answer without level_up_unlock has to clear them.
    // Level and experience follow the opposite rule and keep 5, 6 and 7 when the account omits
    // them.
    data().m_hasUnlockBet = true;
    data().m_hasUnlockGame = true;
    const RefPtr<ClassicAPI> spin = ClassicAPI::create(nullptr, 50);
    spin->decodeAnswer(answerWithResult(R"({"data":[{"win":3}],"account":{"credits":10}})"));
    ASSERT_TRUE(spin->m_success);
    ASSERT_EQ(spin->m_spins.size(), 1u);
    EXPECT_TRUE(spin->m_spins[0].matrix.empty());
    EXPECT_TRUE(spin->m_spins[0].combinations.empty());
    EXPECT_EQ(spin->m_spins[0].win, 3);
    EXPECT_EQ(data().m_coin, 10);
    EXPECT_EQ(data().m_level, 5);
    EXPECT_EQ(data().m_experience, 6);
    EXPECT_EQ(data().m_levelMaxXp, 7);
    EXPECT_FALSE(data().m_hasUnlockBet);
    EXPECT_FALSE(data().m_hasUnlockGame);
}

TEST_F(SpinDecodeTest, UnusableShapesReadAsDefaultsWithoutFailing) {
    const RefPtr<ClassicAPI> spin = ClassicAPI::create(nullptr, 50);
    spin->decodeAnswer(answerWithResult(
        R"({"data":[7,{"matrix":[[1,"x",2.9,true],5,{"a":1}],"combinations":{"win":1}}]})"));
    ASSERT_TRUE(spin->m_success);
    ASSERT_EQ(spin->m_spins.size(), 2u);
    EXPECT_EQ(spin->m_spins[0].win, 0);
    EXPECT_EQ(spin->m_spins[1].matrix, (std::vector<std::vector<int>>{{1, 0, 2, 1}, {}, {}}));
    EXPECT_TRUE(spin->m_spins[1].combinations.empty());
}

// An "ok" answer without its results or the balance after the spin would show a balance the
// services never sent (0, then the store on the next spin): it is refused whole.
TEST_F(SpinDecodeTest, AnswerWithoutResultsOrBalanceIsRefusedWhole) {
    struct Case {
        const char* field;
        const char* answer;
    };
    const Case cases[] = {
        {"result", R"({"status":"ok"})"},
        {"result", R"({"status":"ok","result":null})"},
        {"result", R"({"status":"ok","result":[1]})"},
        {"result", R"({"status":"ok","result":"x"})"},
        {"result.data", R"({"status":"ok","result":{"account":{"credits":10}}})"},
        {"result.data", R"({"status":"ok","result":{"data":null,"account":{"credits":10}}})"},
        {"result.data", R"({"status":"ok","result":{"data":{"win":1},"account":{"credits":10}}})"},
        {"result.account", R"({"status":"ok","result":{"data":[]}})"},
        {"result.account", R"({"status":"ok","result":{"data":[],"account":null}})"},
        {"result.account", R"({"status":"ok","result":{"data":[],"account":[10]}})"},
        {"result.account", R"({"status":"ok","result":{"data":[],"account":10}})"},
        {"result.account.credits", R"({"status":"ok","result":{"data":[],"account":{}}})"},
        {"result.account.credits", R"({"status":"ok","result":{"data":[],"account":{"credits":null}}})"},
        {"result.account.credits", R"({"status":"ok","result":{"data":[],"account":{"credits":"10"}}})"},
        {"result.account.credits", R"({"status":"ok","result":{"data":[],"account":{"credits":false}}})"},
        {"result.account.credits", R"({"status":"ok","result":{"data":[],"account":{"credits":9.5}}})"},
        {"result.account.credits", R"({"status":"ok","result":{"data":[],"account":{"credits":[10]}}})"},
        {"result.account.credits", R"({"status":"ok","result":{"data":[],"account":{"credits":1e300}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        data().setCoin(1000);
        data().m_level = 3;
        data().m_betIndex = 2;
        const RefPtr<ClassicAPI> spin = ClassicAPI::create(nullptr, 50);
        const engine::LogCapture log;
        spin->decodeAnswer(c.answer);
        EXPECT_FALSE(spin->m_success);
        EXPECT_TRUE(log.contains(std::string("spin answer refused: no usable ") + c.field));
        EXPECT_EQ(data().m_coin, 1000);
        EXPECT_EQ(data().m_level, 3);
        EXPECT_EQ(data().m_betIndex, 2);
        EXPECT_TRUE(spin->m_spins.empty());
    }
}

// The status text has to match this spelling. The result sent along is ignored, so callers must
// look at m_maintenance before expecting any spins after a success.
TEST_F(SpinDecodeTest, MaintenanceIsASuccessWithoutResults) {
    const RefPtr<ClassicAPI> spin = ClassicAPI::create(nullptr, 50);
    spin->decodeAnswer(R"({"status":"maintance","maintance_time":3600,"result":{"data":[{"win":1}]}})");
    EXPECT_TRUE(spin->m_success);
    EXPECT_TRUE(spin->m_spins.empty());
    EXPECT_TRUE(data().m_maintenance);
    EXPECT_EQ(data().m_maintenanceTime, 3600);
}

TEST_F(SpinDecodeTest, OtherStatusesAndBrokenBodiesFail) {
    // A balance that none of the answers carries, so the final check shows that the credits of 1
    // in the answer without a status were not taken.
    data().setCoin(42);
    const RefPtr<ClassicAPI> spin = ClassicAPI::create(nullptr, 50);
    // Nested far deeper than any answer: refused, not a stack overflow.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& answer : {std::string(), std::string("<html>502 Bad Gateway</html>"),
                                      std::string(R"({"status":"error","result":{}})"), std::string("[]"),
                                      std::string(R"({"result":{"account":{"credits":1}}})"), deep}) {
        spin->decodeAnswer(answer);
        // Shortened because the nested text has 200000 characters and would flood a failure
        // message.
        EXPECT_FALSE(spin->m_success) << answer.substr(0, 40);
    }
    EXPECT_EQ(data().m_coin, 42);
    EXPECT_FALSE(data().m_maintenance);
}

// Respin wins count when the answer holds more than one result. Then every result is read, the
// first included: 11, 22, and 0 where the member is absent. A lone result keeps 0 although it
// carries respin_win 5.
TEST_F(SpinDecodeTest, BombReadsEveryRespinWinOnlyWhenThereAreRespins) {
    const RefPtr<BombAPI> bomb = BombAPI::create(nullptr, 50);
    bomb->decodeAnswer(kThreeResults);
    ASSERT_EQ(bomb->m_spins.size(), 3u);
    EXPECT_EQ(bomb->m_spins[0].respinWin, 11);
    EXPECT_EQ(bomb->m_spins[1].respinWin, 22);
    EXPECT_EQ(bomb->m_spins[2].respinWin, 0);

    bomb->decodeAnswer(answerWithResult(R"({"data":[{"respin_win":5}]})"));
    ASSERT_EQ(bomb->m_spins.size(), 1u);
    EXPECT_EQ(bomb->m_spins[0].respinWin, 0);
}

// Two values mean "no column" in different ways. A request that has decoded nothing or was refused
// reports 0; an accepted answer, maintenance included, reports -1 when the second result is absent
// or has no integer there. The column 9 in the first result of the full answer is passed over in
// favour of 2.
TEST_F(SpinDecodeTest, FlashRespinColumnComesFromTheSecondResult) {
    struct Case {
        std::string answer;
        int column;
    };
    const Case cases[] = {
        {kThreeResults, 2},
        {answerWithResult(R"({"data":[{"respinColumn":3}]})"), -1},
        {answerWithResult(R"({"data":[{},{}]})"), -1},
        {answerWithResult(R"({"data":[{},{"respinColumn":"2"}]})"), -1},
        {R"({"status":"maintance"})", -1},
        {R"({"status":"error"})", 0},
    };
    for (const Case& c : cases) {
        // A new request for every case, so the starting 0 is checked afresh and a refused answer
        // cannot show a column from the case before.
        const RefPtr<FlashAPI> flash = FlashAPI::create(nullptr, 50);
        EXPECT_EQ(flash->getRespinColumn(), 0);
        flash->decodeAnswer(c.answer);
        EXPECT_EQ(flash->getRespinColumn(), c.column) << c.answer;
    }
}

// With a single result nothing is read, and the column remains at its starting 0, where the Flash
// decoder would report -1.
TEST_F(SpinDecodeTest, SSevenHoldsAndRespinColumnComeFromTheSecondResult) {
    const RefPtr<SSevenAPI> seven = SSevenAPI::create(nullptr, 50);
    seven->decodeAnswer(answerWithResult(R"({"data":[{"holdColumn":[1,1,1],"respinColumn":1}]})"));
    EXPECT_EQ(seven->getRespinColumn(), 0);
    EXPECT_TRUE(seven->getHoldColumn().empty());

    seven->decodeAnswer(kThreeResults);
    EXPECT_EQ(seven->getRespinColumn(), 2);
    EXPECT_EQ(seven->getHoldColumn(), (std::vector<int>{1, 0, 1}));

    // The same object has just held column 2 and holds of 1, 0, 1. A second result without these
    // members must replace them with -1 and an empty list, or the holds of an earlier spin would
    // carry over.
    seven->decodeAnswer(answerWithResult(R"({"data":[{},{}]})"));
    EXPECT_EQ(seven->getRespinColumn(), -1);
    EXPECT_TRUE(seven->getHoldColumn().empty());
}

}  // namespace
