#include "engine/session/SessionRecorder.h"

#include "engine/director/Director.h"

namespace engine::session {

SessionRecorder::~SessionRecorder() { finish(); }

bool SessionRecorder::begin(const std::string& path, const SessionStart& start, Director& director) {
    if (!m_writer.open(path, start)) {
        return false;
    }
    m_director = &director;
    m_frameSize = start.frameSize;
    director.setFrameObserver(this);
    setClock(&m_clock);
    setActiveRecorder(this);
    return true;
}

void SessionRecorder::finish() {
    if (!m_director) {
        return;
    }
    m_director->setFrameObserver(nullptr);
    setClock(nullptr);
    setActiveRecorder(nullptr);
    m_director = nullptr;
    m_writer.close(m_frames);
}

uint64_t SessionRecorder::noteRequest(RequestRecord request) {
    request.frame = m_frames;
    m_writer.addRequest(request);
    return m_requests++;
}

void SessionRecorder::noteAnswer(uint64_t request, const AnswerRecord& answer) { m_writer.addAnswer(request, answer); }

void SessionRecorder::frameStarting(Director& director, uint64_t) {
    const Size& size = director.getFrameSize();
    if (const FrameSize now{size.width, size.height}; !(now == m_frameSize)) {
        m_writer.addResize(now);
        m_frameSize = now;
    }
    for (const int key : director.getContext().keypadDispatcher().queuedKeys()) {
        m_writer.addKey(key);
    }
    if (const auto& hover = director.getContext().hoverDispatcher().queuedHover()) {
        *hover ? m_writer.addHover({.gone = false, .x = (*hover)->x, .y = (*hover)->y}) : m_writer.addHover({.gone = true});
    }
    for (const TouchDispatcher::QueuedTouch& touch : director.getContext().touchDispatcher().queuedTouches()) {
        m_writer.addTouch({static_cast<uint8_t>(touch.phase), touch.framePoint.x, touch.framePoint.y});
    }
}

void SessionRecorder::frameEnded(Director&, uint64_t) {
    m_writer.endFrame();
    ++m_frames;
}

int64_t SessionRecorder::RecordingClock::nowMilliseconds() const {
    const int64_t now = systemMilliseconds();
    m_owner.m_writer.addClock(now);
    return now;
}

}  // namespace engine::session
