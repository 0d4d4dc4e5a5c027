// The host's options, parsed from argv.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {

struct HostOptions {
    bool headless = false;
    bool fast = false;
    bool fullscreen = false;
    std::string scriptPath;
    std::string configPath;
    std::string dataDir;
    std::string logPath;
    bool showUsage = false;  // --help: print the usage and stop
};

// Null with `error` set for an unknown option or a missing value.
std::optional<HostOptions> parseCommandLine(const std::vector<std::string>& arguments, std::string& error);

extern const char* const kUsage;

}  // namespace host
