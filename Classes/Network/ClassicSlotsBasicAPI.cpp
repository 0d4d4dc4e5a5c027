#include "Network/ClassicSlotsBasicAPI.h"

#include <initializer_list>
#include <string_view>

#include "Data/DataCenter.h"
#include "Network/JsonReading.h"
#include "Network/RequestSigning.h"
#include "engine/base/Log.h"

using namespace json_reading;

namespace {

// Walks the given keys and not the object, so the order in the answer does not matter and absent
// keys leave no gap.
std::vector<int> valuesOfKeys(const JsonValue& value, std::initializer_list<std::string_view> keys) {
    std::vector<int> values;
    values.reserve(keys.size());
    for (const std::string_view key : keys) {
        if (const JsonValue* const found = findMember(value, key)) {
            values.push_back(toInt(*found));
        }
    }
    return values;
}

// What an accepted answer must carry before any of it is applied: results to play and the
// balance after the spin. Names the first that is missing or unusable; null when none is.
const char* missingSpinField(const JsonValue& result) {
    if (!isObject(result)) {
        return "result";
    }
    if (!member(result, "data").isArray()) {
        return "result.data";
    }
    const JsonValue& account = member(result, "account");
    if (!isObject(account)) {
        return "result.account";
    }
    if (!readWholeNumber(account, "credits")) {
        return "result.account.credits";
    }
    return nullptr;
}

void applyAccount(const JsonValue& account, DataCenter& data) {
    data.setCoin(*readWholeNumber(account, "credits"));
    data.m_isLevelUp = readBool(account, "is_level_up");
    data.m_levelUpBonus = readInt(account, "level_up_bonus");
    if (const JsonValue* const level = findMember(account, "level")) {
        data.m_level = toInt(*level);
    }
    if (const JsonValue* const experience = findMember(account, "exp")) {
        data.m_experience = toInt64(*experience);
    }
    if (const JsonValue* const levelMaxXp = findMember(account, "level_up_xp")) {
        data.m_levelMaxXp = toInt64(*levelMaxXp);
    }
}

int indexOfAnsweredBet(const JsonValue& result, const DataCenter& data) {
    const JsonValue* const bet = findMember(result, "bet");
    return bet ? data.indexOfBet(toInt(*bet)) : 0;
}

// Fills a fresh result in place, so that its vectors are not moved once more.
void decodeSpin(const JsonValue& spin, SpinData& data) {
    data.win = readInt(spin, "win");
    data.totalWin = readInt(spin, "total_win");
    data.extraTotalWin = readInt(spin, "extraTotalWin");
    data.matrix = ClassicSlotsBasicAPI::getNumberMatrix(member(spin, "matrix"));
    data.wildMatrix = ClassicSlotsBasicAPI::getNumberMatrix(member(spin, "wild_matrix"));
    data.choose = ClassicSlotsBasicAPI::getNumberMatrix(member(spin, "choose"));
    data.special = ClassicSlotsBasicAPI::getNumberMatrix(member(spin, "special"));
    data.scatterMatrix = ClassicSlotsBasicAPI::getNumberMatrix(member(spin, "scatter_matrix"));
    data.scatterChoose = ClassicSlotsBasicAPI::getNumberMatrix(member(spin, "scatter_choose"));
    data.collectionMatrix = ClassicSlotsBasicAPI::getNumberMatrix(member(spin, "collection_matrix"));
    data.isWinScatter = readBool(spin, "is_win_scatter");
    data.combinations = ClassicSlotsBasicAPI::getCombinations(member(spin, "combinations"));
    data.freeCount = readInt(spin, "free_count");
    data.winFreeCount = readInt(spin, "win_free_count");
    data.collectionCount = readInt(spin, "collection_count");
}

void applyUnlocks(const JsonValue& result, DataCenter& data) {
    // Both flags are cleared first, so an unlock from an earlier spin is not announced again. The
    // bet and the name keep their old values and mean something only while their flag is set.
    data.m_hasUnlockBet = false;
    data.m_hasUnlockGame = false;
    const JsonValue& unlock = member(result, "level_up_unlock");
    if (const JsonValue* const bet = findMember(unlock, "unlock_bet")) {
        data.m_hasUnlockBet = true;
        data.m_unlockBet = toInt(*bet);
    }
    if (const JsonValue* const game = findMember(unlock, "unlock_game")) {
        data.m_hasUnlockGame = true;
        data.m_unlockGameName = readText(*game, "name");
    }
}

}  // namespace

// For game "lanternaDiamond" and bet 50 the path ends in "/app/lanternaDiamond.spin?bet=50".
// Player id and token are percent-encoded because a character such as "&" in them would split the
// query; the game name goes in as it is.
std::string ClassicSlotsBasicAPI::spinAddress(const char* game, int bet) {
    const DataCenter& data = *DataCenter::getInstance();
    return data.m_classicSlotsApi + "/app/" + game + ".spin?bet=" + std::to_string(bet) +
           "&uid=" + request_signing::percentEncode(data.m_playerId) +
           "&token=" + request_signing::percentEncode(data.m_token);
}

void ClassicSlotsBasicAPI::decode(std::string body) {
    // The document owns the values that the decoders refer to, so it has to stay alive until the
    // call below returns.
    const JsonDocument answer = parse(body);
    decode(answer.root());
}

void ClassicSlotsBasicAPI::decode(const JsonValue& answer) {
    DataCenter& data = *DataCenter::getInstance();
    const std::string status = readText(answer, "status");
    if (status != "ok") {
        if (status == "maintance") {
            // Still a success: the machine learns of the maintenance from the player state.
            data.m_maintenance = true;
            data.m_maintenanceTime = readInt(answer, "maintance_time");
        } else {
            m_success = false;
        }
        return;
    }
    const JsonValue& result = member(answer, "result");
    if (const char* const missing = missingSpinField(result)) {
        engine::log("spin answer refused: no usable %s", missing);
        m_success = false;
        return;
    }
    const JsonValue& results = member(result, "data");
    applyAccount(member(result, "account"), data);

    // The player's choice stays with the machine: a bet changed while the reels turn is not
    // undone by the answer to the spin before it.
    m_betIndex = indexOfAnsweredBet(result, data);

    std::vector<SpinData> spins;
    spins.reserve(count(results));
    forEachElement(results, [&spins](const JsonValue& spin) { decodeSpin(spin, spins.emplace_back()); });
    m_spins = std::move(spins);

    m_winFree = readBool(result, "win_free");
    m_winMoreFree = readBool(result, "win_more_free");
    if (const JsonValue* const winTypes = findMember(result, "win_type")) {
        m_bigWinTypes = decodeBigWinType(*winTypes);
        m_winTypes = decodeWinType(*winTypes);
    }
    if (const JsonValue* const totalWinTypes = findMember(result, "total_win_type")) {
        m_totalBigWinTypes = decodeBigWinType(*totalWinTypes);
    }
    applyUnlocks(result, data);
}

// The status is tested besides m_success because a maintenance answer counts as a success but
// carries no results. A single spin also gives null, since there is no respin to read. The pointer
// refers into the answer and must not outlive its document.
const JsonValue* ClassicSlotsBasicAPI::respinResults(const JsonValue& answer) const {
    if (!m_success || readText(answer, "status") != "ok" || m_spins.size() < 2) {
        return nullptr;
    }
    return &member(member(answer, "result"), "data");
}

std::vector<std::vector<int>> ClassicSlotsBasicAPI::getNumberMatrix(const JsonValue& value) {
    return toIntMatrix(value);
}

std::vector<Combination> ClassicSlotsBasicAPI::getCombinations(const JsonValue& value) {
    std::vector<Combination> combinations;
    combinations.reserve(count(value));
    forEachElement(value, [&combinations](const JsonValue& line) {
        Combination combination;
        combination.win = readInt(line, "win");
        combination.element = readInt(line, "element");
        combination.lineIndex = readInt(line, "lineIndex");
        combination.winLine = toIntList(member(line, "winLine"));
        combination.lineChoose = toIntList(member(line, "lineChoose"));
        combinations.push_back(std::move(combination));
    });
    return combinations;
}

std::vector<int> ClassicSlotsBasicAPI::decodeWinType(const JsonValue& value) {
    return valuesOfKeys(value, {"TINY_WIN", "SMALL_WIN", "MIDDLE_WIN", "HIGH_WIN"});
}

// An object with BIG_WIN 100 and SUPER_WIN 250 gives the list 100, 250: two tiers reached, with
// 250 as the last amount.
std::vector<int> ClassicSlotsBasicAPI::decodeBigWinType(const JsonValue& value) {
    return valuesOfKeys(value, {"BIG_WIN", "SUPER_WIN", "MEGA_WIN"});
}
