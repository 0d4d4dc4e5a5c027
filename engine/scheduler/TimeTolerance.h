// How game time is compared: frame times are sums of float steps, so a duration counts as
// reached within a microsecond. Without it a 0.5 s action at 1/60 s steps could end a frame late.
#pragma once

namespace engine {

inline constexpr double kTimeTolerance = 1e-6;

constexpr bool reachedTime(double elapsed, double duration) { return elapsed + kTimeTolerance >= duration; }

}  // namespace engine
