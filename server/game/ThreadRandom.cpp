/*
 * Keeps one generator per thread, seeded on that thread's first call.
 */
#include "game/ThreadRandom.h"

namespace server {

slots::Random& threadRandom() {
    thread_local slots::SeededRandom random = slots::SeededRandom::fromOperatingSystem();
    return random;
}

}  // namespace server
