// A recorded play session as the replay holds it: how it started (build, settings, saved files,
// seed, clock, frame size) and, frame by frame, everything that entered the game from outside.
// The file format is in RecordingFormat.h.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/SessionSeams.h"

namespace engine::session {

struct TouchRecord {
    uint8_t phase = 0;  // engine::TouchPhase
    float x = 0.0f;     // frame pixels
    float y = 0.0f;
};

struct HoverRecord {
    bool gone = false;  // the pointer left the window; else it moved to x, y
    float x = 0.0f;     // frame pixels
    float y = 0.0f;
};

struct FrameSize {
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const FrameSize&) const = default;
};

struct FrameRecord {
    bool resized = false;
    FrameSize size;  // when resized: the frame size from this frame on
    std::vector<int32_t> keys;
    std::vector<TouchRecord> touches;
    std::optional<HoverRecord> hover;
    std::vector<int64_t> clockReadings;  // device milliseconds, in the order they were taken
};

struct SessionStart {
    std::string buildVersion;
    int64_t startedAt = 0;  // device milliseconds when the recording began
    uint64_t randomSeed = 0;
    FrameSize frameSize;
    // Settings of the build that the game reads and that are no secret (see RecordingFormat.h).
    std::map<std::string, std::string> settings;
    // The files of the player's data folder as they were, by name inside the folder.
    std::map<std::string, std::string> files;
};

struct Recording {
    SessionStart start;
    uint64_t frameCount = 0;                   // whole frames
    std::map<uint64_t, FrameRecord> frames;    // those in which something entered the game
    std::vector<RequestRecord> requests;
    std::map<uint64_t, AnswerRecord> answers;  // by request index
    bool endedCleanly = false;                 // the session closed its recording itself
    std::string cutNote;                       // why reading stopped early, when it did
};

}  // namespace engine::session
