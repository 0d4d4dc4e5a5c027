// The summary `lanterna --replay-info` prints: build, start, frames and play time, what
// entered the game (keys, touches, pointer moves, resizes, clock readings), the requests and their answers,
// the settings and files it started from, and whether the recording ended or was cut off.
#pragma once

#include <string>

#include "engine/session/Recording.h"

namespace host {

std::string describeRecording(const engine::session::Recording& recording);

}  // namespace host
