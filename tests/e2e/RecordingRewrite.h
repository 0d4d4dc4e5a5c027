// Writes a recording held in memory back to a file, frame by frame, so a test can change what a
// recording says (a request's parameters) and see the replay catch it.
#pragma once

#include <string>

#include "engine/session/Recording.h"

bool writeRecording(const engine::session::Recording& recording, const std::string& path);
