// The seam between the network clients and a session being recorded or replayed: what a
// request sends and what came back to it, and the one recorder or replayer the clients report
// to or take their answers from. At most one of the two is active; neither is in a plain run.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

class RequestRecorder {
public:
    virtual ~RequestRecorder() = default;
    // The request's number, for its answer.
    virtual uint64_t noteRequest(RequestRecord request) = 0;
    virtual void noteAnswer(uint64_t request, const AnswerRecord& answer) = 0;
};

class RequestReplayer {
public:
    virtual ~RequestReplayer() = default;
    // The request's number in the recording, or nothing when the recording does not hold it
    // (the replay then ends).
    virtual std::optional<uint64_t> claimRequest(RequestRecord sent) = 0;
    // The recorded answer to request `index` once its frame has come; null before (and for a
    // request the recording never saw answered).
    virtual const AnswerRecord* dueAnswer(uint64_t index) = 0;
};

RequestRecorder* activeRecorder();
RequestReplayer* activeReplayer();
void setActiveRecorder(RequestRecorder* recorder);
void setActiveReplayer(RequestReplayer* replayer);

}  // namespace engine::session
