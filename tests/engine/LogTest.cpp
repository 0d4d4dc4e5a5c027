// The log: capture for tests, the broken-precondition helper, a log file, and lines from other
// threads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Writes log lines and checks what listeners, captures and the log file receive, from one thread
// and from several at once. A capture collects lines while it lives and can be searched or counted
// by substring. The listener tests pin the locking rules: a listener may log or remove itself
// during its own call, while removal from another thread waits until a running call has returned.
// The last test swaps the device clock for one set by hand.
TEST(LogTest, CaptureSeesFormattedLinesAndLongOnes) {
    LogCapture capture;
    log("spinCount=%d, applovin=%d", 30, 30);
    // With the "!" added this makes a line of 3001 characters, which has to arrive uncut.
    const std::string longText(3000, 'x');
    log("%s!", longText.c_str());
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0], "spinCount=30, applovin=30");
    EXPECT_EQ(capture.lines()[1], longText + "!");
    EXPECT_EQ(capture.count("x!"), 1u);
    capture.clear();
    EXPECT_TRUE(capture.lines().empty());
}

TEST(LogTest, BrokenPreconditionLogsTwoLinesAndGoesOn) {
    LogCapture capture;
    bool reachedAfter = false;
    // The condition is false, yet the macro neither throws nor aborts. It logs the message and
    // then a line with the place.
    ENGINE_ASSERT(1 + 1 == 3, "CCHTTPRequest::start() - request not idle");
    reachedAfter = true;
    EXPECT_TRUE(reachedAfter);
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Assert failed: CCHTTPRequest::start() - request not idle");
    EXPECT_NE(lines[1].find("LogTest.cpp"), std::string::npos);
    // TestBody is the method in which GoogleTest puts the body of a TEST, so this checks the
    // function name.
    EXPECT_NE(lines[1].find("TestBody"), std::string::npos);
}

TEST(LogTest, FileGetsEveryLine) {
    const std::string path = (std::filesystem::temp_directory_path() / ("lanterna-log-" + std::to_string(::getpid()))).string();
    ASSERT_TRUE(setLogFile(path));
    log("to the file %d", 1);
    // From here on lines no longer reach the file, and the line before it is already written when
    // the file is read back.
    setLogFile("");
    log("not in the file");
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "to the file 1\n");
    std::filesystem::remove(path);
}

TEST(LogTest, LinesFromOtherThreadsAreCaptured) {
    LogCapture capture;
    std::thread worker([] {
        for (int i = 0; i < 100; ++i) {
            log("worker %d", i);
        }
    });
    for (int i = 0; i < 100; ++i) {
        log("main %d", i);
    }
    worker.join();
    // The two threads' lines may interleave in any order, so only the totals are checked: no line
    // may be lost.
    EXPECT_EQ(capture.count("worker "), 100u);
    EXPECT_EQ(capture.count("main "), 100u);
}

TEST(LogTest, ListenerMayLogAndRemoveItself) {
    LogCapture capture;
    int id = 0;
    int heard = 0;
    id = addLogListener([&](std::string_view line) {
        ++heard;
        if (line == "ping") {
            log("pong");
            // Removal from inside the listener's own call must not wait for that call to end, or
            // it would wait for itself.
            removeLogListener(id);
        }
    });
    log("ping");
    log("after");
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"ping", "pong", "after"}));
    EXPECT_EQ(heard, 2);  // "ping" and the "pong" it logged itself; removed before "after"
}

TEST(LogTest, SlowListenerStallsNoOtherThreadAndRemovalWaitsForIt) {
    std::mutex mutex;
    std::condition_variable changed;
    bool inside = false;
    bool release = false;
    bool finished = false;
    const int id = addLogListener([&](std::string_view line) {
        // Other lines must pass at once. "meanwhile" below reaches this listener too and would
        // block the main thread, which is the one that sets `release`.
        if (line != "slow") {
            return;
        }
        std::unique_lock lock(mutex);
        inside = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
        finished = true;
    });
    std::thread slowWriter([] { log("slow"); });
    {
        std::unique_lock lock(mutex);
        // Waits until the listener is certainly inside its call, so that what follows really
        // overlaps with it.
        changed.wait(lock, [&] { return inside; });
    }
    // The slow listener is mid-call on the other thread: this thread logs and adds listeners freely.
    {
        LogCapture capture;
        log("meanwhile");
        EXPECT_TRUE(capture.contains("meanwhile"));
    }
    std::atomic<bool> removed{false};
    std::thread remover([&] {
        removeLogListener(id);
        removed = true;
        // The listener sets `finished` under this mutex, so it is read under it as well.
        const std::lock_guard lock(mutex);
        EXPECT_TRUE(finished) << "removal returned while its listener was still running";
    });
    {
        const std::lock_guard lock(mutex);
        // `release` is still false and this thread holds the mutex, so the listener cannot have
        // returned and removal cannot be complete.
        EXPECT_FALSE(removed);
        release = true;
    }
    changed.notify_all();
    remover.join();
    slowWriter.join();
    EXPECT_TRUE(removed);
}

TEST(ClockTest, ManualClockReplacesTheDeviceClock) {
    const int64_t before = deviceMilliseconds();
    EXPECT_GT(before, 1'600'000'000'000);  // after 2020
    ManualClock clock(5000);
    setClock(&clock);
    EXPECT_EQ(deviceMilliseconds(), 5000);
    clock.advanceMilliseconds(1500);
    EXPECT_EQ(deviceMilliseconds(), 6500);
    // The manual clock is local to the test, so the device clock is put back before it goes out of
    // scope.
    setClock(nullptr);
    EXPECT_GE(deviceMilliseconds(), before);
}

}  // namespace
}  // namespace engine
