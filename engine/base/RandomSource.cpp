#include "engine/base/RandomSource.h"

#include <sys/random.h>

#include <cerrno>
#include <optional>
#include <random>

namespace engine {
namespace {

struct Sequence {
    uint64_t seed = 0;
    std::mt19937_64 generator;
};

std::optional<Sequence>& sequence() {
    static std::optional<Sequence> current;
    return current;
}

Sequence& seeded() {
    if (!sequence()) {
        seedRandom(freshRandomSeed());
    }
    return *sequence();
}

}  // namespace

uint64_t freshRandomSeed() {
    uint64_t seed = 0;
    ssize_t got = -1;
    do {
        got = getrandom(&seed, sizeof seed, 0);
    } while (got < 0 && errno == EINTR);
    if (got == static_cast<ssize_t>(sizeof seed)) {
        return seed;
    }
    // Kernels without getrandom: the library's device source reads the same pool.
    std::random_device device("/dev/urandom");
    return (static_cast<uint64_t>(device()) << 32) | device();
}

uint32_t randomNumber() { return static_cast<uint32_t>(seeded().generator() >> 32); }

void seedRandom(uint64_t seed) { sequence() = Sequence{seed, std::mt19937_64(seed)}; }

uint64_t randomSeed() { return seeded().seed; }

}  // namespace engine
