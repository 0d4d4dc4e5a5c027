#include "engine/base/Log.h"

#include <cstdarg>
#include <map>
#include <memory>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, LogListener> listeners;
    int nextId = 1;
    bool toStderr = true;
    std::unique_ptr<FILE, int (*)(FILE*)> file{nullptr, &std::fclose};
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void logLine(std::string_view line) {
    LogState& s = state();
    const std::lock_guard lock(s.mutex);
    if (s.toStderr) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
    if (s.file) {
        std::fprintf(s.file.get(), "%.*s\n", static_cast<int>(line.size()), line.data());
        std::fflush(s.file.get());
    }
    for (const auto& [id, listener] : s.listeners) {
        listener(line);
    }
}

void log(const char* format, ...) {
    char stackBuffer[1024];
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, args);
    va_end(args);
    if (length < 0) {
        va_end(copy);
        return;
    }
    if (static_cast<std::size_t>(length) < sizeof stackBuffer) {
        va_end(copy);
        logLine(std::string_view(stackBuffer, static_cast<std::size_t>(length)));
        return;
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, copy);
    va_end(copy);
    text.resize(static_cast<std::size_t>(length));
    logLine(text);
}

bool setLogFile(const std::string& path) {
    LogState& s = state();
    const std::lock_guard lock(s.mutex);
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
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void removeLogListener(int id) {
    LogState& s = state();
    const std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

void assertFailed(const char* message, const char* file, const char* function, int line) {
    log("Assert failed: %s", message);
    log("error: %s:%d: in %s", file, line, function);
}

LogCapture::LogCapture()
    : m_listenerId(addLogListener([this](std::string_view line) {
          const std::lock_guard lock(m_mutex);
          m_lines.emplace_back(line);
      })) {}

LogCapture::~LogCapture() { removeLogListener(m_listenerId); }

std::vector<std::string> LogCapture::lines() const {
    const std::lock_guard lock(m_mutex);
    return m_lines;
}

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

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
