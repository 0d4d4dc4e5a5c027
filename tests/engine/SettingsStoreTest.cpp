// The settings store on real files: values survive a restart, a damaged file reads as empty,
// and a flush killed at any moment leaves the old or the new store.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Checks a settings store by writing a file through one instance, or by hand, and reading it back
// through a fresh one. Each test gets an empty directory, named after the process so that parallel
// runs don't collide. The last test forks a child that keeps flushing numbered generations, kills
// it, and checks in the parent that the file holds a single complete generation.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("lanterna-settings-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_path = (m_dir / SettingsStore::kFileName).string();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
    std::string m_path;
};

// The first store is destroyed at the end of its block, so what the second one returns can only
// come from the file.
TEST_F(SettingsStoreTest, ValuesSurviveARestart) {
    {
        SettingsStore store;
        store.open(m_path);
        store.setInteger("spin_count", 41);
        store.setBool("is_facebook_user", true);
        store.setDouble("volume", 0.25);
        store.setString("userData", "c2VjcmV0");
        store.setBool("gone", true);
        store.remove("gone");
        ASSERT_TRUE(store.flush());
    }
    SettingsStore reopened;
    reopened.open(m_path);
    EXPECT_EQ(reopened.getInteger("spin_count"), 41);
    EXPECT_TRUE(reopened.getBool("is_facebook_user"));
    EXPECT_EQ(reopened.getDouble("volume"), 0.25);
    EXPECT_EQ(reopened.getString("userData"), "c2VjcmV0");
    EXPECT_FALSE(reopened.contains("gone"));
    // Absent or mistyped keys read as the fallback.
    EXPECT_EQ(reopened.getInteger("userData", 7), 7);
    EXPECT_FALSE(reopened.getBool("prev_guide"));
}

TEST_F(SettingsStoreTest, DamagedFileIsLoggedAndReadAsEmpty) {
    // One text is cut short, one is well-formed but not an object, and one is not JSON.
    for (const char* damage : {"{\"spin_count\": 4", "[1, 2]", "\x01\x02garbage"}) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the store opens it.
        std::ofstream(m_path, std::ios::trunc) << damage;
        LogCapture capture;
        SettingsStore store;
        store.open(m_path);
        EXPECT_TRUE(capture.contains("is damaged")) << damage;
        EXPECT_FALSE(store.contains("spin_count"));
        // Damage must not leave the store unusable: it takes new values and can write them over
        // the bad file.
        store.setInteger("spin_count", 1);
        EXPECT_TRUE(store.flush());
    }
}

TEST_F(SettingsStoreTest, DeeplyNestedFileIsLoggedAndReadAsEmpty) {
    const std::string deep = std::string(1001, '[') + std::string(1001, ']');
    // The second text puts a good value ahead of the deep nesting, which shows that a damaged file
    // is dropped as a whole and not read up to the trouble.
    for (const std::string& damage : {deep, "{\"spin_count\": 3, \"x\": " + deep + "}"}) {
        std::ofstream(m_path, std::ios::trunc) << damage;
        LogCapture capture;
        SettingsStore store;
        store.open(m_path);
        EXPECT_TRUE(capture.contains("is damaged")) << damage.substr(0, 40);
        EXPECT_FALSE(store.contains("spin_count"));
    }
}

TEST_F(SettingsStoreTest, StoreThatIsNoRegularFileOrTooLongIsLoggedAndReadAsEmpty) {
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
        const char* logLine;
    };
    const Case cases[] = {
        {"FIFO", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }, "is not a regular file, read as defaults"},
        {"link to /dev/zero", [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
         "is not a regular file, read as defaults"},
        {"longer than the limit",
         [](const std::string& path) {
             std::ofstream(path) << "{\"spin_count\": 4}" << std::string(SettingsStore::kFileLimit, ' ');
         },
         "is longer than 8388608 bytes, read as defaults"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(m_path);
        c.make(m_path);
        LogCapture capture;
        SettingsStore store;
        store.open(m_path);
        EXPECT_TRUE(capture.contains("settings store " + m_path + " " + c.logLine));
        EXPECT_FALSE(store.contains("spin_count"));
    }
}

// What the shell tells the player by: every flush that does not reach the disk, and only those.
TEST_F(SettingsStoreTest, FlushThatFailsCallsTheFailureHandler) {
    SettingsStore store;
    store.open(m_path);
    int failures = 0;
    store.setFlushFailureHandler([&failures] { ++failures; });
    store.setInteger("spin_count", 1);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(failures, 0);
    fs::remove(m_path);
    fs::create_directories(m_path);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(failures, 1);
    fs::remove_all(m_path);
    store.setString("avatar", std::string(SettingsStore::kFileLimit, 'a'));
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(failures, 2);
}

TEST_F(SettingsStoreTest, StoreTooLongToBeReadAgainIsNotWritten) {
    SettingsStore store;
    store.open(m_path);
    store.setInteger("spin_count", 7);
    ASSERT_TRUE(store.flush());
    store.setString("avatar", std::string(SettingsStore::kFileLimit, 'a'));
    LogCapture capture;
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(capture.contains("would be longer than 8388608 bytes, not written"));
    SettingsStore reopened;
    reopened.open(m_path);
    EXPECT_EQ(reopened.getInteger("spin_count"), 7);
}

TEST_F(SettingsStoreTest, ValueOfAnyTypeOrSizeReadsAsTheFallback) {
    // The values -1, -1.0, false and "-" are the fallbacks passed below, so they mark a type the
    // value can't be read as.
    struct Case {
        const char* json;
        int64_t integer;
        double real;
        bool boolean;
        const char* text;
    };
    const Case cases[] = {
        {"9223372036854775807", INT64_MAX, 9223372036854775807.0, false, "-"},
        {"9223372036854775808", -1, 9223372036854775808.0, false, "-"},
        {"18446744073709551615", -1, 18446744073709551615.0, false, "-"},
        {"99999999999999999999999", -1, 1e23, false, "-"},
        {"-1e300", -1, -1e300, false, "-"},
        {"12.5", -1, 12.5, false, "-"},
        {"3000.0", 3000, 3000.0, false, "-"},
        {"true", -1, -1.0, true, "-"},
        {"\"41\"", -1, -1.0, false, "41"},
        {"null", -1, -1.0, false, "-"},
        {"[1]", -1, -1.0, false, "-"},
        {"{\"a\": 1}", -1, -1.0, false, "-"},
    };
    for (const Case& c : cases) {
        std::ofstream(m_path, std::ios::trunc) << "{\"spin_count\": " << c.json << "}";
        SettingsStore store;
        store.open(m_path);
        // Whole numbers within 64 signed bits read as integers, even when written as 3000.0. One
        // above the maximum gives the fallback here but still reads as a double, and 12.5 is not
        // rounded.
        EXPECT_EQ(store.getInteger("spin_count", -1), c.integer) << c.json;
        EXPECT_EQ(store.getDouble("spin_count", -1.0), c.real) << c.json;
        EXPECT_EQ(store.getBool("spin_count", false), c.boolean) << c.json;
        EXPECT_EQ(store.getString("spin_count", "-"), c.text) << c.json;
    }
}

// Every value of a generation holds the same text, so a file mixing two flushes is detectable.
void fillGeneration(SettingsStore& store, int generation) {
    // Neighbouring generations get different letters: 25 gives z, 26 gives a again, 27 gives b.
    const std::string value(100, static_cast<char>('a' + generation % 26));
    for (int key = 0; key < 2000; ++key) {
        store.setString("key" + std::to_string(key), value);
    }
    store.setInteger("generation", generation);
}

// Flushes generation after generation, telling the parent through `done` after each one.
[[noreturn]] void flushForever(const std::string& path, int done) {
    setLogToStderr(false);
    SettingsStore store;
    store.open(path);
    // Carries on from the stored generation, so the numbers keep rising from one round to the
    // next.
    for (int generation = static_cast<int>(store.getInteger("generation")) + 1;; ++generation) {
        fillGeneration(store, generation);
        store.flush();
        const char tick = 1;
        // The byte goes out after flush has returned, so a parent that reads it knows that this
        // generation was finished.
        if (::write(done, &tick, 1) != 1) {
            ::_exit(1);
        }
    }
}

TEST_F(SettingsStoreTest, KilledFlushLeavesOldOrNewStore) {
    {
        SettingsStore initial;
        initial.open(m_path);
        fillGeneration(initial, 0);
        // Generation 0 gives the first child a complete store to start from.
        ASSERT_TRUE(initial.flush());
    }
    // A fixed seed repeats the same fractions of the flush time in every run, though the timing
    // itself varies.
    std::mt19937 random(12345);
    int lastSeen = 0;
    for (int round = 0; round < 10; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            // Does not return, so the child never runs the parent's half of the loop.
            flushForever(m_path, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        // Time one whole flush, then kill the child at a random moment of a later one.
        char tick = 0;
        ASSERT_EQ(::read(pipeEnds[0], &tick, 1), 1);
        const auto first = std::chrono::steady_clock::now();
        // The second byte means two finished flushes, and the time between the two bytes covers
        // filling and flushing one generation.
        ASSERT_EQ(::read(pipeEnds[0], &tick, 1), 1);
        const auto flushTime = std::chrono::steady_clock::now() - first;
        // Waits for 0 to 999 thousandths of that time; a draw of 500 kills the child about
        // halfway.
        std::this_thread::sleep_for(flushTime * (random() % 1000) / 1000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeEnds[0]);
        // Makes sure that the child died from the signal and did not leave by itself after a
        // failed write.
        ASSERT_TRUE(WIFSIGNALED(status));

        LogCapture capture;
        SettingsStore store;
        store.open(m_path);
        ASSERT_FALSE(capture.contains("is damaged")) << "round " << round;
        const int generation = static_cast<int>(store.getInteger("generation", -1));
        // Two flushes were confirmed in this round, so at least those must be there. After
        // generation 0 the child finishes 1 and 2 and may be killed during 3, and the store then
        // holds 2 or 3.
        ASSERT_GE(generation, lastSeen + 2) << "round " << round;
        lastSeen = generation;
        const std::string expected(100, static_cast<char>('a' + generation % 26));
        // The generation number names the letter to expect, so one value left from another flush
        // gives a mixed file away.
        for (int key = 0; key < 2000; ++key) {
            ASSERT_EQ(store.getString("key" + std::to_string(key)), expected) << "round " << round << " key " << key;
        }
    }
}

}  // namespace
}  // namespace engine
