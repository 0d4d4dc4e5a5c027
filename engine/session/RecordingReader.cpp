#include "engine/session/RecordingReader.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>

#include "engine/session/ByteCoding.h"
#include "engine/session/RecordingFormat.h"

namespace engine::session {
namespace {

// At least one byte per entry: a count larger than the bytes left is damage.
std::vector<std::string> readHeaders(ByteReader& in) {
    std::vector<std::string> headers(in.numberAtMost(in.remaining()));
    for (std::string& header : headers) {
        header = in.text();
    }
    return headers;
}

std::map<std::string, std::string> readPairs(ByteReader& in) {
    std::map<std::string, std::string> pairs;
    const uint64_t count = in.numberAtMost(in.remaining());
    for (uint64_t i = 0; i < count && !in.failed(); ++i) {
        std::string key = in.text();
        pairs[std::move(key)] = in.text();
    }
    return pairs;
}

bool readStart(std::string_view body, SessionStart& start) {
    ByteReader in(body);
    start.buildVersion = in.text();
    start.startedAt = in.signedNumber();
    start.randomSeed = in.fixed64();
    start.frameSize.width = in.floating();
    start.frameSize.height = in.floating();
    start.settings = readPairs(in);
    start.files = readPairs(in);
    return !in.failed() && in.atEnd();
}

class FrameDecoder {
public:
    FrameDecoder(Recording& recording, int64_t& lastClock) : m_recording(recording), m_lastClock(lastClock) {}

    // Empty when the frame's events are all sound, else what is wrong.
    std::string decode(std::string_view body, FrameRecord& frame) {
        ByteReader in(body);
        const uint64_t index = m_recording.frameCount;
        while (!in.atEnd() && !in.failed()) {
            const uint8_t kind = in.byte();
            switch (kind) {
                case kEventKey:
                    frame.keys.push_back(static_cast<int32_t>(in.signedNumber()));
                    break;
                case kEventTouch: {
                    TouchRecord touch;
                    touch.phase = in.byte();
                    touch.x = in.floating();
                    touch.y = in.floating();
                    if (touch.phase > 2) {
                        return "a touch of unknown phase " + std::to_string(touch.phase);
                    }
                    frame.touches.push_back(touch);
                    break;
                }
                case kEventHover: {
                    HoverRecord hover;
                    hover.x = in.floating();
                    hover.y = in.floating();
                    frame.hover = hover;
                    break;
                }
                case kEventPointerGone:
                    frame.hover = HoverRecord{.gone = true};
                    break;
                case kEventResize:
                    frame.resized = true;
                    frame.size.width = in.floating();
                    frame.size.height = in.floating();
                    break;
                case kEventClock:
                    m_lastClock += in.signedNumber();
                    frame.clockReadings.push_back(m_lastClock);
                    break;
                case kEventRequest: {
                    RequestRecord request;
                    const uint8_t channel = in.byte();
                    if (channel > static_cast<uint8_t>(Channel::Picture)) {
                        return "a request of unknown channel " + std::to_string(channel);
                    }
                    request.channel = static_cast<Channel>(channel);
                    request.method = in.text();
                    request.url = in.text();
                    request.body = in.text();
                    request.headers = readHeaders(in);
                    request.frame = index;
                    m_recording.requests.push_back(std::move(request));
                    break;
                }
                case kEventAnswer:
                    if (std::string problem = decodeAnswer(in, index); !problem.empty()) {
                        return problem;
                    }
                    break;
                default:
                    return "an event of unknown kind " + std::to_string(kind);
            }
        }
        return in.failed() ? "an event runs past the end of its frame" : "";
    }

private:
    std::string decodeAnswer(ByteReader& in, uint64_t frame) {
        const uint64_t request = in.number();
        AnswerRecord answer;
        const uint8_t flags = in.byte();
        answer.completed = (flags & kAnswerCompleted) != 0;
        answer.cutShort = (flags & kAnswerCutShort) != 0;
        answer.status = static_cast<int32_t>(in.signedNumber());
        answer.errorCode = static_cast<int32_t>(in.signedNumber());
        answer.error = in.text();
        answer.headers = readHeaders(in);
        answer.body = in.text();
        answer.frame = frame;
        answer.order = m_recording.answers.size();
        if (in.failed()) {
            return "an answer runs past the end of its frame";
        }
        if (request >= m_recording.requests.size()) {
            return "an answer to request " + std::to_string(request) + ", which was never sent";
        }
        if (!m_recording.answers.emplace(request, std::move(answer)).second) {
            return "a second answer to request " + std::to_string(request);
        }
        return {};
    }

    Recording& m_recording;
    int64_t& m_lastClock;
};

// Far more than any session plays: a year of frames.
constexpr uint64_t kMaxFrames = 60ull * 60 * 24 * 366;

std::string at(std::size_t offset) { return " (byte " + std::to_string(offset) + ")"; }

}  // namespace

std::optional<Recording> parseRecording(std::string_view bytes, std::string& error) {
    if (bytes.substr(0, kMagic.size()) != kMagic) {
        error = "not a lanterna session recording";
        return std::nullopt;
    }
    ByteReader header(bytes.substr(kMagic.size()));
    const uint32_t version = header.fixed32();
    if (header.failed()) {
        error = "the recording is cut off inside its header";
        return std::nullopt;
    }
    if (version != kFormatVersion) {
        error = "recording format version " + std::to_string(version) + ", this build reads version " +
                std::to_string(kFormatVersion);
        return std::nullopt;
    }

    Recording recording;
    bool started = false;
    int64_t lastClock = 0;
    std::size_t offset = kMagic.size() + 4;
    while (offset < bytes.size()) {
        const auto kind = static_cast<uint8_t>(bytes[offset]);
        const std::string where = " in frame " + std::to_string(recording.frameCount) + at(offset);
        if (recording.endedCleanly) {
            error = "damaged recording: data after its end" + at(offset);
            return std::nullopt;
        }
        if (!started && kind != kChunkStart) {
            error = "damaged recording: it does not begin with its session start";
            return std::nullopt;
        }
        if (kind == kChunkEmptyFrame) {
            ++recording.frameCount;
            ++offset;
            continue;
        }
        if (kind != kChunkStart && kind != kChunkFrame && kind != kChunkEmptyRun && kind != kChunkEnd) {
            error = "damaged recording: unknown chunk kind " + std::to_string(kind) + where;
            return std::nullopt;
        }
        if (kind == kChunkStart && started) {
            error = "damaged recording: a second session start" + at(offset);
            return std::nullopt;
        }
        ByteReader lengths(bytes.substr(offset + 1));
        const uint32_t length = lengths.fixed32();
        if (!lengths.failed() && length > kMaxChunkBytes) {
            error = "damaged recording: a chunk of " + std::to_string(length) + " bytes" + where;
            return std::nullopt;
        }
        if (lengths.failed() || std::size_t{length} + 4 > lengths.remaining()) {
            if (!started) {
                error = "the recording is cut off before its session start ends";
                return std::nullopt;
            }
            recording.cutNote = "cut off" + where + ", after " + std::to_string(recording.frameCount) + " whole frames";
            break;
        }
        const std::string_view body = bytes.substr(offset + 5, length);
        ByteReader checksum(bytes.substr(offset + 5 + length, 4));
        if (checksum.fixed32() != crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))) {
            error = "damaged recording: a chunk fails its checksum" + where;
            return std::nullopt;
        }
        offset += 5 + std::size_t{length} + 4;
        if (kind == kChunkStart) {
            if (!readStart(body, recording.start)) {
                error = "damaged recording: its session start cannot be read";
                return std::nullopt;
            }
            lastClock = recording.start.startedAt;
            started = true;
        } else if (kind == kChunkEmptyRun) {
            ByteReader run(body);
            const uint64_t count = run.number();
            if (run.failed() || !run.atEnd() || count > kMaxFrames - recording.frameCount) {
                error = "damaged recording: a run of empty frames cannot be read" + where;
                return std::nullopt;
            }
            recording.frameCount += count;
        } else if (kind == kChunkFrame) {
            FrameRecord frame;
            if (std::string problem = FrameDecoder(recording, lastClock).decode(body, frame); !problem.empty()) {
                error = "damaged recording: " + problem + where;
                return std::nullopt;
            }
            recording.frames.emplace(recording.frameCount++, std::move(frame));
        } else {
            ByteReader end(body);
            const uint64_t frames = end.number();
            if (end.failed() || !end.atEnd() || frames != recording.frameCount) {
                error = "damaged recording: its end counts " + std::to_string(frames) + " frames, it holds " +
                        std::to_string(recording.frameCount);
                return std::nullopt;
            }
            recording.endedCleanly = true;
        }
    }
    if (!started) {
        error = "the recording is cut off before its session start";
        return std::nullopt;
    }
    if (!recording.endedCleanly && recording.cutNote.empty()) {
        recording.cutNote = "cut off after " + std::to_string(recording.frameCount) + " whole frames";
    }
    return recording;
}

std::optional<Recording> readRecording(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > kMaxFileBytes) {
        error = path + " is larger than a recording may be (" + std::to_string(kMaxFileBytes) + " bytes)";
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    auto recording = parseRecording(bytes, error);
    if (!recording) {
        error = path + ": " + error;
    }
    return recording;
}

}  // namespace engine::session
