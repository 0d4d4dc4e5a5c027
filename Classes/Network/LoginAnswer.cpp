#include "Network/LoginAnswer.h"

#include "Data/CustomUtil.h"
#include "Data/DataCenter.h"
#include "Network/JsonReading.h"
#include "Platform/PlatformAPI.h"
#include "engine/base/Log.h"

using namespace json_reading;

namespace {

// Interstitials every this many spins when "config" gives no integer for it.
constexpr int kDefaultApplovinInterval = 30;

// Ids 101 to 120 pass except 106 and 107, so 105 is known while 106 and 121 are not. A new machine
// outside this set would be dropped from a guest's list until it is added here.
bool isKnownMachine(int slotId) { return slotId >= 101 && slotId <= 120 && slotId != 106 && slotId != 107; }

// The remainder is at most 99, so callers add 1 before comparing it with a percentage.
int drawPercent() { return static_cast<int>(CustomUtil::randNum() % 100); }

// Whether an element of "slots_order" names a machine this build can show.
bool isPlayableEntry(const JsonValue& item) { return isKnownMachine(readInt(item, "slot_id")); }

bool holdsPlayableMachine(const std::vector<SlotsInfo>& order) {
    for (const SlotsInfo& info : order) {
        if (isKnownMachine(info.slotId)) {
            return true;
        }
    }
    return false;
}

// What an accepted answer must carry before any of it is applied: who the player is, the balance,
// and at least one machine to show (from this answer, or kept from an earlier one when it sends no
// list). Names the first that is missing or unusable; null when none is.
const char* missingLoginField(const JsonValue& root, const DataCenter& data) {
    if (!isPlayerId(member(root, "playerId"))) {
        return "playerId";
    }
    if (!readWholeNumber(root, "credits")) {
        return "credits";
    }
    const JsonValue* const order = findMember(root, "slots_order");
    if (!order) {
        return holdsPlayableMachine(data.m_slotsOrder) ? nullptr : "slots_order";
    }
    bool playable = false;
    forEachElement(*order, [&playable](const JsonValue& item) { playable = playable || isPlayableEntry(item); });
    return playable ? nullptr : "slots_order";
}

void applyIdentityAndProgress(const JsonValue& root, DataCenter& data) {
    data.m_playerId = readText(root, "playerId");
    data.setCoin(*readWholeNumber(root, "credits"));
    data.setGem(readInt64(root, "gems"));
    data.m_level = readInt(root, "level");
    data.m_experience = readInt64(root, "experience");
    data.m_levelMaxXp = readInt64(root, "level_max_xp");
    data.m_totalLifetimeSpins = readInt(root, "total_lifetime_spins");
    data.m_name = readText(root, "name");
    data.m_avatar = readText(root, "avatar");
    data.m_avatarViewSrv = readText(root, "avatar_view_srv");
    data.m_avatarUploadSrv = readText(root, "avatar_upload_srv");
    data.m_token = readText(root, "token");
    data.m_like = readInt(root, "like");
    data.m_tickets = readInt(root, "tickets");
    data.m_inviteCode = readText(root, "invite_code");
    data.m_inviteVerified = readInt(root, "invite_verified") == 1;
    data.m_isLevelUp = false;
}

// Unlike the identity fields, the addresses are replaced only when the answer names them;
// otherwise the ones already in DataCenter stay in use.
void applyServices(const JsonValue& root, DataCenter& data) {
    if (has(root, "app")) {
        const JsonValue& app = member(root, "app");
        data.m_versionAvailable = readInt(app, "version_available");
        data.m_versionMustLast = readInt(app, "version_must_last");
        if (has(app, "update_url")) {
            data.m_updateUrl = readText(app, "update_url");
        }
    }
    if (has(root, "tour_api")) {
        data.m_tourApi = readText(root, "tour_api");
    }
    if (has(root, "classic_slots_api")) {
        data.m_classicSlotsApi = readText(root, "classic_slots_api");
    }
}

// The other four fields are refreshed only when "daily_bonus" is 1. With any other value they keep
// what an earlier answer left, so readers must test m_dailyBonus first.
void applyDailyBonus(const JsonValue& root, DataCenter& data) {
    data.m_dailyBonus = readInt(root, "daily_bonus");
    if (data.m_dailyBonus != 1) {
        return;
    }
    data.m_dayLevel = readInt(root, "day_level");
    data.m_dayNextBonusCnt = readInt(root, "day_next_bonus_cnt");
    data.m_dayBonus = toIntList(member(root, "day_bonus"));
    data.m_dayMissBonus = toIntList(member(root, "day_miss_bonus"));
}

void applyAdvertisingHint(const JsonValue& root) {
    // Without a rate the hint always goes; with one, that many percent of log-ins send it.
    if (!has(root, "applovin_rate") || drawPercent() + 1 <= readInt(root, "applovin_rate")) {
        PlatformAPI::adApplovin();
    }
}

// Without "config" all three settings stay as they were. Within it each member has its own
// fallback: the interval returns to the default, the Tapjoy switch keeps its value unless an
// integer is given, and the invite bonus is overwritten in any case.
void applyConfig(const JsonValue& root, DataCenter& data) {
    if (!has(root, "config")) {
        return;
    }
    const JsonValue& config = member(root, "config");
    const JsonValue& interval = member(config, "applovin_interval");
    data.m_applovinInterval = isInt(interval) ? toInt(interval) : kDefaultApplovinInterval;
    const JsonValue& showTapjoy = member(config, "show_tapjoy");
    if (isInt(showTapjoy)) {
        data.m_showTapjoy = toInt(showTapjoy) == 1;
    }
    data.m_inviteBonus = readInt(config, "invite_bonus");
}

void applyFreeOffers(const JsonValue& root, DataCenter& data) {
    if (has(root, "frees")) {
        const JsonValue& frees = member(root, "frees");
        // Emptied first, so that a repeated log-in replaces the offers instead of appending to
        // them.
        data.m_frees.clear();
        forEachElement(frees, [&data](const JsonValue& item) {
            EarnFreeInfo info;
            info.id = readText(item, "id");
            info.rate = readInt(item, "rate");
            info.click = readInt(item, "click");
            info.active = readInt(item, "active");
            info.showOfferWall = readBool(item, "show_offer_wall");
            data.m_frees.push_back(std::move(info));
        });
    }
    // This loop stands outside the check above, so an answer without "frees" draws again over the
    // offers kept from an earlier one. Each entry gets its own draw, and the click and active
    // values of "TAPJOY" are stored whatever the draw says.
    for (const EarnFreeInfo& info : data.m_frees) {
        const bool drawn = drawPercent() + 1 < info.rate;
        if (info.id == "TAPJOY") {
            data.m_tapjoyClick = info.click;
            data.m_tapjoyActive = info.active;
            if (drawn) {
                PlatformAPI::initTapjoy();
            }
        } else if (info.id == "SSA") {
            if (drawn) {
                engine::log("todo");
            }
        } else if (info.id == "FYBER") {
            if (drawn) {
                PlatformAPI::initFyber();
            }
        } else if (info.id == "PAPAYA") {
            if (drawn) {
                PlatformAPI::initAppflood();
            }
        }
    }
}

// Keeps the order in which the answer lists the machines. An answer without "slots_order" leaves
// the former list alone, while a present one replaces it, even if the guest filter then drops
// entries.
void applySlotsOrder(const JsonValue& root, LoginKind kind, DataCenter& data) {
    if (!has(root, "slots_order")) {
        return;
    }
    const JsonValue& order = member(root, "slots_order");
    data.m_slotsOrder.clear();
    forEachElement(order, [&data, kind](const JsonValue& item) {
        SlotsInfo info;
        info.slotId = readInt(item, "slot_id");
        info.flag = readText(item, "flag");
        // A guest build knows only its own machines; an unknown id would have no screen.
        if (kind == LoginKind::Facebook || isKnownMachine(info.slotId)) {
            data.m_slotsOrder.push_back(std::move(info));
        }
    });
}

}  // namespace

bool isPlayerId(const JsonValue& value) {
    return (value.isString() && !toText(value).empty()) || toWholeNumber(value).has_value();
}

bool applyLoginAnswer(std::string_view body, LoginKind kind) {
    const JsonDocument answer = parse(body);
    const JsonValue& root = answer.root();
    if (!json_reading::isObject(root) || readText(root, "status") != "ok") {
        return false;
    }
    DataCenter& data = *DataCenter::getInstance();
    if (const char* const missing = missingLoginField(root, data)) {
        engine::log("login answer refused: no usable %s", missing);
        return false;
    }
    applyIdentityAndProgress(root, data);
    applyServices(root, data);
    applyDailyBonus(root, data);
    applyAdvertisingHint(root);
    applyConfig(root, data);
    if (kind == LoginKind::Facebook) {
        applyFreeOffers(root, data);
    }
    applySlotsOrder(root, kind, data);
    return true;
}
