// File utilities on real files: search paths, full paths, the writable path, reads and atomic
// writes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/base/FileUtils.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Runs the file utilities against a small real directory tree built anew for each test. Two search
// directories both hold ui/bg.jpg with different contents, and only the second holds ui/logo.png,
// so a result shows which directory was used. The utilities are one shared object, so the search
// paths are saved in SetUp and put back in TearDown, and the tree is removed.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's tree.
        m_root = fs::temp_directory_path() / ("lanterna-files-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "first" / "ui");
        fs::create_directories(m_root / "second" / "ui");
        std::ofstream(m_root / "first" / "ui" / "bg.jpg") << "first";
        std::ofstream(m_root / "second" / "ui" / "bg.jpg") << "second";
        // The explicit length of 6 keeps the zero byte and the one after it; a plain literal would
        // end at the zero.
        std::ofstream(m_root / "second" / "ui" / "logo.png", std::ios::binary) << std::string("\x89PNG\0\1", 6);
        m_savedPaths = files().searchPaths();
        files().setSearchPaths({(m_root / "first").string(), (m_root / "second").string()});
    }
    void TearDown() override {
        files().setSearchPaths(m_savedPaths);
        fs::remove_all(m_root);
    }
    static FileUtils& files() { return FileUtils::shared(); }

    fs::path m_root;
    std::vector<std::string> m_savedPaths;
};

TEST_F(FileUtilsTest, FindsNamesInSearchPathOrder) {
    EXPECT_EQ(files().fullPathForName("ui/bg.jpg"), (m_root / "first" / "ui" / "bg.jpg").string());
    EXPECT_EQ(files().fullPathForName("ui/logo.png"), (m_root / "second" / "ui" / "logo.png").string());
    EXPECT_EQ(files().fullPathForName("ui/none.png"), "");
    EXPECT_EQ(files().fullPathForName(""), "");
    const std::string absolute = (m_root / "second" / "ui" / "bg.jpg").string();
    // An absolute path bypasses the search order and comes back unchanged, though "first" also has
    // a bg.jpg.
    EXPECT_EQ(files().fullPathForName(absolute), absolute);
    EXPECT_TRUE(files().isFileExist("ui/logo.png"));
    EXPECT_FALSE(files().isFileExist("ui"));
}

TEST_F(FileUtilsTest, ReadsWholeFiles) {
    EXPECT_EQ(files().readText("ui/bg.jpg"), "first");
    const auto bytes = files().readBytes("ui/logo.png");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 6u);
    EXPECT_EQ((*bytes)[0], 0x89);
    // Reading must not stop at the zero byte, which is the fifth of the six.
    EXPECT_EQ((*bytes)[4], 0x00);
    EXPECT_FALSE(files().readText("ui/none.png"));
}

TEST_F(FileUtilsTest, WritablePathCanBeSetAndIsCreated) {
    const std::string saved = files().writablePath();
    files().setWritablePath((m_root / "data" / "client").string());
    // A trailing slash is added to the path, and both missing directory levels are created.
    EXPECT_EQ(files().writablePath(), (m_root / "data" / "client").string() + "/");
    EXPECT_TRUE(fs::is_directory(m_root / "data" / "client"));
    files().setWritablePath(saved);
}

TEST_F(FileUtilsTest, AtomicWriteReplacesTheWholeFile) {
    const std::string path = (m_root / "new" / "store.json").string();
    // The directory "new" does not exist yet, so the write has to create it. The longer text goes
    // first because leftovers of it would show after the shorter one.
    ASSERT_TRUE(writeFileAtomically(path, "old contents that are longer"));
    ASSERT_TRUE(writeFileAtomically(path, "new"));
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "new");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_root / "new"), fs::directory_iterator()), 1);
    // The parent here is a regular file, so no directory can be made, and the failure is reported
    // by the return value.
    EXPECT_FALSE(writeFileAtomically((m_root / "second" / "ui" / "bg.jpg" / "inside").string(), "x"));
}

}  // namespace
}  // namespace engine
