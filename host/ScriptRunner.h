// Plays a parsed script against the running game, one frame at a time.
#pragma once

#include <vector>

#include "FrameSteppers.h"
#include "LogWatch.h"
#include "Script.h"

namespace host {

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadInput = 2;
inline constexpr int kExitUntilTimedOut = 3;
inline constexpr int kExitDiverged = 4;  // a replay left the path of its recording

class ScriptRunner {
public:
    ScriptRunner(FrameStepper& stepper, LogWatch& watch) : m_stepper(stepper), m_watch(watch) {}

    // kExitOk when the script ran to its end, quit, or the game ended the run; kExitUntilTimedOut
    // when an "until" did not see its text in time.
    int run(const std::vector<ScriptCommand>& commands);

private:
    // Steps frames for `seconds` of game time, or until `done` holds; false if the run ended.
    template <class Done>
    bool stepFor(double seconds, Done done);

    FrameStepper& m_stepper;
    LogWatch& m_watch;
};

}  // namespace host
