// Watches the log for the script's "until": remembers lines from any thread and finds a text
// among those not yet matched by an earlier wait, so a line that arrived before the wait began
// still counts.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace host {

class LogWatch {
public:
    // Lines kept for a later wait; older ones are dropped first, so a long run without a wait
    // does not grow without bound.
    static constexpr std::size_t kMaxLines = 10000;

    LogWatch();
    ~LogWatch();
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

    // True when a line holding one of `texts` came in since the last successful match; the
    // first such line and those before it are then used up.
    bool consume(const std::vector<std::string>& texts);

private:
    std::mutex m_mutex;
    std::deque<std::string> m_lines;
    int m_listenerId;
};

}  // namespace host
