// The session recording file, version 1. Little-endian; "number" is a variable-length whole
// number (7 bits a byte, low first), "signed" the same zig-zag folded, "text" a number of bytes
// then the bytes, "float" the 4 bytes of an IEEE single.
//
//   header   8 bytes "LNTRSESS", fixed32 version
//   chunks   one byte of kind, then for every kind but the empty frame: fixed32 length, that
//            many bytes of body, fixed32 CRC-32 of the body
//     'S'    the session start, once, first: text build version, signed start time (device
//            milliseconds), fixed64 random seed, float width, float height (frame pixels),
//            number of settings then text key, text value each, number of files then text
//            name, text contents each
//     '.'    a frame in which nothing entered the game (no length, no body)
//     'R'    a run of such frames: number of frames
//     'F'    a frame and what entered on it: events, each a byte of kind and its fields:
//              1 key        signed Android key code
//              2 touch      byte phase (0 began, 1 moved, 2 ended), float x, float y
//              3 resize     float width, float height
//              4 clock      signed difference to the previous reading (the first: to the
//                           start time)
//              5 request    byte channel (0 game API, 1 picture), text method, text address,
//                           text body, number of headers then text each; requests are numbered
//                           from 0 in the order they appear
//              6 answer     number request, byte flags (1 completed, 2 cut short at the length
//                           limit), signed status, signed error code, text error, number of
//                           headers then text each, text body
//              7 hover      float x, float y: the pointer moved there with no button held
//                           (a frame holds at most one hover or pointer-gone, its newest)
//              8 pointer gone  the pointer left the window
//     'E'    the end: number of frames; a recording without it was cut off
//
// Events read before the first frame ran (the log-in sent at launch) belong to frame 0. Each
// frame's chunk is written when the frame ends, so a killed session leaves every whole frame;
// only empty frames wait, for at most a tenth of a second, to be written as one run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine::session {

inline constexpr std::string_view kMagic = "LNTRSESS";
inline constexpr uint32_t kFormatVersion = 1;

enum ChunkKind : uint8_t {
    kChunkStart = 'S',
    kChunkEmptyFrame = '.',
    kChunkEmptyRun = 'R',
    kChunkFrame = 'F',
    kChunkEnd = 'E',
};

enum EventKind : uint8_t {
    kEventKey = 1,
    kEventTouch = 2,
    kEventResize = 3,
    kEventClock = 4,
    kEventRequest = 5,
    kEventAnswer = 6,
    kEventHover = 7,
    kEventPointerGone = 8,
};

enum AnswerFlags : uint8_t {
    kAnswerCompleted = 1,
    kAnswerCutShort = 2,
};

// Limits of the reader: a file or chunk beyond them is refused, not read.
inline constexpr std::size_t kMaxFileBytes = std::size_t{1} << 30;
inline constexpr std::size_t kMaxChunkBytes = std::size_t{64} << 20;

}  // namespace engine::session
