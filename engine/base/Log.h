// The engine's log: printf-style lines to standard error (and a file, when set), with listeners
// so tests and the script runner can observe lines. Safe to call from any thread; listeners run
// outside the log's lock, on the logging thread, and may log themselves.
#pragma once

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(std::string_view line);

// Also append every line to this file (in addition to standard error); empty path stops it.
bool setLogFile(const std::string& path);
// Standard error output can be silenced, e.g. for benchmarks; listeners still hear every line.
void setLogToStderr(bool enabled);

using LogListener = std::function<void(std::string_view line)>;
int addLogListener(LogListener listener);
// Once this returns the listener is not called again: it waits for calls under way on other
// threads (a listener may remove itself).
void removeLogListener(int id);

// A broken precondition: logs "Assert failed: <message>", then an error line with file, function
// and line, and returns so execution goes on.
void assertFailed(const char* message, const char* file, const char* function, int line);

// Records every line logged during its lifetime.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(std::string_view text) const;
    std::size_t count(std::string_view text) const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
    int m_listenerId;
};

}  // namespace engine

#define ENGINE_ASSERT(condition, message)                                     \
    do {                                                                      \
        if (!(condition)) {                                                   \
            ::engine::assertFailed((message), __FILE__, __func__, __LINE__); \
        }                                                                     \
    } while (false)
