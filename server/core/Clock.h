// Server time in milliseconds since 1970. A function, so tests can run days and tournaments
// forward without waiting.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace server {

using Clock = std::function<int64_t()>;

inline int64_t systemMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace server
