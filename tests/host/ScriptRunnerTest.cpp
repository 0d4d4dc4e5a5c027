// The script runner's waits on a fast run, and the bounds that keep a long run's memory flat.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "LogWatch.h"
#include "Script.h"
#include "ScriptRunner.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"

namespace {

// One frame per step with no pacing, as "--fast" runs.
class FastStepper : public host::FrameStepper {
public:
    // Returning true tells the runner to carry on, so a run ends only by its script. No frame
    // waits for real time.
    bool step() override {
        engine::Director::shared().runFrames(1);
        return true;
    }
    bool saveShot(const std::string&) override { return true; }
};

// Fast frames until `frames` have run; then the run is over, as after a stop signal.
class EndingStepper : public host::FrameStepper {
public:
    explicit EndingStepper(int frames) : m_framesLeft(frames) {}
    bool step() override {
        if (m_framesLeft-- <= 0) {
            return false;
        }
        engine::Director::shared().runFrames(1);
        return true;
    }
    bool saveShot(const std::string&) override { return true; }

private:
    int m_framesLeft;
};

// A script that doesn't parse fails the test with the parser's message and yields an empty list,
// so the caller needs no check of its own.
std::vector<host::ScriptCommand> script(const std::string& text) {
    std::string error;
    auto commands = host::parseScript(text, error);
    EXPECT_TRUE(commands) << error;
    return commands.value_or(std::vector<host::ScriptCommand>{});
}

TEST(ScriptRunnerTest, UntilOnAFastRunWaitsItsSecondsOfWallClockToo) {
    engine::Director::shared().reset();
    FastStepper stepper;
    // The watch has to exist before the thread starts, so that it can't miss the line.
    host::LogWatch watch;
    // An answer 150 ms away, while half a game second passes in well under a millisecond.
    std::thread server([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        engine::log("answer arrived");
    });
    const int status = host::ScriptRunner(stepper, watch).run(script("until \"answer arrived\" 0.5\n"));
    // Joined before the thread object goes out of scope, since destroying a joinable std::thread
    // terminates the process.
    server.join();
    EXPECT_EQ(status, host::kExitOk);
}

TEST(ScriptRunnerTest, UntilStillTimesOutOnAFastRun) {
    engine::Director::shared().reset();
    FastStepper stepper;
    host::LogWatch watch;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(host::ScriptRunner(stepper, watch).run(script("until \"never\" 0.2\n")), host::kExitUntilTimedOut);
    // Both clocks must have passed the limit: this one checks real time, the next the game's time
    // since the reset.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_GE(engine::Director::shared().getGameSeconds(), 0.2);
}

TEST(ScriptRunnerTest, UntilWithSeveralTextsEndsOnTheFirstOfThemSeen) {
    struct Case {
        const char* logged;
        const char* next;
    };
    // Whichever comes, the wait ends; what came before it is used up, what came after is not.
    for (const Case& c : {Case{"collect dialog shown", "syncAccount"}, Case{"syncAccount", "collect dialog shown"}}) {
        SCOPED_TRACE(c.logged);
        engine::Director::shared().reset();
        FastStepper stepper;
        host::LogWatch watch;
        engine::log("%s", c.logged);
        engine::log("%s", c.next);
        const int status = host::ScriptRunner(stepper, watch)
                               .run(script("until \"collect dialog shown\" \"syncAccount\" 1\nuntil \"" +
                                           std::string(c.next) + "\" 0\n"));
        EXPECT_EQ(status, host::kExitOk);
    }
}

TEST(ScriptRunnerTest, UntilNeedsTextsThatAreNotEmptyAndSeconds) {
    for (const char* line : {"until 5", "until \"a\" \"\" 5", "until \"a\" \"b\"", "until \"a\""}) {
        SCOPED_TRACE(line);
        std::string error;
        EXPECT_FALSE(host::parseScript(line, error));
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
}

// A stop signal ends the frames in the middle of a wait: that is the end of the run, never an
// "until" that timed out.
TEST(ScriptRunnerTest, RunThatEndsDuringAnUntilIsNoTimeOut) {
    for (const char* text : {"until \"never\" 100000000\n", "wait 100000\nuntil \"never\" 1\n"}) {
        SCOPED_TRACE(text);
        engine::Director::shared().reset();
        EndingStepper stepper(30);
        host::LogWatch watch;
        const engine::LogCapture log;
        EXPECT_EQ(host::ScriptRunner(stepper, watch).run(script(text)), host::kExitOk);
        EXPECT_FALSE(log.contains("not seen within"));
    }
}

TEST(LogWatchTest, KeepsOnlyTheNewestLinesForALaterWait) {
    host::LogWatch watch;
    for (std::size_t i = 0; i < host::LogWatch::kMaxLines + 5; ++i) {
        engine::log("line %zu.", i);
    }
    EXPECT_FALSE(watch.consume({"line 4."}));
    EXPECT_TRUE(watch.consume({"line 5."}));
    EXPECT_TRUE(watch.consume({"line " + std::to_string(host::LogWatch::kMaxLines + 4) + "."}));
}

TEST(SilentAudioEngineTest, RemembersOnlyTheLatestEffects) {
    engine::SilentAudioEngine audio;
    for (int i = 0; i < 20000; ++i) {
        audio.playEffect("sound/spin" + std::to_string(i) + ".mp3", false);
    }
    // Of 20000 effects only the newest kPlayedKept may remain, so the last one, numbered 19999,
    // must be at the back.
    EXPECT_EQ(audio.playedEffects().size(), engine::SilentAudioEngine::kPlayedKept);
    EXPECT_EQ(audio.playedEffects().back(), "sound/spin19999.mp3");
    EXPECT_TRUE(audio.runningEffects().empty());
}

}  // namespace
