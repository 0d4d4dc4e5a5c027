// Source of randomness for spins: an interface so that tests and simulations replay a fixed seed
// while the server draws from a generator seeded by the operating system.
#pragma once

#include <cstdint>
#include <random>

namespace server::slots {

class Random {
public:
    virtual ~Random() = default;
    // A uniform integer in [0, bound); bound must be at least 1.
    virtual uint32_t below(uint32_t bound) = 0;
};

// Not thread-safe: give each thread (or each request) its own.
class SeededRandom final : public Random {
public:
    explicit SeededRandom(uint64_t seed) : m_engine(seed) {}
    // A generator seeded from std::random_device, for live play.
    static SeededRandom fromOperatingSystem();

    uint32_t below(uint32_t bound) override;

private:
    std::mt19937_64 m_engine;
};

}  // namespace server::slots
