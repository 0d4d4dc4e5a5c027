/*
 * Adds the machine-specific respin fields to what the common spin decoding has read. Each decode
 * runs the base version first and then looks at the respin results, if the answer has them.
 */
#include "Network/SpinAPIs.h"

#include "Network/JsonReading.h"

using namespace json_reading;

namespace {

constexpr int kNoRespinColumn = -1;

}  // namespace

void BombAPI::decode(const JsonValue& answer) {
    ClassicSlotsBasicAPI::decode(answer);
    if (const JsonValue* const results = respinResults(answer)) {
        std::size_t index = 0;
        forEachElement(*results, [this, &index](const JsonValue& spin) {
            // Results are matched to the decoded spins by position; surplus results are ignored,
            // and a missing "respin_win" counts as 0.
            if (index < m_spins.size()) {
                m_spins[index++].respinWin = readInt(spin, "respin_win", 0);
            }
        });
    }
}

void FlashAPI::decode(const JsonValue& answer) {
    ClassicSlotsBasicAPI::decode(answer);
    if (!m_success) {
        return;
    }
    // Reset before reading, so a successful spin without a respin reports -1. A failed answer
    // returns earlier and leaves the field alone.
    m_respinColumn = kNoRespinColumn;
    if (const JsonValue* const results = respinResults(answer)) {
        m_respinColumn = readInt(element(*results, 1), "respinColumn", kNoRespinColumn);
    }
}

void SSevenAPI::decode(const JsonValue& answer) {
    ClassicSlotsBasicAPI::decode(answer);
    // Both fields change only when there are respin results; otherwise a new object keeps an empty
    // hold list and column 0.
    if (const JsonValue* const results = respinResults(answer)) {
        const JsonValue& respin = element(*results, 1);
        m_holdColumns = toIntList(member(respin, "holdColumn"));
        m_respinColumn = readInt(respin, "respinColumn", kNoRespinColumn);
    }
}
