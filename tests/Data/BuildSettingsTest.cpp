// The build settings file on real files: damage of any shape reads as the defaults, and a
// setting of the wrong type is logged by name and keeps its default.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include "Data/BuildSettings.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace {

namespace fs = std::filesystem;

// The settings are static and outlive a test, so the fixture loads the defaults before and after
// each one and keeps two of them to compare with.
class BuildSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = fs::temp_directory_path() / ("lanterna-build-settings-" + std::to_string(::getpid()) + ".json");
        // /dev/null is no folder, so nothing can be opened below it and the load falls back to the
        // defaults.
        BuildSettings::load("/dev/null/lanterna.json");
        m_defaultUrl = BuildSettings::accountUrl();
        m_defaultStoreKey = BuildSettings::storeKey();
    }
    void TearDown() override {
        fs::remove(m_path);
        BuildSettings::load("/dev/null/lanterna.json");
    }

    void load(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before load() reads it.
        std::ofstream(m_path, std::ios::trunc) << text;
        BuildSettings::load(m_path.string());
    }

    fs::path m_path;
    std::string m_defaultUrl;
    std::string m_defaultStoreKey;
};

TEST_F(BuildSettingsTest, DamagedFileOfAnyShapeReadsAsTheDefaults) {
    // The brackets balance, so inside the object below only the nesting depth can be at fault. The
    // readable account_url before it must be dropped too.
    const std::string deep = std::string(1001, '[') + std::string(1001, ']');
    for (const std::string& damage :
         {deep, "{\"account_url\": \"http://x/\", \"n\": " + deep + "}", std::string("{\"account_url\": "), std::string("[]")}) {
        engine::LogCapture capture;
        load(damage);
        EXPECT_TRUE(capture.contains("is not a JSON object, using defaults")) << damage.substr(0, 40);
        EXPECT_EQ(BuildSettings::accountUrl(), m_defaultUrl);
    }
}

TEST_F(BuildSettingsTest, SettingOfTheWrongTypeIsLoggedAndTakesItsDefault) {
    engine::LogCapture capture;
    load(R"({"account_url": 5, "store_key": {"secret-value": 1}, "facebook_token": "token-7"})");
    EXPECT_EQ(BuildSettings::accountUrl(), m_defaultUrl);
    EXPECT_EQ(BuildSettings::storeKey(), m_defaultStoreKey);
    // One bad setting does not spoil its neighbours.
    EXPECT_EQ(BuildSettings::facebookToken(), "token-7");
    EXPECT_TRUE(capture.contains("setting account_url in " + m_path.string() + " is not a text, using its default"));
    EXPECT_TRUE(capture.contains("setting store_key in"));
    // The log may name the setting but must not repeat its value.
    EXPECT_FALSE(capture.contains("secret-value"));
}

// Runs `check` in a child process and gives its exit status, or -1 when it had not ended within
// ten seconds (it is killed then): a read that waits for ever fails instead of hanging the suite.
int exitStatusWithin10s(const std::function<bool()>& check) {
    int ends[2];
    if (::pipe(ends) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        const int status = check() ? 0 : 1;
        std::_Exit(status);
    }
    ::close(ends[1]);
    // The pipe closes when the child ends, however it ends.
    pollfd done{ends[0], POLLIN, 0};
    const bool ended = ::poll(&done, 1, 10000) > 0;
    ::close(ends[0]);
    if (!ended) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A FIFO would hold the start before its first frame, a link to an endless device would be read
// until memory ran out, and an oversized file is no settings file: each reads as the defaults,
// with a log line saying why, whether it is given or found in the data folder.
TEST_F(BuildSettingsTest, SettingsFileThatIsNoRegularFileOrTooLongReadsAsTheDefaults) {
    const fs::path folder = m_path.string() + ".data";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* logLine;
    };
    const Case cases[] = {
        {"FIFO", [](const fs::path& path) { ::mkfifo(path.c_str(), 0600); }, "is not a regular file, read as defaults"},
        {"folder", [](const fs::path& path) { fs::create_directories(path); }, "is not a regular file, read as defaults"},
        {"link to /dev/zero", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); },
         "is not a regular file, read as defaults"},
        {"longer than 64 KiB",
         [](const fs::path& path) {
             std::ofstream(path) << R"({"account_url": "http://elsewhere/"})" << std::string(65536, ' ');
         },
         "is longer than 65536 bytes, read as defaults"},
    };
    for (const Case& c : cases) {
        for (const bool inDataFolder : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inDataFolder ? " in the data folder" : " given"));
            fs::remove_all(folder);
            fs::create_directories(folder);
            const fs::path file = folder / "lanterna.json";
            c.make(file);
            const std::string defaultUrl = m_defaultUrl;
            const int status = exitStatusWithin10s([&] {
                engine::FileUtils::shared().setWritablePath(folder.string());
                const engine::LogCapture capture;
                BuildSettings::load(inDataFolder ? std::string() : file.string());
                return BuildSettings::accountUrl() == defaultUrl &&
                       capture.contains("settings file " + file.string() + " " + c.logLine);
            });
            EXPECT_EQ(status, 0);
        }
    }
    fs::remove_all(folder);
}

}  // namespace
