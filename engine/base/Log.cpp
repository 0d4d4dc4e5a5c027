/*
 * Turns printf-style calls into lines and hands each line to standard error, an optional file and
 * the registered listeners. log() formats the text and logLine() passes it to callListeners(),
 * which writes the outputs and copies the listener list under one mutex, then calls the listeners
 * with the mutex released. Delivery and removal meet through each listener's call count and
 * removed flag, with callsDone signalled whenever a count drops. LogCapture is itself a listener
 * and guards its stored lines with a mutex of its own.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <condition_variable>
#include <cstdarg>
#include <map>
#include <memory>

namespace engine {
namespace {

// A listener is called outside the log mutex, so it may log itself or take its time without
// stalling other threads; `calls` lets removal wait for calls already under way.
struct Listener {
    explicit Listener(LogListener f) : function(std::move(f)) {}
    LogListener function;
    // Raised when a delivery copies the list and lowered when that delivery is done with the
    // listener, whether or not the function was called.
    int calls = 0;  // guarded by the log mutex
    bool removed = false;  // guarded by the log mutex
};

struct LogState {
    std::mutex mutex;
    std::condition_variable callsDone;
    // Shared ownership keeps an erased listener alive for deliveries that already copied it;
    // ordering by id calls listeners in the order they were added.
    std::map<int, std::shared_ptr<Listener>> listeners;
    int nextId = 1;
    bool toStderr = true;
    std::unique_ptr<FILE, int (*)(FILE*)> file{nullptr, &std::fclose};
};

LogState& state() {
    static LogState s;
    return s;
}

// Listeners this thread is calling now, so one can remove itself without waiting on itself.
thread_local std::vector<const Listener*> t_callingNow;

void callListeners(LogState& s, std::string_view line) {
    std::vector<std::shared_ptr<Listener>> snapshot;
    {
        const std::lock_guard lock(s.mutex);
        if (s.toStderr) {
            // The explicit length is needed because a string_view need not end in a null
            // character.
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        }
        if (s.file) {
            std::fprintf(s.file.get(), "%.*s\n", static_cast<int>(line.size()), line.data());
            std::fflush(s.file.get());
        }
        snapshot.reserve(s.listeners.size());
        for (const auto& [id, listener] : s.listeners) {
            // Counted under the same lock as the copy, so a removal that comes later sees this
            // delivery and can wait for it.
            ++listener->calls;
            snapshot.push_back(listener);
        }
    }
    for (const std::shared_ptr<Listener>& listener : snapshot) {
        bool removed = false;
        {
            // The listener may have been removed since the list was copied, for instance by one
            // called earlier in this loop.
            const std::lock_guard lock(s.mutex);
            removed = listener->removed;
        }
        if (!removed) {
            t_callingNow.push_back(listener.get());
            listener->function(line);
            t_callingNow.pop_back();
        }
        const std::lock_guard lock(s.mutex);
        --listener->calls;
        s.callsDone.notify_all();
    }
}

}  // namespace

void logLine(std::string_view line) { callListeners(state(), line); }

void log(const char* format, ...) {
    char stackBuffer[1024];
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up args, so a second pass over a long text needs its own copy.
    va_copy(copy, args);
    const int length = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, args);
    va_end(args);
    if (length < 0) {
        va_end(copy);
        return;
    }
    // The length excludes the terminator: 1023 characters still fit in the buffer, 1024 take the
    // second pass.
    if (static_cast<std::size_t>(length) < sizeof stackBuffer) {
        va_end(copy);
        logLine(std::string_view(stackBuffer, static_cast<std::size_t>(length)));
        return;
    }
    // One extra character makes room for the terminator, which the resize below cuts off again.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, copy);
    va_end(copy);
    text.resize(static_cast<std::size_t>(length));
    logLine(text);
}

bool setLogFile(const std::string& path) {
    LogState& s = state();
    const std::lock_guard lock(s.mutex);
    // The old file is closed first, so when the new one cannot be opened, file output stays off
    // and the result is false.
    s.file.reset();
    if (path.empty()) {
        return true;
    }
    s.file.reset(std::fopen(path.c_str(), "a"));
    return s.file != nullptr;
}

void setLogToStderr(bool enabled) {
    LogState& s = state();
    const std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

int addLogListener(LogListener listener) {
    LogState& s = state();
    const std::lock_guard lock(s.mutex);
    const int id = s.nextId++;
    s.listeners.emplace(id, std::make_shared<Listener>(std::move(listener)));
    return id;
}

void removeLogListener(int id) {
    LogState& s = state();
    std::unique_lock lock(s.mutex);
    const auto found = s.listeners.find(id);
    if (found == s.listeners.end()) {
        return;
    }
    // Keeps the listener alive for the wait below after the map has let go of it.
    const std::shared_ptr<Listener> listener = found->second;
    s.listeners.erase(found);
    listener->removed = true;
    // A listener removing itself during its only call has calls 1 and ownCalls 1, so the wait ends
    // at once; with a second call on another thread, calls is 2 and the wait lasts until it drops
    // to 1.
    const auto ownCalls = std::count(t_callingNow.begin(), t_callingNow.end(), listener.get());
    // Once this returns the listener is never called again, so its owner may go.
    s.callsDone.wait(lock, [&] { return listener->calls == ownCalls; });
}

void assertFailed(const char* message, const char* file, const char* function, int line) {
    log("Assert failed: %s", message);
    log("error: %s:%d: in %s", file, line, function);
}

// Lines can arrive from other threads as soon as the listener is added, so m_listenerId must stay
// declared after m_mutex and m_lines, which are then already built.
LogCapture::LogCapture()
    : m_listenerId(addLogListener([this](std::string_view line) {
          const std::lock_guard lock(m_mutex);
          m_lines.emplace_back(line);
      })) {}

// Must run before the members go, since the listener writes to them through this.
LogCapture::~LogCapture() { removeLogListener(m_listenerId); }

std::vector<std::string> LogCapture::lines() const {
    const std::lock_guard lock(m_mutex);
    return m_lines;
}

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

// Counts matching lines, not matches: a line holding the text twice adds one.
std::size_t LogCapture::count(std::string_view text) const {
    const std::lock_guard lock(m_mutex);
    std::size_t n = 0;
    for (const std::string& line : m_lines) {
        if (line.find(text) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

void LogCapture::clear() {
    const std::lock_guard lock(m_mutex);
    m_lines.clear();
}

}  // namespace engine
