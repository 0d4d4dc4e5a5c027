#include "ReplayInfo.h"

#include <cstdio>
#include <ctime>

#include "engine/session/RecordingFormat.h"

namespace host {
namespace {

using engine::session::Channel;
using engine::session::Recording;

std::string utcTime(int64_t milliseconds) {
    const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm parts{};
    char text[32] = "?";
    if (gmtime_r(&seconds, &parts)) {
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
    }
    return text;
}

std::string line(const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return std::string(text) + "\n";
}

}  // namespace

std::string describeRecording(const Recording& recording) {
    std::size_t keys = 0, touches = 0, pointerMoves = 0, resizes = 0, readings = 0;
    for (const auto& [index, frame] : recording.frames) {
        keys += frame.keys.size();
        touches += frame.touches.size();
        pointerMoves += frame.hover ? 1 : 0;
        resizes += frame.resized ? 1 : 0;
        readings += frame.clockReadings.size();
    }
    std::size_t pictures = 0, failed = 0, answerBytes = 0;
    for (const auto& request : recording.requests) {
        pictures += request.channel == Channel::Picture ? 1 : 0;
    }
    for (const auto& [index, answer] : recording.answers) {
        failed += answer.completed ? 0 : 1;
        answerBytes += answer.body.size();
    }
    const auto& start = recording.start;
    std::string text;
    text += line("format: version %u", engine::session::kFormatVersion);
    text += "build: " + start.buildVersion + "\n";
    text += "started: " + utcTime(start.startedAt) + "\n";
    text += line("frames: %llu (%.1f s of play), %zu with input", static_cast<unsigned long long>(recording.frameCount),
                 static_cast<double>(recording.frameCount) / 60.0, recording.frames.size());
    text += line("frame size: %gx%g, resized %zu times", start.frameSize.width, start.frameSize.height, resizes);
    text += line("input: %zu keys, %zu touches, %zu pointer moves, %zu clock readings", keys, touches, pointerMoves, readings);
    text += line("requests: %zu (%zu game API, %zu pictures), %zu answered (%zu failed, %zu bytes of answers)",
                 recording.requests.size(), recording.requests.size() - pictures, pictures, recording.answers.size(), failed,
                 answerBytes);
    text += line("random seed: %016llx", static_cast<unsigned long long>(start.randomSeed));
    for (const auto& [key, value] : start.settings) {
        // A log-in token is the player's own: its presence is what matters here.
        const bool token = key == "facebook_token" && !value.empty();
        text += "setting " + key + ": " + (token ? "(set)" : value) + "\n";
    }
    for (const auto& [name, contents] : start.files) {
        text += line("data file %s: %zu bytes", name.c_str(), contents.size());
    }
    text += recording.endedCleanly ? std::string("ended: cleanly\n") : "ended: " + recording.cutNote + "\n";
    return text;
}

}  // namespace host
