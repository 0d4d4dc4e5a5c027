#include "CommandLine.h"

#include <charconv>
#include <cstdio>

namespace host {
namespace {

std::optional<uint64_t> parseFrame(const std::string& text) {
    uint64_t frame = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), frame);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return frame;
}

std::optional<FrameShot> parseShot(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon + 1 == text.size()) {
        return std::nullopt;
    }
    const auto frame = parseFrame(text.substr(0, colon));
    if (!frame) {
        return std::nullopt;
    }
    return FrameShot{*frame, text.substr(colon + 1)};
}

// Options that only mean something together, or not at all together.
std::string checkSessionOptions(const HostOptions& options) {
    if (!options.recordPath.empty() && !options.replayPath.empty()) {
        return "--record and --replay cannot go together";
    }
    if (options.replayPath.empty() && (options.untilFrame || !options.shots.empty())) {
        return "--until and --shot belong to --replay";
    }
    if (!options.replayPath.empty() && !options.scriptPath.empty()) {
        return "a replay takes its input from the recording, not from --script";
    }
    return {};
}

// The smallest window the game's dialogs can still be read in, and the largest frame a
// texture of today's GPUs holds.
constexpr int kSmallestSide = 320;
constexpr int kLargestSide = 16384;
constexpr std::size_t kHelpWidth = 90;

bool parseSize(const std::string& text, int& width, int& height) {
    int w = 0;
    int h = 0;
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%dx%d%n", &w, &h, &consumed) != 2 || consumed != static_cast<int>(text.size())) {
        return false;
    }
    if (w < kSmallestSide || h < kSmallestSide || w > kLargestSide || h > kLargestSide) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

}  // namespace

const char* const kUsage =
    "usage: lanterna [--help] [--headless] [--fast] [--script FILE] [--config FILE] [--data-dir DIR] [--log FILE] "
    "[--fullscreen] [--size WxH]\n"
    "       [--record FILE] [--replay FILE [--until FRAME] [--shot FRAME:PNG]...] [--replay-info FILE]";

std::string helpText(const std::string& dataFolder, const std::vector<std::string>& settingKeys) {
    // The keys in lines of the help's width, each line indented.
    std::string keys = "    ";
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < settingKeys.size(); ++i) {
        const std::string item = settingKeys[i] + (i + 1 < settingKeys.size() ? "," : "");
        if (keys.size() - lineStart + item.size() + 1 > kHelpWidth) {
            keys += "\n    ";
            lineStart = keys.size() - 4;
        } else if (i > 0) {
            keys += " ";
        }
        keys += item;
    }
    return std::string(kUsage) +
           "\n"
           "\n"
           "A slot-machine game for TV sets, played with a remote control, a keyboard or a game pad.\n"
           "\n"
           "Options:\n"
           "  --headless       no window, even with a display (also when there is none)\n"
           "  --fast           headless, in fixed 1/60 s steps as fast as the machine allows\n"
           "  --script FILE    drive the game from a script of wait/key/until/shot/quit lines\n"
           "  --config FILE    the settings file to read\n"
           "  --data-dir DIR   the data folder (below)\n"
           "  --log FILE       write the log to FILE too\n"
           "  --fullscreen     start full screen (F11 or Alt+Enter switches while playing)\n"
           "  --size WxH       the window's size, e.g. 1920x1080 (default 1280x720); also the\n"
           "                   frame of a headless run\n"
           "  --record FILE    write everything the session takes in from outside to FILE, frame by frame\n"
           "  --replay FILE    play a recording offline (in a window: space pauses, right steps a\n"
           "                   frame, back ends)\n"
           "  --until FRAME    end a replay after FRAME\n"
           "  --shot FRAME:PNG write the picture of a replay's FRAME to PNG\n"
           "  --replay-info FILE  print what a recording holds\n"
           "\n"
           "Keys:\n"
           "  remote          keyboard               game pad\n"
           "  arrows          arrow keys             d-pad\n"
           "  centre          Enter, keypad Enter    A\n"
           "  back            Escape, Backspace      B\n"
           "  play/pause      Space, P               Start\n"
           "  (full screen)   F11, Alt+Enter\n"
           "\n"
           "Services:\n"
           "  The game needs its services, lanterna-server: the account service at the account_url\n"
           "  setting (default http://127.0.0.1:8377/) and the game-play service whose address its\n"
           "  log-in answer gives. ./play starts lanterna-server on 127.0.0.1:8377 first; without\n"
           "  it the game shows a connection error that names the service it could not reach.\n"
           "\n"
           "Settings:\n"
           "  lanterna.json (--config FILE, else the data folder, else the working directory), a\n"
           "  JSON object of these keys:\n" +
           keys +
           "\n"
           "  Each is overridden by the environment variable LANTERNA_<KEY>, e.g.\n"
           "  LANTERNA_ACCOUNT_URL=http://10.0.0.2:8377/. debug_log_keys=true logs signed\n"
           "  addresses with their key (hidden otherwise).\n"
           "\n"
           "Data folder:\n"
           "  The saved game, settings and device id: --data-dir DIR, else LANTERNA_DATA_DIR, else\n"
           "  $XDG_DATA_HOME/lanterna, else ~/.local/share/lanterna. This run: " +
           dataFolder + "\n";
}

std::optional<HostOptions> parseCommandLine(const std::vector<std::string>& arguments, std::string& error) {
    HostOptions options;
    std::string pendingValue;  // --until and --shot, read once their value is in
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::string* valueSlot = nullptr;
        if (argument == "--help" || argument == "-h") {
            options.showUsage = true;
        } else if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--fast") {
            options.fast = true;
        } else if (argument == "--fullscreen") {
            options.fullscreen = true;
        } else if (argument == "--size") {
            if (i + 1 >= arguments.size() || !parseSize(arguments[i + 1], options.width, options.height)) {
                error = "--size needs WIDTHxHEIGHT, each side from " + std::to_string(kSmallestSide) + " to " +
                        std::to_string(kLargestSide) + ", e.g. --size 1920x1080";
                return std::nullopt;
            }
            ++i;
        } else if (argument == "--script") {
            valueSlot = &options.scriptPath;
        } else if (argument == "--config") {
            valueSlot = &options.configPath;
        } else if (argument == "--data-dir") {
            valueSlot = &options.dataDir;
        } else if (argument == "--log") {
            valueSlot = &options.logPath;
        } else if (argument == "--record") {
            valueSlot = &options.recordPath;
        } else if (argument == "--replay") {
            valueSlot = &options.replayPath;
        } else if (argument == "--replay-info") {
            valueSlot = &options.replayInfoPath;
        } else if (argument == "--until" || argument == "--shot") {
            valueSlot = &pendingValue;
        } else {
            error = "unknown option " + argument;
            return std::nullopt;
        }
        if (valueSlot) {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                error = argument + " needs a value";
                return std::nullopt;
            }
            *valueSlot = arguments[++i];
        }
        if (valueSlot == &pendingValue && argument == "--until") {
            options.untilFrame = parseFrame(pendingValue);
            if (!options.untilFrame) {
                error = "--until needs a frame number, not " + pendingValue;
                return std::nullopt;
            }
        } else if (valueSlot == &pendingValue) {
            const auto shot = parseShot(pendingValue);
            if (!shot) {
                error = "--shot needs FRAME:PNG, not " + pendingValue;
                return std::nullopt;
            }
            options.shots.push_back(*shot);
        }
    }
    if (std::string conflict = checkSessionOptions(options); !conflict.empty()) {
        error = std::move(conflict);
        return std::nullopt;
    }
    // Fixed steps as fast as possible have no place in a window.
    options.headless = options.headless || options.fast;
    return options;
}

}  // namespace host
