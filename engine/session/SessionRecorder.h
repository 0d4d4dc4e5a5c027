// Records a play session while it runs: hears every frame (the keys, pointer moves, touches and frame size it
// delivers), stands in for the device clock (noting every reading), and hears from the network
// clients what they send and what comes back. Everything goes to a RecordingWriter, a frame
// at a time. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/SessionSeams.h"
#include "engine/director/FrameObserver.h"
#include "engine/session/RecordingWriter.h"

namespace engine::session {

class SessionRecorder final : public FrameObserver, public RequestRecorder {
public:
    SessionRecorder() : m_clock(*this) {}
    ~SessionRecorder() override;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Opens `path`, writes `start` and takes its place at the seams; false when the file
    // cannot be written (the session then runs unrecorded).
    bool begin(const std::string& path, const SessionStart& start, Director& director);
    // Writes the end and leaves the seams.
    void finish();

    uint64_t noteRequest(RequestRecord request) override;
    void noteAnswer(uint64_t request, const AnswerRecord& answer) override;

    void frameStarting(Director& director, uint64_t frame) override;
    void frameEnded(Director& director, uint64_t frame) override;

    uint64_t framesRecorded() const { return m_frames; }

private:
    class RecordingClock final : public Clock {
    public:
        explicit RecordingClock(SessionRecorder& owner) : m_owner(owner) {}
        int64_t nowMilliseconds() const override;

    private:
        SessionRecorder& m_owner;
    };

    RecordingWriter m_writer;
    RecordingClock m_clock;
    Director* m_director = nullptr;
    FrameSize m_frameSize;
    uint64_t m_frames = 0;
    uint64_t m_requests = 0;
};

}  // namespace engine::session
