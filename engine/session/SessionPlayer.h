// Replays a recorded session: hears every frame and, at its start, hands the game the keys,
// pointer moves, touches and frame size the recording holds for it; stands in for the device clock (reading
// back the recorded readings); and answers the network clients from the recording. Anything the
// game does that the recording did not (another request, one sent on another frame, a clock
// read too many or too few) is a divergence: it is logged with the frame, the request and what
// differs, and the run ends. So does the recording's last whole frame, or the frame asked to
// stop at. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/SessionSeams.h"
#include "engine/director/FrameObserver.h"
#include "engine/session/Recording.h"

namespace engine::session {

class SessionPlayer final : public FrameObserver, public RequestReplayer {
public:
    // How a recorded resize reaches the frame (a window resizes itself; headless, the director).
    using ResizeFrame = std::function<void(const FrameSize&)>;

    SessionPlayer(Recording recording, ResizeFrame resize);
    ~SessionPlayer() override;
    SessionPlayer(const SessionPlayer&) = delete;
    SessionPlayer& operator=(const SessionPlayer&) = delete;

    // Seeds the random numbers and takes its place at the seams.
    void begin(Director& director);
    void finish();
    // Ends the run after this frame (counted from 0) even if the recording goes on.
    void stopAfter(uint64_t frame) { m_lastFrame = std::min(m_lastFrame, frame); }

    std::optional<uint64_t> claimRequest(RequestRecord sent) override;
    const AnswerRecord* dueAnswer(uint64_t index) override;

    void frameStarting(Director& director, uint64_t frame) override;
    void frameEnded(Director& director, uint64_t frame) override;

    const Recording& recording() const { return m_recording; }
    bool hasDiverged() const { return !m_divergence.empty(); }
    const std::string& divergence() const { return m_divergence; }
    // Frames replayed so far.
    uint64_t frame() const { return m_frame; }

private:
    class ReplayClock final : public Clock {
    public:
        explicit ReplayClock(SessionPlayer& owner) : m_owner(owner) {}
        int64_t nowMilliseconds() const override { return m_owner.readClock(); }

    private:
        SessionPlayer& m_owner;
    };

    int64_t readClock();
    void diverge(const std::string& what);
    void checkFrameKeptUp();
    static std::string describe(const RequestRecord& request);
    // What entered on the frame under way; null for a frame in which nothing did.
    const FrameRecord* currentFrame() const;

    Recording m_recording;
    ResizeFrame m_resize;
    ReplayClock m_clock;
    Director* m_director = nullptr;
    uint64_t m_frame = 0;
    uint64_t m_lastFrame = 0;
    uint64_t m_nextRequest = 0;
    std::size_t m_clockReads = 0;  // in the frame under way
    int64_t m_lastReading = 0;
    std::string m_divergence;
};

}  // namespace engine::session
