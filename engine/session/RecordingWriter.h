// Writes a session recording as the session runs: the start, then every frame's events as one
// chunk when the frame ends, straight to the file (no buffer of the process's own), so a crash
// or a kill leaves every frame that ended. Frames in which nothing entered the game wait up to
// a tenth of a second and go as one run: a write costs more than a headless frame's own work,
// and a fast run steps far more frames than it could write one by one. After a failed write it
// stops, with one log line.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/session/ByteCoding.h"
#include "engine/session/Recording.h"

namespace engine::session {

class RecordingWriter {
public:
    // Creates or replaces `path` (readable by its owner only: it holds the player's data) and
    // writes the header and `start`; false, with a log line, when that fails.
    bool open(const std::string& path, const SessionStart& start);
    ~RecordingWriter();
    RecordingWriter() = default;
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }

    // Events of the frame under way.
    void addKey(int32_t code);
    void addTouch(const TouchRecord& touch);
    void addHover(const HoverRecord& hover);
    void addResize(const FrameSize& size);
    void addClock(int64_t milliseconds);
    void addRequest(const RequestRecord& request);
    void addAnswer(uint64_t requestIndex, const AnswerRecord& answer);
    // Writes the frame's chunk.
    void endFrame();
    // Writes the end (after the events of a frame not ended, which are dropped) and closes.
    void close(uint64_t frames);

private:
    void writeChunk(uint8_t kind, const std::string& body);
    void writeEmptyFrames();
    void writeAll(const std::string& bytes);

    int m_fd = -1;
    std::string m_path;
    ByteWriter m_frame;
    int64_t m_lastClock = 0;
    uint64_t m_emptyFrames = 0;  // ended, not written yet
    std::chrono::steady_clock::time_point m_lastWrite;
    uint64_t m_bytesWritten = 0;
};

}  // namespace engine::session
