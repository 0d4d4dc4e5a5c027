/*
 * Turns a played spin into the JSON the client reads. spin checks its arguments, lets playSpin
 * decide the results in multiples of the bet, then multiplies by the bet and writes one object per
 * result while a running total grows. That total becomes totalWin and selects the win tiers.
 * writeSpinResult then moves the finished trees into the answer.
 */
#include "SpinEngine.h"

#include "SpinPlay.h"

#include <stdexcept>
#include <utility>

namespace server::slots {
namespace {

// A line that pays nothing gives an empty array, not an entry with a win of 0. The element and the
// chosen reels come from the evaluated line; the row is the middle one for every reel.
Json::Value combinationsOf(const LineWin& line, int64_t bet)
{
    Json::Value combinations(Json::arrayValue);
    if (line.pays == 0) return combinations;
    Json::Value combination(Json::objectValue);
    combination["win"] = Json::Int64(line.pays * bet);
    combination["element"] = line.element;
    combination["lineIndex"] = 0;
    for (int reel = 0; reel < kReels; ++reel) {
        combination["winLine"].append(kMiddleRow);
        combination["lineChoose"].append(line.chosen[reel] ? 1 : 0);
    }
    combinations.append(std::move(combination));
    return combinations;
}

// The outer array runs over reels and the inner one over rows, so the client gets columns, not
// rows.
Json::Value matrixOf(const Window& window)
{
    Json::Value matrix(Json::arrayValue);
    for (const Column& column : window) {
        Json::Value cells(Json::arrayValue);
        for (const int symbol : column) cells.append(symbol);
        matrix.append(std::move(cells));
    }
    return matrix;
}

// The respin members the client reads from the second result.
void addRespinColumns(const Machine& machine, const PlayedSpin& played, Json::Value& second)
{
    if (!played.respinReel) return;
    // respinReel is set only by the single-respin rule, so the feature holds that alternative here
    // and std::get cannot throw.
    const RespinChoice choice = std::get<SingleRespinRule>(machine.definition().feature).choice;
    if (choice == RespinChoice::FixedReel) return;  // the client knows which reel that is
    const int respinReel = *played.respinReel;
    // Reels count from 0 here and from 1 for the client.
    second["respinColumn"] = respinReel + 1;
    if (choice != RespinChoice::MatchingPair) return;
    second["holdColumn"] = Json::Value(Json::arrayValue);
    // Held reels get 1 and the respun one 0: with three reels and reel 2 respun, holdColumn is [1,
    // 1, 0] and respinColumn 3.
    for (int reel = 0; reel < kReels; ++reel) second["holdColumn"].append(reel == respinReel ? 0 : 1);
}

}  // namespace

bool isKnownMachine(int machineId) { return findMachine(machineId) != nullptr; }

bool isValidBet(int64_t bet) { return bet >= 1 && bet <= kMaxBet; }

SpinOutcome spin(int machineId, int64_t bet, Random& random)
{
    if (!isKnownMachine(machineId)) throw std::invalid_argument("unknown machine");
    if (!isValidBet(bet)) throw std::invalid_argument("bet out of range");
    const Machine& machine = machineById(machineId);
    const PlayedSpin played = playSpin(machine, random);
    // Only a series whose prizes pay gets the "respin_win" member; it then appears on every
    // result, even when 0.
    const auto* series = std::get_if<SeriesRule>(&machine.definition().feature);
    const bool paysPrizes = series != nullptr && series->prizePays > 0;

    SpinOutcome outcome;
    int64_t paidSoFar = 0;
    for (const PlayedResult& result : played.results) {
        Json::Value data(Json::objectValue);
        // Line and prize are reported apart but summed in the total: at bet 50, a line of 3 and a
        // prize of 2 give "win" 150, "respin_win" 100, and add 250 to "total_win". An unpaid
        // result adds nothing and lists no combinations, though its matrix is still shown.
        const int64_t lineWin = result.paid ? result.pays.line.pays * bet : 0;
        const int64_t prize = result.paid ? result.pays.prize * bet : 0;
        paidSoFar += lineWin + prize;
        data["matrix"] = matrixOf(machine.window(result.stops));
        data["combinations"] = result.paid ? combinationsOf(result.pays.line, bet) : Json::Value(Json::arrayValue);
        data["win"] = Json::Int64(lineWin);
        data["extraTotalWin"] = 0;
        data["total_win"] = Json::Int64(paidSoFar);
        if (paysPrizes) data["respin_win"] = Json::Int64(prize);
        outcome.results.append(std::move(data));
    }
    // The size check guards results[1], which exists only when a feature added a result.
    if (played.results.size() > 1) addRespinColumns(machine, played, outcome.results[1]);
    outcome.totalWin = paidSoFar;
    outcome.featureTriggered = played.results.size() > 1;
    outcome.winType = winTypeOf(outcome.totalWin, bet);
    outcome.totalWinType = totalWinTypeOf(outcome.totalWin, bet);
    return outcome;
}

void writeSpinResult(SpinOutcome outcome, Json::Value& result)
{
    result["data"] = std::move(outcome.results);
    result["win_type"] = std::move(outcome.winType);
    result["total_win_type"] = std::move(outcome.totalWinType);
    result["win_free"] = false;
    result["win_more_free"] = false;
}

}  // namespace server::slots
