#include "engine/session/SessionPlayer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/RandomSource.h"
#include "engine/director/Director.h"
#include "engine/session/RequestDifference.h"

namespace engine::session {

SessionPlayer::SessionPlayer(Recording recording, ResizeFrame resize)
    : m_recording(std::move(recording)), m_resize(std::move(resize)), m_clock(*this),
      m_lastFrame(m_recording.frameCount == 0 ? 0 : m_recording.frameCount - 1),
      m_lastReading(m_recording.start.startedAt) {}

SessionPlayer::~SessionPlayer() { finish(); }

void SessionPlayer::begin(Director& director) {
    m_director = &director;
    seedRandom(m_recording.start.randomSeed);
    director.setFrameObserver(this);
    setClock(&m_clock);
    setActiveReplayer(this);
}

void SessionPlayer::finish() {
    if (!m_director) {
        return;
    }
    m_director->setFrameObserver(nullptr);
    setClock(nullptr);
    setActiveReplayer(nullptr);
    m_director = nullptr;
}

std::string SessionPlayer::describe(const RequestRecord& request) {
    return request.method + " " + request.url;
}

void SessionPlayer::diverge(const std::string& what) {
    if (hasDiverged()) {
        return;
    }
    m_divergence = "divergence at frame " + std::to_string(m_frame) + ": " + what;
    engine::log("replay: %s", m_divergence.c_str());
    if (m_director) {
        m_director->end();
    }
}

std::optional<uint64_t> SessionPlayer::claimRequest(RequestRecord sent) {
    sent.frame = m_frame;
    const uint64_t index = m_nextRequest;
    if (index >= m_recording.requests.size()) {
        diverge("the game sent request " + std::to_string(index) + " (" + describe(sent) +
                "), the recording holds no more requests");
        return std::nullopt;
    }
    const RequestRecord& recorded = m_recording.requests[index];
    if (const std::string difference = describeDifference(recorded, sent); !difference.empty()) {
        diverge("request " + std::to_string(index) + " (" + describe(sent) + ") differs from the recording (" +
                describe(recorded) + " on frame " + std::to_string(recorded.frame) + "): " + difference);
        return std::nullopt;
    }
    ++m_nextRequest;
    return index;
}

const AnswerRecord* SessionPlayer::dueAnswer(uint64_t index) {
    const auto found = m_recording.answers.find(index);
    if (found == m_recording.answers.end() || found->second.frame > m_frame) {
        return nullptr;
    }
    if (found->second.frame < m_frame) {
        diverge("the answer to request " + std::to_string(index) + " was taken on frame " + std::to_string(found->second.frame) +
                " in the recording");
    }
    return &found->second;
}

const FrameRecord* SessionPlayer::currentFrame() const {
    const auto found = m_recording.frames.find(m_frame);
    return found == m_recording.frames.end() ? nullptr : &found->second;
}

int64_t SessionPlayer::readClock() {
    const FrameRecord* const frame = currentFrame();
    const std::size_t recorded = frame ? frame->clockReadings.size() : 0;
    if (m_clockReads < recorded) {
        m_lastReading = frame->clockReadings[m_clockReads++];
        return m_lastReading;
    }
    diverge("the game read the device clock more than the " + std::to_string(recorded) + " times the recording holds");
    return m_lastReading;
}

void SessionPlayer::frameStarting(Director& director, uint64_t) {
    const FrameRecord* const frame = currentFrame();
    if (!frame) {
        return;
    }
    if (frame->resized && m_resize) {
        m_resize(frame->size);
    }
    for (const int32_t key : frame->keys) {
        director.getContext().keypadDispatcher().queueKey(key);
    }
    if (frame->hover) {
        HoverDispatcher& hover = director.getContext().hoverDispatcher();
        frame->hover->gone ? hover.queueLeave() : hover.queueHover({frame->hover->x, frame->hover->y});
    }
    for (const TouchRecord& touch : frame->touches) {
        director.getContext().touchDispatcher().queueTouch(static_cast<TouchPhase>(touch.phase), {touch.x, touch.y});
    }
}

void SessionPlayer::checkFrameKeptUp() {
    const FrameRecord* const frame = currentFrame();
    const std::size_t recordedReads = frame ? frame->clockReadings.size() : 0;
    if (m_clockReads < recordedReads) {
        diverge("the game read the device clock " + std::to_string(m_clockReads) + " times, the recording holds " +
                std::to_string(recordedReads));
    }
    if (m_nextRequest < m_recording.requests.size() && m_recording.requests[m_nextRequest].frame <= m_frame) {
        const RequestRecord& missing = m_recording.requests[m_nextRequest];
        diverge("the game did not send request " + std::to_string(m_nextRequest) + " (" + describe(missing) +
                "), which the recording sent on frame " + std::to_string(missing.frame));
    }
}

void SessionPlayer::frameEnded(Director& director, uint64_t) {
    checkFrameKeptUp();
    if (!hasDiverged() && m_frame >= m_lastFrame) {
        if (m_frame + 1 >= m_recording.frameCount) {
            engine::log("replay: end of the recording after frame %llu", static_cast<unsigned long long>(m_frame));
        } else {
            engine::log("replay: stopped after frame %llu", static_cast<unsigned long long>(m_frame));
        }
        director.end();
    }
    ++m_frame;
    m_clockReads = 0;
}

}  // namespace engine::session
