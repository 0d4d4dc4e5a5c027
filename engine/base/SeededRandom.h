// A small seeded generator (SplitMix64) whose sequence is the same on every machine, compiler and
// standard library: what an effect that must replay frame for frame draws its variation from.
// Not for anything a player could gain from guessing.
#pragma once

#include <cstdint>

namespace engine {

class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed = 0) : m_state(seed) {}

    uint64_t next();
    // Uniform in [0, 1).
    float unit();
    // Uniform in [centre - spread, centre + spread).
    float around(float centre, float spread);

private:
    uint64_t m_state;
};

}  // namespace engine
