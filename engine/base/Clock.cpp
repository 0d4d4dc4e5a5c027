#include "engine/base/Clock.h"

#include <chrono>

namespace engine {
namespace {

const Clock* g_clock = nullptr;

}  // namespace

int64_t deviceMilliseconds() {
    if (g_clock) {
        return g_clock->nowMilliseconds();
    }
    return systemMilliseconds();
}

int64_t systemMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void setClock(const Clock* clock) { g_clock = clock; }

}  // namespace engine
