// What a recording starts from: the build, the clock, a fresh random seed (set for the run),
// the frame size, the settings the game reads that are no secret, and the player's data folder
// as it is before the game touches it. And the other way: the recorded settings put back for a
// replay, which takes its secrets from the settings of the machine it runs on.
#pragma once

#include "engine/math/Geometry.h"
#include "engine/session/Recording.h"

namespace host {

engine::session::SessionStart captureSessionStart(const engine::Size& frameSize);
void applyRecordedSettings(const engine::session::SessionStart& start);

}  // namespace host
