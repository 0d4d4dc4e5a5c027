// Small operations many screens share: number and time texts, the device clock, random numbers,
// scene changes and quitting. Keeps no state; call the class operations directly.
#pragma once

#include <cstdint>
#include <string>

#include "Data/Singleton.h"
#include "engine/base/Ref.h"

namespace engine {
class Scene;
}

class CustomUtil : public engine::Ref, public Singleton<CustomUtil> {
public:
    CustomUtil() = default;

    static std::string int2Str(long long v);
    // Thousands separators: 1234567 -> "1,234,567"; negatives keep their sign in front: "-1,000".
    static std::string formatNumber(long long v);
    static std::string formatCoins(long long v);
    static std::string formatCoins2(long long v);
    // Three figures and a unit where the full number has no room: 1234567 -> "1.23M",
    // 45600 -> "45.6K", 999 -> "999"; K, M, B and T.
    static std::string formatShort(long long v);
    // "hh:mm:ss", hours not limited to 24; 0 or less gives "00:00:00".
    static std::string formatTimeout(long long seconds);
    // The noun that agrees with the count: (1, "prize", "prizes") -> "prize", (0, ...) -> "prizes".
    static std::string nounFor(long long count, const std::string& one, const std::string& many);

    // The device clock, milliseconds since 1970.
    static long long getCurrentTime();
    // From the engine's seeded generator (a recorded session draws the same); reduce with a modulo.
    static uint32_t randNum();
    // The generator needs no seed; kept for the callers that ask for one.
    static void randSeed() {}

    // Runs the scene when none runs yet, else cross-fades to it over 0.6 s.
    static void replaceScene(engine::Scene* scene);
    // Ends the main loop, which closes the application.
    static void gameExit();
};
