// The host's options, parsed from argv.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

// One --shot FRAME:PNG of a replay: the picture at the end of that frame.
struct FrameShot {
    uint64_t frame = 0;
    std::string path;
};

struct HostOptions {
    bool headless = false;
    bool fast = false;
    bool fullscreen = false;
    // The window's size in screen points (--size WxH), and the frame's size of a headless run.
    int width = 1280;
    int height = 720;
    std::string scriptPath;
    std::string configPath;
    std::string dataDir;
    std::string logPath;
    std::string recordPath;      // --record: write the session to this file
    std::string replayPath;      // --replay: play this recording instead of the outside world
    std::string replayInfoPath;  // --replay-info: describe this recording and stop
    std::optional<uint64_t> untilFrame;  // --until: end the replay after this frame
    std::vector<FrameShot> shots;
    bool showUsage = false;  // --help: print the usage and stop
};

// Null with `error` set for an unknown option or a missing value.
std::optional<HostOptions> parseCommandLine(const std::vector<std::string>& arguments, std::string& error);

// The one line printed with a wrong option.
extern const char* const kUsage;

// What --help prints: the options, the keys, the services the game needs, the settings and the
// data folder (`dataFolder`, where this run would keep its data).
std::string helpText(const std::string& dataFolder, const std::vector<std::string>& settingKeys);

}  // namespace host
