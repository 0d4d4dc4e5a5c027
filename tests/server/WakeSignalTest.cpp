#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "core/WakeSignal.h"

namespace server::test {
namespace {

using namespace std::chrono_literals;

void waitFor(WakeSignal& signal, std::optional<std::chrono::microseconds> spin) {
    spin ? signal.wait(*spin) : signal.wait();
}

// Sleeping at once, spinning shorter than the wait (then sleeping), and spinning through it.
const std::optional<std::chrono::microseconds> kWaits[] = {std::nullopt, 50us, 2'000'000us};

TEST(WakeSignal, AWaitEndsOnlyOnceThePostHasComeAndAfterItAtOnce) {
    for (const auto& spin : kWaits) {
        WakeSignal signal;
        std::atomic<bool> posting{false};
        std::atomic<bool> sawPost{false};
        std::thread waiter([&] {
            waitFor(signal, spin);
            sawPost = posting.load();
        });
        std::this_thread::sleep_for(20ms);
        posting = true;
        signal.post();
        waiter.join();
        EXPECT_TRUE(sawPost) << (spin ? spin->count() : -1);

        // Posted already: a second wait does not block.
        const auto started = std::chrono::steady_clock::now();
        waitFor(signal, spin);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    }
}

}  // namespace
}  // namespace server::test
