#include "Random.h"

namespace server::slots {

SeededRandom SeededRandom::fromOperatingSystem()
{
    std::random_device device;
    const uint64_t seed = (static_cast<uint64_t>(device()) << 32) ^ device();
    return SeededRandom(seed);
}

uint32_t SeededRandom::below(uint32_t bound)
{
    // uniform_int_distribution rejects the biased tail, so every stop is exactly equally likely.
    std::uniform_int_distribution<uint32_t> distribution(0, bound - 1);
    return distribution(m_engine);
}

}  // namespace server::slots
