// Where a spin's stops come from: by default the serving thread's generator, seeded by the
// operating system; with the `spin_seed` setting one generator shared by every spin, so that a
// lone player's session plays the same reels each run (end-to-end tests, never a paying service).
#pragma once

#include <cstdint>
#include <mutex>

#include "slots/Random.h"
#include "slots/SpinEngine.h"

namespace server {

class SpinDraws {
public:
    // A seed of 0 draws from the operating system.
    explicit SpinDraws(int64_t seed);

    slots::SpinOutcome spin(int machineId, int64_t bet);
    bool isSeeded() const { return m_seeded; }

private:
    bool m_seeded;
    std::mutex m_mutex;
    slots::SeededRandom m_seededRandom;
};

}  // namespace server
