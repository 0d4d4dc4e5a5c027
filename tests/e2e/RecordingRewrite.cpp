#include "RecordingRewrite.h"

#include "engine/session/RecordingWriter.h"

bool writeRecording(const engine::session::Recording& recording, const std::string& path) {
    engine::session::RecordingWriter writer;
    if (!writer.open(path, recording.start)) {
        return false;
    }
    std::size_t request = 0;
    for (uint64_t frame = 0; frame < recording.frameCount; ++frame) {
        if (const auto found = recording.frames.find(frame); found != recording.frames.end()) {
            const engine::session::FrameRecord& events = found->second;
            if (events.resized) {
                writer.addResize(events.size);
            }
            for (const int32_t key : events.keys) {
                writer.addKey(key);
            }
            for (const auto& touch : events.touches) {
                writer.addTouch(touch);
            }
            if (events.hover) {
                writer.addHover(*events.hover);
            }
            for (const int64_t reading : events.clockReadings) {
                writer.addClock(reading);
            }
        }
        for (; request < recording.requests.size() && recording.requests[request].frame == frame; ++request) {
            writer.addRequest(recording.requests[request]);
        }
        for (const auto& [index, answer] : recording.answers) {
            if (answer.frame == frame) {
                writer.addAnswer(index, answer);
            }
        }
        writer.endFrame();
    }
    if (recording.endedCleanly) {
        writer.close(recording.frameCount);
    }
    return true;
}
