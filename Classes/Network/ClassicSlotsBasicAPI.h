// The spin request of every machine: sends the bet, decodes the results, the account after the
// spin and its win tiers. The machines' classes differ only by address (SpinAPIs.h) and, for
// three of them, by a few extra fields.
#pragma once

#include <string>
#include <vector>

#include "Network/BaseNetworkRequest.h"
#include "Network/JsonReading.h"
#include "Network/SpinData.h"

class ClassicSlotsBasicAPI : public BaseNetworkRequest {
public:
    // Spins wait longer than the other requests.
    static constexpr float kSpinTimeout = 20.0f;

    void decode(std::string body) override;
    // The base decoder; the machines with extra fields run it first, then read theirs.
    virtual void decode(const json_reading::JsonValue& answer);
    using BaseNetworkRequest::decode;

    static std::vector<std::vector<int>> getNumberMatrix(const json_reading::JsonValue& value);
    static std::vector<Combination> getCombinations(const json_reading::JsonValue& value);
    // Values of "TINY_WIN", "SMALL_WIN", "MIDDLE_WIN", "HIGH_WIN" present, in that order.
    static std::vector<int> decodeWinType(const json_reading::JsonValue& value);
    // Values of "BIG_WIN", "SUPER_WIN", "MEGA_WIN" present, in that order: the length is the
    // tier reached, the last value the amount the big-win screen shows.
    static std::vector<int> decodeBigWinType(const json_reading::JsonValue& value);

    std::vector<SpinData> m_spins;
    bool m_winFree = false;
    bool m_winMoreFree = false;
    std::vector<int> m_winTypes;
    std::vector<int> m_bigWinTypes;
    std::vector<int> m_totalBigWinTypes;
    // Position of the answered bet in the player's bet list.
    int m_betIndex = 0;

protected:
    // "result"."data" of an accepted answer that decoded into more than one result, else null:
    // what the machines with respins read their extra fields from.
    const json_reading::JsonValue* respinResults(const json_reading::JsonValue& answer) const;

    // The address of the machine's spin service `game` ("lanternaDiamond", ...) for this bet.
    static std::string spinAddress(const char* game, int bet);
};

// One machine's spin request: `create` builds its address from Self::kGame.
template <class Self, class Decoder = ClassicSlotsBasicAPI>
class SpinRequest : public Decoder {
public:
    static Self* create(GGHTTPRequestDelegate* delegate, int bet) {
        const std::string url = Decoder::spinAddress(Self::kGame, bet);
        return engine::createAutoreleased<Self>(delegate, url.c_str(), GGHTTPRequest::kMethodGet,
                                                ClassicSlotsBasicAPI::kSpinTimeout);
    }
};
