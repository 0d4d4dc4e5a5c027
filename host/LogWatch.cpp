#include "LogWatch.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace host {

// m_listenerId is declared last, so the mutex and queue exist before a line can arrive.
LogWatch::LogWatch()
    : m_listenerId(engine::addLogListener([this](std::string_view line) {
          const std::lock_guard lock(m_mutex);
          if (m_lines.size() == kMaxLines) {
              m_lines.pop_front();
          }
          m_lines.emplace_back(line);
      })) {}

LogWatch::~LogWatch() { engine::removeLogListener(m_listenerId); }

bool LogWatch::consume(const std::vector<std::string>& texts) {
    const std::lock_guard lock(m_mutex);
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const std::string& line = m_lines[i];
        if (std::any_of(texts.begin(), texts.end(),
                        [&line](const std::string& text) { return line.find(text) != std::string::npos; })) {
            m_lines.erase(m_lines.begin(), m_lines.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return true;
        }
    }
    return false;
}

}  // namespace host
