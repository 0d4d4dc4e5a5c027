/*
 * Asks for the ranking of the stored player id and copies an "ok" answer into the MatchCenter
 * singleton. create() builds the address from DataCenter; decode() parses the answer text and
 * passes both ranking lists through decodeRanking(), which calls decodeEntry() for each element.
 * Any other status only clears m_success, so MatchCenter then keeps the values it had.
 */
#include "Network/GetMatchAPI.h"

#include "Data/CustomUtil.h"
#include "Data/DataCenter.h"
#include "Network/JsonReading.h"
#include "Network/MatchCenter.h"
#include "Network/RequestSigning.h"
#include "engine/base/Log.h"

using namespace json_reading;

namespace {

enum class RankKind { Top, PlayerRange };

MatchInfo decodeEntry(const JsonValue& entry, RankKind kind) {
    MatchInfo info;
    info.bonus = readInt64(entry, "bonus");
    info.win = readInt64(entry, "win");
    info.uid = readText(entry, "uid");
    // A Top entry keeps the rank that MatchInfo starts with, even if the answer sends one.
    if (kind == RankKind::PlayerRange) {
        info.rank = readInt(entry, "rank");
    }
    // Without "player_info" the participant stays as constructed and its valid flag is not set
    // here.
    if (const JsonValue* const found = findMember(entry, "player_info")) {
        const JsonValue& player = *found;
        ParticipantInfo& participant = info.participant;
        participant.credit = readInt64(player, "credits");
        participant.level = readInt(player, "level");
        participant.device = readInt(player, "device");
        participant.playerId = readText(player, "playerId");
        participant.name = readText(player, "name", "unknown");
        participant.avatar = readText(player, "avatar");
        participant.valid = true;
    }
    info.valid = true;
    return info;
}

std::vector<MatchInfo> decodeRanking(const JsonValue& entries, RankKind kind) {
    std::vector<MatchInfo> ranking;
    ranking.reserve(count(entries));
    forEachElement(entries, [&ranking, kind](const JsonValue& entry) { ranking.push_back(decodeEntry(entry, kind)); });
    return ranking;
}

// The comparison is exact, so "frozen" or the empty text of a missing member gives kOther.
int matchStatusOf(const std::string& status) {
    if (status == "MATCHING") {
        return MatchCenter::kMatching;
    }
    return status == "FROZEN" ? MatchCenter::kFrozen : MatchCenter::kOther;
}

}  // namespace

GetMatchAPI* GetMatchAPI::create(GGHTTPRequestDelegate* delegate) {
    const DataCenter& data = *DataCenter::getInstance();
    const std::string url =
        data.m_classicSlotsApi + "/app/match.getRankInfo?" + "uid=" + request_signing::percentEncode(data.m_playerId);
    engine::log("urlData -> %s", url.c_str());
    return engine::createAutoreleased<GetMatchAPI>(delegate, url.c_str(), kMethodGet, kRequestTimeout);
}

void GetMatchAPI::decode(std::string body) {
    const JsonDocument answer = parse(body);
    const JsonValue& root = answer.root();
    // A null root is only logged here. The status read below then finds no member, falls back to
    // "failed" and ends the method.
    if (json_reading::isNull(root)) {
        engine::log("GetMatchAPI decode failed");
    }
    if (readText(root, "status", "failed") != "ok") {
        m_success = false;
        return;
    }
    MatchCenter& match = *MatchCenter::getInstance();
    // The old list is replaced whole: a missing "top_ranks" reads as the null value, counts 0
    // elements and leaves an empty vector.
    match.m_topRanks = decodeRanking(member(root, "top_ranks"), RankKind::Top);
    match.m_playerRange = decodeRanking(member(root, "player_range"), RankKind::PlayerRange);
    match.m_jackpot = readInt64(root, "jackpot");
    match.m_endTime = readInt64(root, "end_time");
    match.m_currentTime = readInt64(root, "current_time");
    match.m_frozenEndTime = readInt64(root, "frozen_end_time");
    match.m_totalPlayers = readInt(root, "total_players");
    match.m_matchStatus = matchStatusOf(readText(root, "match_status"));
    // A missing id gives -1, but one sent as null gives 0.
    match.m_currentTourId = readInt64(root, "current_tour_id", -1);
    // Taken locally while decoding, to pair with the answer's own m_currentTime.
    match.m_receivedTime = CustomUtil::getCurrentTime();
}
