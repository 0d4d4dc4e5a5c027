#include "CommandLine.h"

#include <charconv>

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

}  // namespace

const char* const kUsage =
    "usage: lanterna [--help] [--headless] [--fast] [--script FILE] [--config FILE] [--data-dir DIR] [--log FILE] "
    "[--fullscreen]\n"
    "       [--record FILE] [--replay FILE [--until FRAME] [--shot FRAME:PNG]...] [--replay-info FILE]\n"
    "  --fast runs headless, in fixed 1/60 s steps as fast as the machine allows\n"
    "  --record writes everything the session takes in from outside to FILE, frame by frame\n"
    "  --replay plays a recording offline (in a window: space pauses, right steps a frame, back ends)\n"
    "  --until ends a replay after FRAME; --shot writes the picture of FRAME to PNG\n"
    "  --replay-info prints what a recording holds";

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
