#include "engine/base/SeededRandom.h"

namespace engine {

uint64_t SeededRandom::next() {
    uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

float SeededRandom::unit() {
    // The top 24 bits fill a float's mantissa exactly, so the value never rounds up to 1.
    return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f);
}

float SeededRandom::around(float centre, float spread) { return centre + spread * (2.0f * unit() - 1.0f); }

}  // namespace engine
