#include "ScriptRunner.h"

#include <chrono>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scheduler/TimeTolerance.h"

namespace host {

namespace {

// The texts of an "until" as the script wrote them, for its time-out line.
std::string joinedTexts(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) {
        joined += (joined.empty() ? "" : "\" \"") + text;
    }
    return joined;
}

}  // namespace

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
                engine::Director::shared().getContext().keypadDispatcher().queueKey(command.keyCode);
                // The key is delivered at the start of the next frame.
                if (!m_stepper.step()) {
                    return kExitOk;
                }
                break;
            case ScriptCommand::Kind::Until: {
                bool seen = m_watch.consume(command.texts);
                // A fast run passes game seconds far quicker than a server answers: the limit
                // holds in wall-clock seconds too.
                const auto wallEnd = std::chrono::steady_clock::now() + std::chrono::duration<double>(command.seconds);
                const auto lookForText = [&] { return seen || (seen = m_watch.consume(command.texts)); };
                bool running = stepFor(command.seconds, lookForText);
                while (running && !lookForText() && std::chrono::steady_clock::now() < wallEnd) {
                    running = m_stepper.step();
                }
                if (!seen && !running) {
                    // The run ended first (a stop signal, or the game's own end): no time-out.
                    return kExitOk;
                }
                if (!seen) {
                    engine::log("script line %d: \"%s\" not seen within %g seconds", command.line,
                                joinedTexts(command.texts).c_str(), command.seconds);
                    return kExitUntilTimedOut;
                }
                break;
            }
            case ScriptCommand::Kind::Shot:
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
