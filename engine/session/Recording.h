// A recorded play session as the replay holds it: how it started (build, settings, saved files,
// seed, clock, frame size) and, frame by frame, everything that entered the game from outside.
// The file format is in RecordingFormat.h.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine::session {

// Which client sent a request: the game's API requests or the engine's picture downloads.
enum class Channel : uint8_t { GameApi = 0, Picture = 1 };

struct RequestRecord {
    Channel channel = Channel::GameApi;
    std::string method;
    std::string url;
    std::string body;
    std::vector<std::string> headers;
    uint64_t frame = 0;  // the frame it was sent on
};

struct AnswerRecord {
    bool completed = false;  // an answer arrived (whatever its status); else the transfer failed
    bool cutShort = false;   // the answer passed the client's length limit and was stopped
    int32_t status = 0;
    int32_t errorCode = 0;
    std::string error;
    std::vector<std::string> headers;
    std::string body;
    uint64_t frame = 0;  // the frame it was handed to the game on
    uint64_t order = 0;  // place among all answers, for several handed over on one frame
};

struct TouchRecord {
    uint8_t phase = 0;  // engine::TouchPhase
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
