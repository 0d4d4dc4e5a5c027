/*
 * Plays commands in order, stepping frames until each one is satisfied. "wait" and "until" share
 * stepFor, which measures in game time and breaks off when a step reports that the run is over. If
 * that happens during a wait or a key, the remaining commands are skipped and the result is
 * kExitOk.
 */
#include "ScriptRunner.h"

#include <chrono>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scheduler/TimeTolerance.h"

namespace host {

template <class Done>
bool ScriptRunner::stepFor(double seconds, Done done) {
    engine::Director& director = engine::Director::shared();
    const double end = director.getGameSeconds() + seconds;
    // `done` is asked before the time, so a condition that already holds costs no frame, and
    // neither does a wait of 0 seconds.
    while (!done() && !engine::reachedTime(director.getGameSeconds(), end)) {
        if (!m_stepper.step()) {
            return false;
        }
    }
    return true;
}

int ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& command : commands) {
        switch (command.kind) {
            case ScriptCommand::Kind::Wait:
                if (!stepFor(command.seconds, [] { return false; })) {
                    return kExitOk;
                }
                break;
            case ScriptCommand::Kind::Key:
                engine::log("script: key %d", command.keyCode);
                engine::Director::shared().getKeypadDispatcher().queueKey(command.keyCode);
                // The key is delivered at the start of the next frame.
                if (!m_stepper.step()) {
                    return kExitOk;
                }
                break;
            case ScriptCommand::Kind::Until: {
                bool seen = m_watch.consume(command.text);
                // A fast run passes game seconds far quicker than a server answers: the limit
                // holds in wall-clock seconds too.
                const auto wallEnd = std::chrono::steady_clock::now() + std::chrono::duration<double>(command.seconds);
                // `seen` is tested first because consume uses up the line it finds: asking again
                // after a match would look for a second one.
                const auto lookForText = [&] { return seen || (seen = m_watch.consume(command.text)); };
                if (stepFor(command.seconds, lookForText)) {
                    // stepFor also returns true when the game time has run out. If 10 game seconds
                    // pass in 1 wall-clock second, this loop goes on stepping for up to 9 more.
                    while (!lookForText() && std::chrono::steady_clock::now() < wallEnd && m_stepper.step()) {
                    }
                }
                if (!seen) {
                    engine::log("script line %d: \"%s\" not seen within %g seconds", command.line,
                                command.text.c_str(), command.seconds);
                    return kExitUntilTimedOut;
                }
                break;
            }
            case ScriptCommand::Kind::Shot:
                // The result is not used, so a shot that fails does not stop the script.
                m_stepper.saveShot(command.text);
                break;
            case ScriptCommand::Kind::Quit:
                engine::log("script: quit");
                return kExitOk;
        }
    }
    return kExitOk;
}

}  // namespace host
