// Pictures and protected sheets decoded on worker threads: taken into the caches in the order
// added, uploaded a few at a time, already loaded names left alone, missing and damaged files
// said and skipped.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "GraphicsFixtures.h"
#include "engine/base/Log.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/graphics/TextureCache.h"
#include "engine/graphics/TexturePreloader.h"
#include "engine/render/NullRenderer.h"

using namespace engine;
using namespace testing_graphics;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kClear{0, 0, 0, 0};

// Keeps the names of the textures it was asked to upload, in order.
class UploadRecorder : public NullRenderer {
public:
    void prepareTexture(const Texture& texture) override { uploads.push_back(texture.name()); }
    std::vector<std::string> uploads;
};

std::string frameList() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
           "<key>corner.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key>"
           "<string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{4,4}</string>"
           "<key>sourceColorRect</key><string>{{0,0},{4,4}}</string></dict></dict><key>metadata</key><dict>"
           "<key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.pvr.ccz</string>"
           "<key>size</key><string>{8,8}</string></dict></dict></plist>";
}

class TexturePreloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearCaches();
        SpriteFrameCache::shared().setArchiveKey({5, 6, 7, 8});
        Picture sheet(8, 8, kClear);
        sheet.fill(0, 0, 4, 4, kRed);
        m_folder.write("ui/sheet.pvr.ccz", encodeCcz(encodePvr(sheet), ArchiveKey{5, 6, 7, 8}));
        m_folder.write("ui/sheet.plist", frameList());
        m_folder.write("ui/blue.png", encodePng(Picture(6, 3, kBlue)));
        m_folder.write("ui/red.png", encodePng(Picture(2, 2, kRed)));
        m_folder.write("ui/damaged.png", std::string("not a picture at all"));
    }
    void TearDown() override { clearCaches(); }

    static void clearCaches() {
        SpriteFrameCache::shared().removeSpriteFrames();
        TextureCache::shared().removeAllTextures();
        AutoreleasePool::shared().drain();
    }

    // Takes in what is ready until nothing is left, on the worker threads' time.
    static std::vector<std::size_t> takeAll(TexturePreloader& preloader, UploadRecorder& renderer, int uploadsPerCall) {
        std::vector<std::size_t> uploadsPerRound;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            const std::size_t before = renderer.uploads.size();
            const bool done = preloader.takeReady(&renderer, uploadsPerCall);
            uploadsPerRound.push_back(renderer.uploads.size() - before);
            if (done) {
                break;
            }
            std::this_thread::yield();
        }
        return uploadsPerRound;
    }

    ScratchFolder m_folder;
    LogCapture m_log;
};

}  // namespace

TEST_F(TexturePreloaderTest, SheetsAndPicturesEndUpInTheCachesAndAreUploadedOneACall) {
    TexturePreloader preloader;
    preloader.add({{"ui/sheet.plist", "ui/sheet.pvr.ccz"}}, {"ui/blue.png", "ui/red.png"});
    UploadRecorder renderer;
    const std::vector<std::size_t> rounds = takeAll(preloader, renderer, 1);
    ASSERT_TRUE(preloader.isDone());
    for (const std::size_t uploads : rounds) {
        EXPECT_LE(uploads, 1u);
    }
    EXPECT_EQ(renderer.uploads, (std::vector<std::string>{"ui/sheet.pvr.ccz", "ui/blue.png", "ui/red.png"}));

    const SpriteFrame* corner = SpriteFrameCache::shared().spriteFrameByName("corner.png");
    ASSERT_NE(corner, nullptr) << "the protected sheet's frames are in the cache";
    EXPECT_EQ(corner->texture(), TextureCache::shared().textureForName("ui/sheet.pvr.ccz"));
    EXPECT_EQ(corner->texture()->pixelAt(3, 3), kRed);
    const Texture* blue = TextureCache::shared().textureForName("ui/blue.png");
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->pixelsWide(), 6);
    EXPECT_EQ(blue->pixelAt(5, 2), kBlue);
    EXPECT_EQ(TextureCache::shared().addImage("ui/blue.png"), blue) << "a later load finds the preloaded texture";
}

TEST_F(TexturePreloaderTest, FinishWaitsForEverythingAndUploadsWhatIsLeft) {
    TexturePreloader preloader;
    preloader.add({{"ui/sheet.plist", "ui/sheet.pvr.ccz"}}, {"ui/blue.png"});
    preloader.add({}, {"ui/red.png"});
    UploadRecorder renderer;
    preloader.finish(&renderer);
    EXPECT_TRUE(preloader.isDone());
    EXPECT_EQ(renderer.uploads, (std::vector<std::string>{"ui/sheet.pvr.ccz", "ui/blue.png", "ui/red.png"}));
    EXPECT_NE(SpriteFrameCache::shared().spriteFrameByName("corner.png"), nullptr);
    EXPECT_NE(TextureCache::shared().textureForName("ui/red.png"), nullptr);
}

TEST_F(TexturePreloaderTest, ATextureAlreadyLoadedIsNeitherReadAgainNorReplaced) {
    Texture* loaded = TextureCache::shared().addImage("ui/blue.png");
    ASSERT_NE(loaded, nullptr);
    TexturePreloader preloader;
    preloader.add({}, {"ui/blue.png"});
    EXPECT_TRUE(preloader.isDone()) << "nothing to do";
    UploadRecorder renderer;
    preloader.finish(&renderer);
    EXPECT_TRUE(renderer.uploads.empty());
    EXPECT_EQ(TextureCache::shared().textureForName("ui/blue.png"), loaded);
}

TEST_F(TexturePreloaderTest, MissingAndDamagedFilesAreSaidAndTheRestStillLoads) {
    TexturePreloader preloader;
    preloader.add({{"ui/absent.plist", "ui/absent.pvr.ccz"}}, {"ui/damaged.png", "ui/red.png"});
    UploadRecorder renderer;
    preloader.finish(&renderer);
    EXPECT_TRUE(m_log.contains("TexturePreloader: file \"ui/absent.pvr.ccz\" not found"));
    EXPECT_TRUE(m_log.contains("TextureCache: cannot decode"));
    EXPECT_EQ(TextureCache::shared().textureForName("ui/damaged.png"), nullptr);
    EXPECT_EQ(renderer.uploads, std::vector<std::string>{"ui/red.png"});
}

TEST_F(TexturePreloaderTest, FinishingOneFileTakesInThatOneAndLeavesTheRestDecoding) {
    TexturePreloader preloader;
    preloader.add({{"ui/sheet.plist", "ui/sheet.pvr.ccz"}}, {"ui/blue.png", "ui/red.png"});
    UploadRecorder renderer;
    preloader.finish("ui/blue.png", &renderer);
    EXPECT_NE(TextureCache::shared().textureForName("ui/blue.png"), nullptr);
    EXPECT_EQ(renderer.uploads, std::vector<std::string>{"ui/blue.png"});
    EXPECT_FALSE(preloader.isDone());
    preloader.finish("ui/blue.png", &renderer);
    preloader.finish("ui/absent.png", &renderer);
    EXPECT_EQ(renderer.uploads, std::vector<std::string>{"ui/blue.png"}) << "nothing more for a name taken in or never added";

    takeAll(preloader, renderer, 1);
    EXPECT_TRUE(preloader.isDone());
    EXPECT_EQ(renderer.uploads, (std::vector<std::string>{"ui/blue.png", "ui/sheet.pvr.ccz", "ui/red.png"}));
    EXPECT_NE(SpriteFrameCache::shared().spriteFrameByName("corner.png"), nullptr);
}

TEST_F(TexturePreloaderTest, AFileAddedAgainWhileItDecodesIsDecodedOnce) {
    TexturePreloader preloader;
    preloader.add({{"ui/sheet.plist", "ui/sheet.pvr.ccz"}}, {"ui/red.png"});
    preloader.add({{"ui/sheet.plist", "ui/sheet.pvr.ccz"}}, {"ui/red.png", "ui/blue.png"});
    UploadRecorder renderer;
    preloader.finish(&renderer);
    EXPECT_EQ(renderer.uploads, (std::vector<std::string>{"ui/sheet.pvr.ccz", "ui/red.png", "ui/blue.png"}));
}
