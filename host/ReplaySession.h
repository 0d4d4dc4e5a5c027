// A replay run: the recording read and checked, the temporary data folder it plays in, the
// stepper that shows it (a window at the recorded size, or headless), and the player at the
// seams; then the frames stepped to the end, with the pictures asked for written on their
// frames.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "FrameSteppers.h"
#include "ReplayFolder.h"
#include "engine/session/SessionPlayer.h"

namespace host {

class ReplayWindowStepper;

class ReplaySession {
public:
    // Null, with `error` saying why, for a recording that cannot be read or holds no whole frame.
    static std::unique_ptr<ReplaySession> open(const std::string& path, std::string& error);

    const engine::session::SessionStart& start() const { return m_player->recording().start; }
    // Where the game keeps its files during the replay.
    const std::string& dataFolder() const { return m_folder->path(); }

    // A window unless `headless` (or there is no display); the frame takes the recorded size.
    std::unique_ptr<FrameStepper> makeStepper(bool headless, bool fast);
    // Takes the seams; from now on the game's input comes from the recording.
    void begin(std::optional<uint64_t> untilFrame);
    // Steps to the end; kExitOk, or kExitDiverged when the game left the recording's path.
    int run(FrameStepper& stepper, const std::vector<FrameShot>& shots);

private:
    ReplaySession() = default;

    std::unique_ptr<ReplayFolder> m_folder;
    std::unique_ptr<engine::session::SessionPlayer> m_player;
    ReplayWindowStepper* m_window = nullptr;  // the stepper made, when it is a window
};

}  // namespace host
