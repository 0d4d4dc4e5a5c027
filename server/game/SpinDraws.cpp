#include "game/SpinDraws.h"

#include "game/ThreadRandom.h"

namespace server {

SpinDraws::SpinDraws(int64_t seed) : m_seeded(seed != 0), m_seededRandom(static_cast<uint64_t>(seed)) {}

slots::SpinOutcome SpinDraws::spin(int machineId, int64_t bet) {
    if (!m_seeded) {
        return slots::spin(machineId, bet, threadRandom());
    }
    // One sequence for every spin, in the order they are drawn.
    const std::lock_guard lock(m_mutex);
    return slots::spin(machineId, bet, m_seededRandom);
}

}  // namespace server
