#include "game/DailyBonus.h"

#include <json/reader.h>

#include <algorithm>
#include <array>
#include <numeric>

#include "core/CompactJson.h"
#include "game/ThreadRandom.h"

namespace server {
namespace {

constexpr std::array<int64_t, 8> kPrizes = {500, 1000, 1500, 2000, 3000, 5000, 8000, 10000};

// Each draw is independent, so one offer can hold the same prize several times.
int64_t drawPrize() { return kPrizes[threadRandom().below(static_cast<uint32_t>(kPrizes.size()))]; }

std::vector<int64_t> drawPrizes(int count) {
    std::vector<int64_t> values(static_cast<size_t>(count));
    std::generate(values.begin(), values.end(), drawPrize);
    return values;
}

Json::Value toJson(const std::vector<int64_t>& values) {
    Json::Value array(Json::arrayValue);
    for (const int64_t v : values) {
        array.append(Json::Int64(v));
    }
    return array;
}

std::vector<int64_t> fromJson(const Json::Value& array) {
    std::vector<int64_t> values;
    for (const Json::Value& v : array) {
        values.push_back(v.asInt64());
    }
    return values;
}

std::string storedText(const DailyOffer& offer) {
    Json::Value stored(Json::objectValue);
    stored["streak"] = Json::Int64(offer.streak);
    stored["prizes"] = toJson(offer.prizes);
    stored["missed"] = toJson(offer.missed);
    return compactJson(stored);
}

std::optional<DailyOffer> parseStored(const std::string& text) {
    Json::CharReaderBuilder builder;
    Json::Value stored;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // Text that is not a JSON object gives nothing, and offerDailyBonus then draws a new offer in
    // its place.
    if (!reader->parse(text.data(), text.data() + text.size(), &stored, &errors) || !stored.isObject()) {
        return std::nullopt;
    }
    return DailyOffer{stored["streak"].asInt64(), fromJson(stored["prizes"]), fromJson(stored["missed"])};
}

}  // namespace

int64_t serverDay(int64_t milliseconds) {
    constexpr int64_t kDay = 86'400'000;
    // Division truncates towards zero, so negative times are shifted first to round down: -1 ms
    // falls on day -1, not day 0.
    return milliseconds >= 0 ? milliseconds / kDay : (milliseconds - kDay + 1) / kDay;
}

int64_t DailyOffer::picksTomorrow() const { return std::min<int64_t>(streak + 1, kDailyMaxPicks); }

std::optional<DailyOffer> offerDailyBonus(Connection& connection, const Account& account, int64_t today) {
    if (account.dailyCollectedDay == today) {
        return std::nullopt;
    }
    // A second log-in on the same day gets the same offer back, so prizes cannot be redrawn by
    // logging in again.
    if (account.dailyOfferDay == today) {
        if (auto stored = parseStored(account.dailyOffer)) {
            return stored;
        }
    }
    DailyOffer offer;
    // The streak follows the day last collected, not the last log-in. Collected yesterday with a
    // streak of 2, it becomes 3, giving 3 prizes and 12 missed cups; after a skipped day it starts
    // again at 1.
    offer.streak = account.dailyCollectedDay == today - 1 ? account.dailyStreak + 1 : 1;
    const int picks = static_cast<int>(std::min<int64_t>(offer.streak, kDailyMaxPicks));
    offer.prizes = drawPrizes(picks);
    offer.missed = drawPrizes(kDailyCups - picks);

    auto update = connection.prepare("UPDATE accounts SET daily_offer_day = ?, daily_offer = ? WHERE id = ?");
    update->bindAll(today, storedText(offer), account.id);
    update->run();
    return offer;
}

void writeDailyOffer(const std::optional<DailyOffer>& offer, Json::Value& answer) {
    answer["daily_bonus"] = offer ? 1 : 0;
    if (!offer) {
        return;
    }
    answer["day_level"] = Json::Int64(offer->streak);
    answer["day_next_bonus_cnt"] = Json::Int64(offer->picksTomorrow());
    answer["day_bonus"] = toJson(offer->prizes);
    answer["day_miss_bonus"] = toJson(offer->missed);
}

Answer collectDailyBonus(const GameContext& context, int64_t playerId) {
    Answer answer;
    context.storage.write([&](Connection& connection) {
        const auto account = lockAccount(connection, playerId) ? loadAccount(connection, playerId) : std::nullopt;
        if (!account) {
            answer = refused(404, "unknown_player");
            return;
        }
        const int64_t today = serverDay(context.nowMilliseconds());
        const auto offer = offerDailyBonus(connection, *account, today);
        if (!offer) {
            answer = refused(409, "already_collected");
            return;
        }
        const int64_t prize = std::accumulate(offer->prizes.begin(), offer->prizes.end(), int64_t{0});
        const int64_t credits = account->credits + prize;
        auto update = connection.prepare(
            "UPDATE accounts SET credits = ?, daily_streak = ?, daily_collected_day = ?, daily_offer = '' WHERE id = ?");
        update->bindAll(credits, offer->streak, today, playerId);
        update->run();

        Json::Value body(Json::objectValue);
        body["newCredits"] = Json::Int64(credits);
        body["collected"] = Json::Int64(prize);
        body["day_level"] = Json::Int64(offer->streak);
        answer = accepted(std::move(body));
    });
    if (answer.httpStatus == 200) {
        ++context.metrics->dailyBonuses;
        context.metrics->dailyBonusCoins += static_cast<uint64_t>(answer.body["collected"].asInt64());
    }
    return answer;
}

}  // namespace server
