// The game's random numbers (reel symbols, sounds, the daily bonus draw): one generator seeded
// once, so that a recorded seed plays a session's draws again. Not for keys or secrets.
// Main thread only.
#pragma once

#include <cstdint>

namespace engine {

// The next number; the first call seeds from the system's entropy unless a seed was set.
uint32_t randomNumber();
// Restarts the sequence from `seed`.
void seedRandom(uint64_t seed);
// The seed the sequence started from (after randomNumber() or seedRandom()).
uint64_t randomSeed();
// A seed from the system's entropy.
uint64_t freshRandomSeed();

}  // namespace engine
