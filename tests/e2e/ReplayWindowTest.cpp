// A session played in a window on an X server of its own, its keys sent from outside the game
// (through the X server, as a keyboard would), recorded, then replayed headless and in a window:
// both replays show the same pictures on the same frames, and say what the window session said.
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "GameLog.h"
#include "GameTest.h"
#include "PngPixels.h"
#include "XvfbDisplay.h"
#include "engine/render/FrameDifference.h"
#include "engine/session/RecordingReader.h"

namespace {

// The remote's keys as an X keyboard sends them, from outside the game's process.
int sendKey(const char* key) {
    const std::string command = std::string("xdotool search --sync --name '^Lanterna$' windowfocus --sync key ") + key;
    return std::system(command.c_str());
}

// While it lives, children leave leak checks to the headless runs: under AddressSanitizer a
// windowed process reports what Mesa's OpenGL driver and D-Bus keep until the end.
class DriverLeaksIgnored {
public:
    DriverLeaksIgnored() {
        const char* options = std::getenv("ASAN_OPTIONS");
        m_had = options != nullptr;
        m_previous = options ? options : "";
        setenv("ASAN_OPTIONS", (m_previous + (m_previous.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    }
    ~DriverLeaksIgnored() {
        if (m_had) {
            setenv("ASAN_OPTIONS", m_previous.c_str(), 1);
        } else {
            unsetenv("ASAN_OPTIONS");
        }
    }

private:
    bool m_had = false;
    std::string m_previous;
};

class ReplayWindowTest : public GameTest {};

TEST_F(ReplayWindowTest, WindowSessionReplaysHeadlessToTheSamePictures) {
    testing_graphics::XvfbDisplay display;
    ASSERT_TRUE(display.isRunning()) << display.error();
    const std::string recordingPath = folder() + "window.rec";
    const std::string scriptPath = folder() + "window-script.txt";
    // The script only waits: the keys come from outside.
    std::ofstream(scriptPath) << "until \"show dailybonus dlg\" 30\n"
                                 "until \"DailyBonusDialog: closed\" 20\n"
                                 "wait 3\n";
    GameRun played(folder() + "window.out");
    std::optional<DriverLeaksIgnored> windowed(std::in_place);
    ASSERT_TRUE(played.startInWindow({"--data-dir", folder() + "player", "--config", folder() + "lanterna.json", "--record",
                                      recordingPath, "--script", scriptPath}));
    ASSERT_TRUE(played.waitForLine("show dailybonus dlg", 60)) << played.output();
    ASSERT_EQ(sendKey("Escape"), 0);
    ASSERT_TRUE(played.waitForLine("DailyBonusDialog: closed", 20)) << played.output();
    ASSERT_EQ(sendKey("Left"), 0);
    ASSERT_EQ(played.finish(), 0) << played.output();
    windowed.reset();
    ASSERT_NE(played.output().find("lanterna: window"), std::string::npos) << played.output();
    server().stop();

    std::string error;
    const auto recording = engine::session::readRecording(recordingPath, error);
    ASSERT_TRUE(recording) << error;
    std::vector<int32_t> keys;
    for (const auto& [frame, events] : recording->frames) {
        keys.insert(keys.end(), events.keys.begin(), events.keys.end());
    }
    EXPECT_EQ(keys, (std::vector<int32_t>{4, 21}));

    const std::vector<uint64_t> frames = {recording->frameCount / 3, recording->frameCount * 2 / 3, recording->frameCount - 1};
    const auto replay = [&](const std::string& tag, bool headless) {
        std::vector<std::string> options = {"--replay", recordingPath, "--config", folder() + "lanterna.json"};
        if (headless) {
            options.push_back("--headless");
        }
        for (const uint64_t frame : frames) {
            options.insert(options.end(), {"--shot", std::to_string(frame) + ":" + folder() + tag + std::to_string(frame) + ".png"});
        }
        GameRun run(folder() + tag + ".out");
        std::optional<DriverLeaksIgnored> leaks;
        if (!headless) {
            leaks.emplace();
        }
        EXPECT_TRUE(headless ? run.start(options) : run.startInWindow(options));
        EXPECT_EQ(run.finish(), 0) << run.output();
        return run.output();
    };
    const std::string headless = replay("headless-", true);
    const std::string window = replay("window-", false);
    EXPECT_NE(window.find("replay: in a window"), std::string::npos) << window;
    EXPECT_EQ(gameLines(headless), gameLines(played.output()));
    EXPECT_EQ(gameLines(window), gameLines(played.output()));
    for (const uint64_t frame : frames) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const PngPixels inWindow(folder() + "window-" + std::to_string(frame) + ".png");
        const PngPixels offscreen(folder() + "headless-" + std::to_string(frame) + ".png");
        ASSERT_TRUE(inWindow.valid() && offscreen.valid());
        const engine::FrameDifference difference = engine::measureDifference(inWindow.pixels(), offscreen.pixels());
        EXPECT_TRUE(difference.looksTheSame()) << "mean difference " << difference.worstMean() << ", clearly different "
                                               << difference.clearlyDifferentShare;
    }
}

}  // namespace
