#include "Network/SpinAPIs.h"

#include "Network/JsonReading.h"

using namespace json_reading;

namespace {

constexpr int kNoRespinColumn = -1;

}  // namespace

void BombAPI::decode(const Json::Value& answer) {
    ClassicSlotsBasicAPI::decode(answer);
    if (const Json::Value* results = respinResults(answer)) {
        for (Json::ArrayIndex i = 0; i < m_spins.size(); ++i) {
            m_spins[i].respinWin = readInt(element(*results, i), "respin_win", 0);
        }
    }
}

void FlashAPI::decode(const Json::Value& answer) {
    ClassicSlotsBasicAPI::decode(answer);
    if (!m_success) {
        return;
    }
    m_respinColumn = kNoRespinColumn;
    if (const Json::Value* results = respinResults(answer)) {
        m_respinColumn = readInt(element(*results, 1), "respinColumn", kNoRespinColumn);
    }
}

void SSevenAPI::decode(const Json::Value& answer) {
    ClassicSlotsBasicAPI::decode(answer);
    if (const Json::Value* results = respinResults(answer)) {
        const Json::Value& respin = element(*results, 1);
        m_holdColumns = toIntList(member(respin, "holdColumn"));
        m_respinColumn = readInt(respin, "respinColumn", kNoRespinColumn);
    }
}
