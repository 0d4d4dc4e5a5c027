// Where the server's log lines go: stderr by default, a capture in tests.
#pragma once

#include <functional>
#include <string>

namespace server {

using LogSink = std::function<void(const std::string& line)>;

// Writes the line and a newline to stderr in one call, so lines of threads do not mix.
void logToStandardError(const std::string& line);

}  // namespace server
