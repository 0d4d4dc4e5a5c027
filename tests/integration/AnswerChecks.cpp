#include "AnswerChecks.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <algorithm>
#include <memory>

#include "Data/DataCenter.h"

Json::Value parseJson(const std::string& body) {
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    // Malformed text is recorded as a failure with the parser's errors and the body, but the
    // function still returns whatever root holds, so callers need no error path.
    EXPECT_TRUE(reader->parse(body.data(), body.data() + body.size(), &root, &errors)) << errors << body;
    return root;
}

// A JSON null has no elements, so a list missing from the answer becomes an empty vector. The
// comparisons below thus expect the client to decode a missing list as empty.
std::vector<int> intList(const Json::Value& array) {
    std::vector<int> values;
    for (const Json::Value& v : array) {
        values.push_back(v.asInt());
    }
    return values;
}

std::vector<std::vector<int>> intMatrix(const Json::Value& array) {
    std::vector<std::vector<int>> rows;
    for (const Json::Value& row : array) {
        rows.push_back(intList(row));
    }
    return rows;
}

namespace {

void expectCombinationsAsSent(const Json::Value& sent, const std::vector<Combination>& decoded) {
    // Has to be fatal, because the loop indexes the decoded list by the sent list's size. It
    // leaves only this function, and the caller goes on with its other checks.
    ASSERT_EQ(decoded.size(), sent.size());
    for (Json::ArrayIndex i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE("combination " + std::to_string(i));
        const Json::Value& line = sent[i];
        EXPECT_EQ(decoded[i].win, line["win"].asInt());
        EXPECT_EQ(decoded[i].element, line["element"].asInt());
        EXPECT_EQ(decoded[i].lineIndex, line["lineIndex"].asInt());
        EXPECT_EQ(decoded[i].winLine, intList(line["winLine"]));
        EXPECT_EQ(decoded[i].lineChoose, intList(line["lineChoose"]));
    }
}

void expectResultAsSent(const Json::Value& sent, const SpinData& decoded) {
    // Looking up a missing key in a const Json::Value gives null, which reads as 0 or false. A
    // field the server left out is therefore expected to have that default in the decoded result.
    EXPECT_EQ(decoded.win, sent["win"].asInt());
    EXPECT_EQ(decoded.totalWin, sent["total_win"].asInt());
    EXPECT_EQ(decoded.extraTotalWin, sent["extraTotalWin"].asInt());
    EXPECT_EQ(decoded.matrix, intMatrix(sent["matrix"]));
    EXPECT_EQ(decoded.wildMatrix, intMatrix(sent["wild_matrix"]));
    EXPECT_EQ(decoded.choose, intMatrix(sent["choose"]));
    EXPECT_EQ(decoded.special, intMatrix(sent["special"]));
    EXPECT_EQ(decoded.scatterMatrix, intMatrix(sent["scatter_matrix"]));
    EXPECT_EQ(decoded.scatterChoose, intMatrix(sent["scatter_choose"]));
    EXPECT_EQ(decoded.collectionMatrix, intMatrix(sent["collection_matrix"]));
    EXPECT_EQ(decoded.isWinScatter, sent["is_win_scatter"].asBool());
    EXPECT_EQ(decoded.freeCount, sent["free_count"].asInt());
    EXPECT_EQ(decoded.winFreeCount, sent["win_free_count"].asInt());
    EXPECT_EQ(decoded.collectionCount, sent["collection_count"].asInt());
    expectCombinationsAsSent(sent["combinations"], decoded.combinations);
}

// Collects the values in the order of `keys`, not in the order of the JSON, and leaves out absent
// tiers: with BIG_WIN 10 and MEGA_WIN 50 sent, the three big tiers give {10, 50}.
std::vector<int> tierValues(const Json::Value& tiers, std::initializer_list<const char*> keys) {
    std::vector<int> values;
    for (const char* key : keys) {
        if (tiers.isMember(key)) {
            values.push_back(tiers[key].asInt());
        }
    }
    return values;
}

}  // namespace

void expectSpinDecodedAsSent(const Json::Value& answer, const ClassicSlotsBasicAPI& spin) {
    const Json::Value& result = answer["result"];
    const Json::Value& results = result["data"];
    ASSERT_EQ(spin.m_spins.size(), results.size());
    for (Json::ArrayIndex i = 0; i < results.size(); ++i) {
        SCOPED_TRACE("result " + std::to_string(i));
        expectResultAsSent(results[i], spin.m_spins[i]);
    }

    const Json::Value& account = result["account"];
    const DataCenter& data = *DataCenter::getInstance();
    EXPECT_EQ(data.getCoin(), account["credits"].asInt64());
    EXPECT_EQ(data.m_isLevelUp, account["is_level_up"].asBool());
    EXPECT_EQ(data.m_levelUpBonus, account["level_up_bonus"].asInt());
    EXPECT_EQ(data.m_level, account["level"].asInt());
    EXPECT_EQ(data.m_experience, account["exp"].asInt64());
    EXPECT_EQ(data.m_levelMaxXp, account["level_up_xp"].asInt64());

    const auto bet = std::find(data.m_bets.begin(), data.m_bets.end(), result["bet"].asInt());
    ASSERT_NE(bet, data.m_bets.end()) << "the server charged a bet the player cannot choose: " << result["bet"].asInt();
    EXPECT_EQ(spin.m_betIndex, bet - data.m_bets.begin());

    EXPECT_EQ(spin.m_winFree, result["win_free"].asBool());
    EXPECT_EQ(spin.m_winMoreFree, result["win_more_free"].asBool());
    EXPECT_EQ(spin.m_bigWinTypes, tierValues(result["win_type"], {"BIG_WIN", "SUPER_WIN", "MEGA_WIN"}));
    EXPECT_EQ(spin.m_winTypes, tierValues(result["win_type"], {"TINY_WIN", "SMALL_WIN", "MIDDLE_WIN", "HIGH_WIN"}));
    EXPECT_EQ(spin.m_totalBigWinTypes, tierValues(result["total_win_type"], {"BIG_WIN", "SUPER_WIN", "MEGA_WIN"}));

    const Json::Value& unlock = result["level_up_unlock"];
    EXPECT_EQ(data.m_hasUnlockBet, unlock.isMember("unlock_bet"));
    if (data.m_hasUnlockBet) {
        EXPECT_EQ(data.m_unlockBet, unlock["unlock_bet"].asInt());
    }
    EXPECT_EQ(data.m_hasUnlockGame, unlock.isMember("unlock_game"));
    if (data.m_hasUnlockGame) {
        EXPECT_EQ(data.m_unlockGameName, unlock["unlock_game"]["name"].asString());
    }
}

void expectRankingDecodedAsSent(const Json::Value& sent, const std::vector<MatchInfo>& decoded, bool withRank) {
    ASSERT_EQ(decoded.size(), sent.size());
    for (Json::ArrayIndex i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const Json::Value& entry = sent[i];
        const MatchInfo& info = decoded[i];
        EXPECT_TRUE(info.valid);
        EXPECT_EQ(info.uid, entry["uid"].asString());
        EXPECT_EQ(info.win, entry["win"].asInt64());
        EXPECT_EQ(info.bonus, entry["bonus"].asInt64());
        // Without ranks in the list, the decoded rank must have stayed 0.
        EXPECT_EQ(info.rank, withRank ? entry["rank"].asInt() : 0);
        // `entry` is const, so this lookup doesn't create the member. On a non-const value it
        // would, and the isMember() check below would always be true.
        const Json::Value& player = entry["player_info"];
        ASSERT_EQ(info.participant.valid, entry.isMember("player_info"));
        // An entry without player details is valid. Its own fields were checked above, and there
        // is nothing further to compare.
        if (!info.participant.valid) {
            continue;
        }
        EXPECT_EQ(info.participant.playerId, player["playerId"].asString());
        EXPECT_EQ(info.participant.name, player["name"].asString());
        EXPECT_EQ(info.participant.avatar, player["avatar"].asString());
        EXPECT_EQ(info.participant.level, player["level"].asInt());
        EXPECT_EQ(info.participant.device, player["device"].asInt());
        EXPECT_EQ(info.participant.credit, player["credits"].asInt64());
    }
}
