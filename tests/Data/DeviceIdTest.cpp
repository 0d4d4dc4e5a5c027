// The device id behind every guest log-in: kept in the data folder, replaced when the file there
// is damage, and stable from start to start even where the folder cannot be written.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Data/BuildSettings.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own folder and puts the shared FileUtils path back afterwards. A start of
// the game is imitated by startOn(), so calling it twice stands for two starts within one process.
class DeviceIdTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lanterna-device-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // mkdtemp has replaced the X's inside the string, so the path is taken only after the
        // call.
        m_root = pattern;
        m_savedWritablePath = engine::FileUtils::shared().writablePath();
    }
    void TearDown() override {
        engine::FileUtils::shared().setWritablePath(m_savedWritablePath);
        ::chmod(m_root.c_str(), 0700);
        std::error_code ignored;
        // A folder without write permission would keep remove_all from deleting what is in it.
        // Tests that make no such folder cause an error here, which is ignored.
        fs::permissions(m_root / "data", fs::perms::owner_all, ignored);
        fs::remove_all(m_root, ignored);
    }

    // A first start on `folder`: nothing configured, the id from the folder or made anew.
    static std::string startOn(const fs::path& folder) {
        engine::FileUtils::shared().setWritablePath(folder.string());
        // Clears the id set earlier in this process, so that the next line has to find one through
        // the folder.
        BuildSettings::set("device_id", "");
        return BuildSettings::deviceId();
    }

    fs::path m_root;
    std::string m_savedWritablePath;
};

TEST_F(DeviceIdTest, KeptIdIsTheSameAtTheNextStart) {
    // The folder does not exist yet, so this start also has to create it.
    const std::string first = startOn(m_root / "data");
    EXPECT_TRUE(BuildSettings::isDeviceIdKept());
    EXPECT_EQ(first.size(), 16u);
    EXPECT_EQ(startOn(m_root / "data"), first);
}

TEST_F(DeviceIdTest, DamagedIdFileIsReplacedNotSent) {
    fs::create_directories(m_root / "data");
    const struct {
        const char* name;
        std::string contents;
    } cases[] = {
        {"a megabyte of bytes", std::string(1 << 20, '\x07')},
        {"a path", "../../etc/passwd"},
        {"too long", std::string(65, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(m_root / "data" / "device_id", std::ios::binary) << c.contents;
        const engine::LogCapture log;
        const std::string id = startOn(m_root / "data");
        EXPECT_EQ(id.size(), 16u);
        EXPECT_NE(id, c.contents);
        EXPECT_TRUE(log.contains("holds no device id, replacing it"));
        // The file holds exactly the new id, so the next start can read it back.
        EXPECT_EQ(engine::FileUtils::shared().readText((m_root / "data" / "device_id").string()), id);
    }
}

// The id a lost or damaged file is replaced by is the one this machine gave at the first start,
// so the guest log-in finds the same account and the player's coins again.
TEST_F(DeviceIdTest, DamagedOrLostIdFileBringsTheSameAccountBack) {
    const std::string first = startOn(m_root / "data");
    const fs::path idFile = m_root / "data" / "device_id";
    const struct {
        const char* name;
        void (*damage)(const fs::path& file);
    } cases[] = {
        {"binary junk", [](const fs::path& file) { std::ofstream(file, std::ios::binary) << std::string(40, '\x07'); }},
        {"empty", [](const fs::path& file) { std::ofstream(file, std::ios::trunc); }},
        {"removed", [](const fs::path& file) { fs::remove(file); }},
        {"a link to /dev/zero",
         [](const fs::path& file) {
             fs::remove(file);
             fs::create_symlink("/dev/zero", file);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage(idFile);
        EXPECT_EQ(startOn(m_root / "data"), first);
        EXPECT_TRUE(BuildSettings::isDeviceIdKept());
        EXPECT_EQ(startOn(m_root / "data"), first);
    }
    std::ofstream(m_root / "file") << "not a folder";
    EXPECT_EQ(startOn(m_root / "file"), first);
}

// A disk that is full still lets an empty file be made; only bytes that reach it tell. The
// child's file size limit stands for a full disk.
TEST_F(DeviceIdTest, FullDiskIsNotTakenForAWritableFolder) {
    fs::create_directories(m_root / "data");
    engine::FileUtils::shared().setWritablePath((m_root / "data").string());
    EXPECT_TRUE(engine::FileUtils::shared().canWriteInWritablePath());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::_Exit(engine::FileUtils::shared().canWriteInWritablePath() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(std::distance(fs::directory_iterator(m_root / "data"), fs::directory_iterator()), 0);
}

TEST_F(DeviceIdTest, UnwritableFolderGivesTheSameMachineIdAtEveryStart) {
    // A plain file where a folder is needed blocks writing even for root, whom permission bits
    // would not stop. The second case goes one level deeper, where the folder cannot be created
    // either.
    std::ofstream(m_root / "file") << "not a folder";
    const fs::path cases[] = {m_root / "file", m_root / "file" / "data"};
    for (const fs::path& folder : cases) {
        SCOPED_TRACE(folder.string());
        const engine::LogCapture log;
        const std::string first = startOn(folder);
        EXPECT_FALSE(BuildSettings::isDeviceIdKept());
        EXPECT_TRUE(log.contains("device id cannot be kept in"));
        EXPECT_FALSE(engine::FileUtils::shared().canWriteInWritablePath());
        // With nothing stored, an id drawn at random would differ here.
        EXPECT_EQ(startOn(folder), first);
        EXPECT_EQ(first.size(), 16u);
    }
}

// A read-only folder holds back everyone but root, so the check runs as nobody when the suite
// runs as root.
TEST_F(DeviceIdTest, ReadOnlyFolderGivesTheSameMachineIdAtEveryStart) {
    const fs::path folder = m_root / "data";
    // mkdtemp made the root folder for its owner only. Mode 0755 lets another user reach the data
    // folder, and 0555 then refuses new files in it.
    fs::create_directories(folder);
    ::chmod(m_root.c_str(), 0755);
    ::chmod(folder.c_str(), 0555);
    // The child has its own copy of memory, so its result comes back through a pipe.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user is no longer root, the process may not change it.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            // _Exit leaves without running the parent's cleanup or the rest of the test run in the
            // child. Code 2 means the user could not be changed, 3 that the report was not
            // written.
            std::_Exit(2);
        }
        const std::string first = startOn(folder);
        const bool stable = startOn(folder) == first;
        const std::string report = std::string(BuildSettings::isDeviceIdKept() ? "kept" : "not kept") +
                                   (stable ? " stable " : " unstable ") + first;
        const bool written = ::write(pipeEnds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        std::_Exit(written ? 0 : 3);
    }
    ::close(pipeEnds[1]);
    char buffer[128] = {};
    // The parent has closed its own writing end, so a child that dies without a report gives a
    // length of 0 here instead of a wait without end.
    const ssize_t length = ::read(pipeEnds[0], buffer, sizeof buffer - 1);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // A failed read returns -1, which must not become a huge size, so it gives an empty report.
    const std::string report(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
    // rfind with position 0 tests whether the report begins with this text; the id after it may
    // vary.
    EXPECT_EQ(report.rfind("not kept stable ", 0), 0u) << report;
    EXPECT_FALSE(fs::exists(folder / "device_id"));
}

}  // namespace
