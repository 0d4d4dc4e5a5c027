// Wakes one waiting thread once. The standard semaphore spins through a dozen sched_yield calls
// before it sleeps, and under load each of them is a context switch; this one either sleeps at
// once or, for a wait known to be short, spins on the processor without giving it up, since
// waking a sleeping thread takes tens of microseconds on a busy machine.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace server {

class WakeSignal {
public:
    void post();
    // Sleeps until posted.
    void wait();
    // Spins for at most `spin`, then sleeps until posted.
    void wait(std::chrono::microseconds spin);

private:
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::atomic<bool> m_isPosted{false};
};

}  // namespace server
