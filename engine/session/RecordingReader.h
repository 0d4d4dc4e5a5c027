// Reads a session recording (RecordingFormat.h) whole and checks it: every chunk's length and
// checksum, every event, every answer against the request it answers. A recording cut off
// (a killed session) reads up to its last whole frame, with a note; anything else that is wrong
// fails with a message saying what and where. Bounded: nothing is read beyond the file, and no
// size taken from the file is trusted before it is checked against what is left.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/session/Recording.h"

namespace engine::session {

std::optional<Recording> parseRecording(std::string_view bytes, std::string& error);
std::optional<Recording> readRecording(const std::string& path, std::string& error);

}  // namespace engine::session
