#include "core/WakeSignal.h"

namespace server {
namespace {

void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

}  // namespace

void WakeSignal::post() {
    // Posted and notified under the lock: the woken thread may end the signal's life as soon as
    // it has the lock.
    const std::lock_guard lock(m_mutex);
    m_isPosted.store(true, std::memory_order_release);
    m_posted.notify_one();
}

void WakeSignal::wait() {
    std::unique_lock lock(m_mutex);
    m_posted.wait(lock, [this] { return m_isPosted.load(std::memory_order_relaxed); });
}

void WakeSignal::wait(std::chrono::microseconds spin) {
    const auto until = std::chrono::steady_clock::now() + spin;
    while (!m_isPosted.load(std::memory_order_acquire)) {
        for (int i = 0; i < 64; ++i) {
            relax();
        }
        if (std::chrono::steady_clock::now() >= until) {
            wait();
            return;
        }
    }
    // The poster may still hold the lock; once it is ours, the poster is done with the signal.
    const std::lock_guard lock(m_mutex);
}

}  // namespace server
