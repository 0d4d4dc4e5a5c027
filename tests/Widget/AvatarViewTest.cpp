// The avatar view against a real loopback server, with real cache files and settings store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "HttpTestServer.h"
#include "Platform/PlatformAPI.h"
#include "TempSettingsStore.h"
#include "Widget/AvatarTextures.h"
#include "Widget/AvatarView.h"
#include "WidgetTest.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"
#include "engine/director/Director.h"

using namespace engine;
using testing_graphics::Picture;
using testing_graphics::encodePng;

namespace {

constexpr Color4B kGreen{0, 200, 0, 255};
constexpr Color4B kBlue{0, 0, 200, 255};

// A JPEG signature and start-of-frame of 257 x 257 before an SVG body claiming 20000 x 16000.
const std::string kSvgAvatarText =
    "\xff\xd8\xff\xc0\x01\x11\x08\x01\x01\x01\x01<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20000\" "
    "height=\"16000\"><rect width=\"20000\" height=\"16000\" fill=\"#c33\"/></svg>\n";

// The avatar folder is asked once per process: one scratch writable folder for the whole run.
class AvatarFolder : public ::testing::Environment {
public:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so `pattern` holds the real folder name
        // afterwards. The slash is added because file names are appended to `s_folder` directly.
        std::string pattern = (std::filesystem::temp_directory_path() / "lanterna-avatars-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        s_folder = pattern + "/";
        FileUtils::shared().setWritablePath(s_folder);
        // The cached folder has to be dropped after the writable path changes, or the old answer
        // would stay in use. The assertion below stops the set-up if that did not work.
        PlatformAPI::resetCache();
        ASSERT_EQ(PlatformAPI::getAvatarDir(), s_folder);
    }
    void TearDown() override { std::filesystem::remove_all(s_folder); }

    static std::string s_folder;
};
std::string AvatarFolder::s_folder;
// Initialising this variable registers the environment before the tests run. GoogleTest takes
// ownership of the object and deletes it, so nothing here may do so.
[[maybe_unused]] const auto* const kAvatarFolder = ::testing::AddGlobalTestEnvironment(new AvatarFolder);

class AvatarViewTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The folder outlives a single test, so leftovers would count as cached pictures in the
        // next one. Removal is recursive because one test puts a directory here.
        for (const auto& entry : std::filesystem::directory_iterator(AvatarFolder::s_folder)) {
            std::filesystem::remove_all(entry.path());
        }
        m_greenPng = bytesOf(encodePng(Picture(40, 20, kGreen)));
        m_server.script("/green.png", {200, m_greenPng, "image/png"});
        m_server.script("/blue.png", {200, bytesOf(encodePng(Picture(30, 30, kBlue))), "image/png"});
    }

    // The string may contain zero bytes. It is built from the whole range, so its length stays
    // that of the picture.
    static std::string bytesOf(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }
    std::string url(const std::string& path) const { return m_server.baseUrl() + path; }
    AvatarView* place(const Size& size, const Vec2& position = {100, 100}) {
        AvatarView* view = AvatarView::create(size);
        EXPECT_TRUE(view);
        view->setPosition(position);
        scene()->addChild(view);
        return view;
    }
    // Waiting ends when the request is over, whether or not its picture was usable. Callers must
    // check separately what is shown.
    static bool waitFor(AvatarView* view) {
        return Director::shared().runUntil([view] { return !view->hasPendingRequest(); }, 10.0);
    }
    static std::set<std::string> folderFiles() {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(AvatarFolder::s_folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    // Binary mode keeps the bytes unchanged for comparison with the served picture. A file that
    // cannot be opened reads as an empty string.
    static std::string readFile(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    // Recognises the default by its texture name, so a view without a texture counts as not
    // showing it.
    static bool showsDefault(AvatarView* view) {
        return view->getTexture() && view->getTexture()->name().find(AvatarView::kDefaultPicture) != std::string::npos;
    }

    TempSettingsStore m_store;
    HttpTestServer m_server;
    std::string m_greenPng;
};

TEST_F(AvatarViewTest, NoAddressShowsTheDefaultAtTheAvatarSizeAndAsksNothing) {
    AvatarView* view = place({57, 57});
    view->setAvatarUrl("42", "");
    EXPECT_TRUE(showsDefault(view));
    EXPECT_FALSE(view->hasPendingRequest());
    const Size picture = view->getContentSize();
    // The view keeps the picture's own content size and reaches the avatar size by scaling, so the
    // product is what has to be 57.
    EXPECT_FLOAT_EQ(view->getScaleX() * picture.width, 57.0f);
    EXPECT_FLOAT_EQ(view->getScaleY() * picture.height, 57.0f);
    // A few frames give a wrongly started request the chance to reach the server before the count
    // is read.
    Director::shared().runFrames(10);
    EXPECT_EQ(m_server.requestCount(), 0u);
    // A new size has to rescale the picture already shown, with each axis on its own: the same
    // picture now measures 100 by 37.
    view->setAvatarSize({100, 37});
    EXPECT_FLOAT_EQ(view->getScaleX() * picture.width, 100.0f);
    EXPECT_FLOAT_EQ(view->getScaleY() * picture.height, 37.0f);
}

TEST_F(AvatarViewTest, DownloadsOnceThenServesFromTheCache) {
    AvatarView* view = place({57, 57});
    view->setAvatarUrl("42", url("/green.png"));
    EXPECT_TRUE(showsDefault(view));
    ASSERT_TRUE(waitFor(view));
    const std::string path = AvatarFolder::s_folder + "42.avatar";
    // The cache has two halves: a file named after the player id, holding the served bytes
    // unchanged, and a setting that maps the address to that file's path.
    EXPECT_EQ(readFile(path), m_greenPng);
    EXPECT_EQ(SettingsStore::shared().getString(url("/green.png")), path);
    m_store.reopen();  // flushed: a new run reads the entry back
    EXPECT_EQ(SettingsStore::shared().getString(url("/green.png")), path);
    // A 40 x 20 picture stretched to 57 x 57 on its own in each direction.
    EXPECT_EQ(view->getContentSize(), Size(40, 20));
    EXPECT_FLOAT_EQ(view->getScaleX(), 57.0f / 40.0f);
    EXPECT_FLOAT_EQ(view->getScaleY(), 57.0f / 20.0f);
    drawFrame();
    savePng("avatar_downloaded.png");
    // At 57 points wide and centred on 100, the picture spans 71.5 to 128.5. The samples at 73 and
    // 127 fall just inside, and the one at 131 falls outside.
    EXPECT_TRUE(colorNear(pixelAt(100 - 27, 100 - 27), kGreen));
    EXPECT_TRUE(colorNear(pixelAt(100 + 27, 100 + 27), kGreen));
    EXPECT_EQ(pixelAt(100 + 31, 100), kBlack);

    AvatarView* again = place({37, 37}, {300, 100});
    again->setAvatarUrl("42", url("/green.png"));
    // A cached picture is loaded within the call itself, so no request is pending even before a
    // frame has run. It is scaled for this view's own size, not the first view's.
    EXPECT_FALSE(again->hasPendingRequest());
    EXPECT_EQ(again->getContentSize(), Size(40, 20));
    Director::shared().runFrames(30);
    EXPECT_EQ(m_server.requestCount(), 1u);
    EXPECT_EQ(m_server.requests()[0].path, "/green.png");

    // A recorded file that has gone is fetched again.
    std::filesystem::remove(path);
    // The setting still names the file at this point. The view must therefore check the file as
    // well as the entry, and fall back to the default while it downloads again.
    again->setAvatarUrl("42", url("/green.png"));
    EXPECT_TRUE(showsDefault(again));
    ASSERT_TRUE(waitFor(again));
    EXPECT_EQ(m_server.requestCount(), 2u);
    EXPECT_TRUE(std::filesystem::exists(path));
}

// The cache is consulted when the address is set, and a transfer in progress is not shared. Both
// views ask the server, and both end up with the picture.
TEST_F(AvatarViewTest, TwoViewsSetBeforeTheFirstAnswerDownloadTwice) {
    AvatarView* first = place({57, 57});
    AvatarView* second = place({57, 57}, {300, 100});
    first->setAvatarUrl("7", url("/green.png"));
    second->setAvatarUrl("7", url("/green.png"));
    ASSERT_TRUE(waitFor(first));
    ASSERT_TRUE(waitFor(second));
    EXPECT_EQ(m_server.requestCount(), 2u);
    EXPECT_EQ(first->getContentSize(), Size(40, 20));
    EXPECT_EQ(second->getContentSize(), Size(40, 20));
}

TEST_F(AvatarViewTest, ALateAnswerForTheFormerPlayerIsCachedButNotShown) {
    // The last flag holds this answer back until it is released, which fixes the order of the two
    // answers: player 1's always comes first.
    m_server.script("/later.png", {200, bytesOf(encodePng(Picture(30, 30, kBlue))), "image/png", false, true});
    AvatarView* view = place({57, 57});
    view->setAvatarUrl("1", url("/green.png"));
    view->setAvatarUrl("2", url("/later.png"));
    // Player 1's picture arrives while player 2's is held back: written and recorded only.
    ASSERT_TRUE(Director::shared().runUntil([this] { return SettingsStore::shared().contains(url("/green.png")); }, 10.0));
    EXPECT_EQ(SettingsStore::shared().getString(url("/green.png")), AvatarFolder::s_folder + "1.avatar");
    EXPECT_EQ(readFile(AvatarFolder::s_folder + "1.avatar"), m_greenPng);
    // The green picture is in the cache by now, but it belongs to the id the view has left, so the
    // default stays while player 2's request is open.
    EXPECT_TRUE(showsDefault(view));
    EXPECT_TRUE(view->hasPendingRequest());

    // The request must have reached the server before the release, otherwise there might be
    // nothing to let go.
    ASSERT_TRUE(Director::shared().runUntil([this] { return m_server.heldCount() == 1; }, 10.0));
    m_server.releaseHeldAnswers();
    ASSERT_TRUE(waitFor(view));
    EXPECT_EQ(view->getAvatarKey(), "2");
    EXPECT_EQ(view->getContentSize(), Size(30, 30));
    drawFrame();
    EXPECT_TRUE(colorNear(pixelAt(100, 100), kBlue));
}

TEST_F(AvatarViewTest, HostileIdsStayInsideTheAvatarFolder) {
    // The explicit length keeps the zero byte inside `x\0y`; without it the string would end after
    // the x. The 300 letters exceed the 255 bytes that common file systems allow for a name.
    const std::string hostile[] = {"../escaped", "/etc/passwd", "..", "a/b", std::string("x\0y", 3), "settings",
                                   std::string(300, 'a'), "id with spaces"};
    const std::set<std::string> before = folderFiles();
    std::set<std::string> written;
    for (const std::string& key : hostile) {
        SCOPED_TRACE(key);
        AvatarView* view = place({57, 57});
        // The growing query gives each id its own address. With one shared address, the second id
        // would be served from the first one's cache entry and would write no file.
        view->setAvatarUrl(key, url("/green.png") + "?k=" + std::to_string(written.size()));
        ASSERT_TRUE(waitFor(view));
        const std::string path = SettingsStore::shared().getString(view->getAvatarUrl());
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(std::filesystem::path(path).parent_path().string() + "/", AvatarFolder::s_folder);
        EXPECT_EQ(readFile(path), m_greenPng);
        EXPECT_EQ(view->getContentSize(), Size(40, 20));
        written.insert(std::filesystem::path(path).filename().string());
        view->removeFromParent();
    }
    // One distinct file per id, every one inside the folder, and nothing outside touched.
    EXPECT_EQ(written.size(), std::size(hostile));
    std::set<std::string> after = folderFiles();
    for (const std::string& name : before) {
        after.erase(name);
    }
    // Comparing the whole folder also catches stray files, such as a temporary one left behind.
    EXPECT_EQ(after, written);
    // `s_folder` ends in a slash, so the first parent_path removes just that and the second
    // reaches the enclosing folder, where `../escaped` would land if it were used as it stands.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(AvatarFolder::s_folder).parent_path().parent_path() /
                                         "escaped.avatar"));
    EXPECT_TRUE(written.contains("settings.avatar"));
}

TEST_F(AvatarViewTest, UnusableAnswersLeaveTheDefaultAndAreNotCached) {
    std::string hugePng = m_greenPng;
    hugePng[16] = 0, hugePng[17] = 1, hugePng[18] = char(0x86), hugePng[19] = char(0xa0);  // 100000 wide
    std::string brokenPng = m_greenPng.substr(0, 40);
    m_server.script("/text", {200, "<html>not found</html>", "text/html"});
    m_server.script("/huge.png", {200, hugePng, "image/png"});
    m_server.script("/broken.png", {200, brokenPng, "image/png"});
    m_server.script("/big", {200, std::string(AvatarView::kMaxPictureBytes + 1, 'x'), "image/png"});
    m_server.script("/gone.png", {404, "", "text/plain"});
    // Another player's data names the address: a JPEG header over an SVG body once held the frame
    // loop for seconds and took gigabytes; a picture over the avatar's pixel budget would take
    // what the budget is there to keep.
    m_server.script("/svg.jpg", {200, kSvgAvatarText,
                                 "image/jpeg"});
    m_server.script("/wide.png", {200, bytesOf(encodePng(Picture(1024, 512, kGreen))), "image/png"});
    for (const char* path : {"/text", "/huge.png", "/broken.png", "/big", "/gone.png", "/svg.jpg", "/wide.png"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        AvatarView* view = place({57, 57});
        view->setAvatarUrl("9", url(path));
        ASSERT_TRUE(waitFor(view));
        EXPECT_TRUE(showsDefault(view));
        EXPECT_FALSE(SettingsStore::shared().contains(url(path)));
        EXPECT_FALSE(std::filesystem::exists(AvatarFolder::s_folder + "9.avatar"));
        EXPECT_TRUE(log.contains("AvatarView: the picture from " + url(path) + " is not used") ||
                    log.contains("AvatarView: no picture from " + url(path) + " (HTTP status 404)"));
        view->removeFromParent();
    }
}

// However many players show, the avatars' textures kept together stay within the cache's
// budget; the ones shown last are those kept.
TEST_F(AvatarViewTest, AvatarTexturesKeptStayWithinTheCacheBudget) {
    AvatarTextures::shared().clear();
    const std::string picture = bytesOf(encodePng(Picture(512, 512, kBlue)));
    constexpr int kPlayers = 40;
    for (int player = 0; player < kPlayers; ++player) {
        m_server.script("/p" + std::to_string(player) + ".png", {200, picture, "image/png"});
    }
    std::vector<AvatarView*> views;
    for (int player = 0; player < kPlayers; ++player) {
        AvatarView* view = place({57, 57});
        view->setAvatarUrl(std::to_string(player), url("/p" + std::to_string(player) + ".png"));
        ASSERT_TRUE(waitFor(view));
        EXPECT_FALSE(showsDefault(view));
        EXPECT_LE(AvatarTextures::shared().pixelsHeld(), AvatarTextures::kCachePixels);
        views.push_back(view);
    }
    EXPECT_EQ(AvatarTextures::shared().pixelsHeld(), AvatarTextures::kCachePixels);
    // The newest file comes from what is kept, the oldest is read and decoded again.
    Texture* newest = AvatarTextures::shared().textureForFile(AvatarView::cacheFilePath("39"));
    EXPECT_EQ(newest, views.back()->getTexture());
    EXPECT_NE(AvatarTextures::shared().textureForFile(AvatarView::cacheFilePath("0")), views.front()->getTexture());
    EXPECT_LE(AvatarTextures::shared().pixelsHeld(), AvatarTextures::kCachePixels);
    AvatarTextures::shared().clear();
}

TEST_F(AvatarViewTest, ACacheFileThatCannotBeWrittenIsNotRecorded) {
    // A folder where the cache file should go: no one can open it as a file, not even root.
    std::filesystem::create_directory(AvatarFolder::s_folder + "5.avatar");
    LogCapture log;
    AvatarView* view = place({57, 57});
    view->setAvatarUrl("5", url("/green.png"));
    ASSERT_TRUE(waitFor(view));
    // The download itself succeeds here. Without its file, the picture is neither recorded nor
    // shown, so the default stays.
    EXPECT_TRUE(log.contains("AvatarView: cannot write the avatar cache file"));
    EXPECT_FALSE(SettingsStore::shared().contains(url("/green.png")));
    EXPECT_TRUE(showsDefault(view));
}

}  // namespace
