// lanterna: the desktop shell. Reads the command line and the build settings, points the engine
// at the art, opens a window when there is a display (headless otherwise), starts the first
// scene and runs the main loop or a script.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CommandLine.h"
#include "DataFolderCheck.h"
#include "FrameSteppers.h"
#include "LogWatch.h"
#include "ReplayInfo.h"
#include "ReplaySession.h"
#include "Script.h"
#include "ScriptRunner.h"
#include "SessionStartCapture.h"
#include "StopSignal.h"
#include "Data/BuildSettings.h"
#include "Scene/GameApplication.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/session/RecordingReader.h"
#include "engine/session/SessionRecorder.h"

namespace {

// A non-empty LANTERNA_ASSET_DIR wins. Otherwise the folder is found from the program's own path
// by going up twice: /opt/lanterna/bin/lanterna gives /opt/lanterna/assets. If the link cannot be
// read, the relative path "assets" is left, which depends on the working directory.
std::string assetDirectory() {
    if (const char* dir = std::getenv("LANTERNA_ASSET_DIR"); dir && *dir) {
        return dir;
    }
    // With an error code passed in, read_symlink reports a failure here instead of throwing.
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("assets") : (exe.parent_path().parent_path() / "assets").string();
}

// Returns nothing both for an unreadable file and for one that does not parse. The reason is
// already on stderr by then, so the caller only has to exit.
std::optional<std::vector<host::ScriptCommand>> loadScript(const std::string& path) {
    const auto text = engine::FileUtils::shared().readText(path);
    if (!text) {
        std::fprintf(stderr, "lanterna: cannot read script %s\n", path.c_str());
        return std::nullopt;
    }
    std::string error;
    auto commands = host::parseScript(*text, error);
    if (!commands) {
        std::fprintf(stderr, "lanterna: script %s: %s\n", path.c_str(), error.c_str());
    }
    return commands;
}

std::unique_ptr<host::FrameStepper> makeStepper(const host::HostOptions& options, engine::Application& application) {
    if (!options.headless && host::hasDisplay()) {
        engine::WindowOptions windowOptions;
        windowOptions.width = options.width;
        windowOptions.height = options.height;
        windowOptions.fullscreen = options.fullscreen;
        if (auto window = host::WindowStepper::open(windowOptions, application)) {
            engine::log("lanterna: window");
            // Sound only with a window; headless runs keep the silent engine.
            if (auto mixer = engine::MixerAudioEngine::open()) {
                engine::AudioEngine::setShared(std::move(mixer));
            }
            return window;
        }
        engine::log("lanterna: no window could be opened, running headless");
    }
    engine::log("lanterna: headless%s", options.fast ? ", fast" : "");
    // Headless frames have the window's shape, so screenshots match what a window shows.
    engine::Director::shared().setFrameSize({static_cast<float>(options.width), static_cast<float>(options.height)});
    return std::make_unique<host::HeadlessStepper>(!options.fast);
}

int printReplayInfo(const std::string& path) {
    std::string error;
    const auto recording = engine::session::readRecording(path, error);
    if (!recording) {
        std::fprintf(stderr, "lanterna: %s\n", error.c_str());
        return host::kExitBadInput;
    }
    std::printf("%s", host::describeRecording(*recording).c_str());
    return host::kExitOk;
}

int run(const host::HostOptions& options) {
    std::optional<std::vector<host::ScriptCommand>> script;
    if (!options.scriptPath.empty()) {
        script = loadScript(options.scriptPath);
        if (!script) {
            return host::kExitBadInput;
        }
    }
    if (!options.logPath.empty() && !engine::setLogFile(options.logPath)) {
        std::fprintf(stderr, "lanterna: cannot write the log file %s\n", options.logPath.c_str());
        return host::kExitBadInput;
    }
    if (!options.configPath.empty() && !engine::FileUtils::shared().isFileExist(options.configPath)) {
        std::fprintf(stderr, "lanterna: cannot read the settings file %s\n", options.configPath.c_str());
        return host::kExitBadInput;
    }
    std::unique_ptr<host::ReplaySession> replay;
    if (!options.replayPath.empty()) {
        std::string error;
        replay = host::ReplaySession::open(options.replayPath, error);
        if (!replay) {
            std::fprintf(stderr, "lanterna: %s\n", error.c_str());
            return host::kExitBadInput;
        }
        // The player's own folder stays untouched: the game keeps its files in the replay's.
        engine::FileUtils::shared().setWritablePath(replay->dataFolder());
    } else if (!options.dataDir.empty()) {
        engine::FileUtils::shared().setWritablePath(options.dataDir);
    }
    BuildSettings::load(options.configPath);
    if (replay) {
        host::applyRecordedSettings(replay->start());
    }
    if (!BuildSettings::isSignSecretWellFormed()) {
        std::fprintf(stderr, "lanterna: the sign_secret setting must be 32 ASCII letters and digits\n");
        return host::kExitBadInput;
    }
    const std::string assets = assetDirectory();
    engine::FileUtils::shared().setSearchPaths({assets});
    engine::log("lanterna: assets from %s", assets.c_str());

    host::installStopSignals();
    // Only a script waits on log lines; without one nothing needs to keep them.
    const std::unique_ptr<host::LogWatch> watch = script ? std::make_unique<host::LogWatch>() : nullptr;
    GameApplication application;
    const std::unique_ptr<host::FrameStepper> stepper =
        replay ? replay->makeStepper(options.headless, options.fast) : makeStepper(options, application);
    engine::session::SessionRecorder recorder;
    if (!options.recordPath.empty()) {
        const engine::Size frame = engine::Director::shared().getFrameSize();
        if (!recorder.begin(options.recordPath, host::captureSessionStart(frame), engine::Director::shared())) {
            std::fprintf(stderr, "lanterna: cannot record to %s\n", options.recordPath.c_str());
            return host::kExitBadInput;
        }
        engine::log("record: session recorded to %s", options.recordPath.c_str());
    }
    if (replay) {
        replay->begin(options.untilFrame);
    }
    host::warnWhenProgressCannotBeSaved();
    if (!application.applicationDidFinishLaunching()) {
        return host::kExitOk;
    }

    int status = host::kExitOk;
    if (replay) {
        status = replay->run(*stepper, options.shots);
    } else if (script) {
        status = host::ScriptRunner(*stepper, *watch).run(*script);
    } else {
        while (stepper->step()) {
        }
    }
    recorder.finish();
    engine::Director::shared().reset();
    engine::AudioEngine::setShared(nullptr);
    if (const int signal = host::stopSignal()) {
        // As a shell reports a program the signal ended, after the clean-up the signal asked for.
        status = 128 + signal;
        engine::log("lanterna: ended by signal %d, exit status %d", signal, status);
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = host::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "lanterna: %s\n%s\n", error.c_str(), host::kUsage);
        return host::kExitBadInput;
    }
    if (options->showUsage) {
        if (!options->dataDir.empty()) {
            engine::FileUtils::shared().setWritablePath(options->dataDir);
        }
        std::printf("%s", host::helpText(engine::FileUtils::shared().writablePath(), BuildSettings::keys()).c_str());
        return host::kExitOk;
    }
    if (!options->replayInfoPath.empty()) {
        return printReplayInfo(options->replayInfoPath);
    }
    return run(*options);
}
