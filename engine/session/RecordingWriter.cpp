#include "engine/session/RecordingWriter.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/session/RecordingFormat.h"

namespace engine::session {
namespace {

// What a killed session may lose of its last frames, when nothing entered the game in them.
constexpr std::chrono::milliseconds kLongestWait{100};

void putHeaders(ByteWriter& out, const std::vector<std::string>& headers) {
    out.putNumber(headers.size());
    for (const std::string& header : headers) {
        out.putText(header);
    }
}

std::string encodeStart(const SessionStart& start) {
    ByteWriter out;
    out.putText(start.buildVersion);
    out.putSigned(start.startedAt);
    out.putFixed64(start.randomSeed);
    out.putFloat(start.frameSize.width);
    out.putFloat(start.frameSize.height);
    out.putNumber(start.settings.size());
    for (const auto& [key, value] : start.settings) {
        out.putText(key);
        out.putText(value);
    }
    out.putNumber(start.files.size());
    for (const auto& [name, contents] : start.files) {
        out.putText(name);
        out.putText(contents);
    }
    return std::move(out.bytes());
}

}  // namespace

bool RecordingWriter::open(const std::string& path, const SessionStart& start) {
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        engine::log("record: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    m_path = path;
    m_lastClock = start.startedAt;
    ByteWriter header;
    header.bytes().append(kMagic);
    header.putFixed32(kFormatVersion);
    writeAll(header.bytes());
    writeChunk(kChunkStart, encodeStart(start));
    return isOpen();
}

RecordingWriter::~RecordingWriter() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void RecordingWriter::addKey(int32_t code) {
    m_frame.putByte(kEventKey);
    m_frame.putSigned(code);
}

void RecordingWriter::addHover(const HoverRecord& hover) {
    if (hover.gone) {
        m_frame.putByte(kEventPointerGone);
        return;
    }
    m_frame.putByte(kEventHover);
    m_frame.putFloat(hover.x);
    m_frame.putFloat(hover.y);
}

void RecordingWriter::addTouch(const TouchRecord& touch) {
    m_frame.putByte(kEventTouch);
    m_frame.putByte(touch.phase);
    m_frame.putFloat(touch.x);
    m_frame.putFloat(touch.y);
}

void RecordingWriter::addResize(const FrameSize& size) {
    m_frame.putByte(kEventResize);
    m_frame.putFloat(size.width);
    m_frame.putFloat(size.height);
}

void RecordingWriter::addClock(int64_t milliseconds) {
    m_frame.putByte(kEventClock);
    m_frame.putSigned(milliseconds - m_lastClock);
    m_lastClock = milliseconds;
}

void RecordingWriter::addRequest(const RequestRecord& request) {
    m_frame.putByte(kEventRequest);
    m_frame.putByte(static_cast<uint8_t>(request.channel));
    m_frame.putText(request.method);
    m_frame.putText(request.url);
    m_frame.putText(request.body);
    putHeaders(m_frame, request.headers);
}

void RecordingWriter::addAnswer(uint64_t requestIndex, const AnswerRecord& answer) {
    m_frame.putByte(kEventAnswer);
    m_frame.putNumber(requestIndex);
    m_frame.putByte(static_cast<uint8_t>((answer.completed ? kAnswerCompleted : 0) | (answer.cutShort ? kAnswerCutShort : 0)));
    m_frame.putSigned(answer.status);
    m_frame.putSigned(answer.errorCode);
    m_frame.putText(answer.error);
    putHeaders(m_frame, answer.headers);
    m_frame.putText(answer.body);
}

void RecordingWriter::endFrame() {
    if (m_frame.bytes().empty()) {
        ++m_emptyFrames;
        if (std::chrono::steady_clock::now() - m_lastWrite >= kLongestWait) {
            writeEmptyFrames();
        }
        return;
    }
    writeEmptyFrames();
    writeChunk(kChunkFrame, m_frame.bytes());
    m_frame.clear();
}

void RecordingWriter::writeEmptyFrames() {
    if (m_emptyFrames == 1) {
        writeAll(std::string(1, static_cast<char>(kChunkEmptyFrame)));
    } else if (m_emptyFrames > 1) {
        ByteWriter run;
        run.putNumber(m_emptyFrames);
        writeChunk(kChunkEmptyRun, run.bytes());
    }
    m_emptyFrames = 0;
}

void RecordingWriter::close(uint64_t frames) {
    m_frame.clear();
    writeEmptyFrames();
    ByteWriter end;
    end.putNumber(frames);
    writeChunk(kChunkEnd, end.bytes());
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        engine::log("record: %llu frames, %llu bytes in %s", static_cast<unsigned long long>(frames),
                    static_cast<unsigned long long>(m_bytesWritten), m_path.c_str());
    }
}

void RecordingWriter::writeChunk(uint8_t kind, const std::string& body) {
    ByteWriter chunk;
    chunk.putByte(kind);
    chunk.putFixed32(static_cast<uint32_t>(body.size()));
    chunk.bytes().append(body);
    chunk.putFixed32(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    writeAll(chunk.bytes());
}

void RecordingWriter::writeAll(const std::string& bytes) {
    std::size_t done = 0;
    while (m_fd >= 0 && done < bytes.size()) {
        const ssize_t wrote = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            engine::log("record: writing %s failed (%s), recording stopped", m_path.c_str(), std::strerror(errno));
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        done += static_cast<std::size_t>(wrote);
    }
    m_bytesWritten += done;
    m_lastWrite = std::chrono::steady_clock::now();
}

}  // namespace engine::session
