#include "DialogTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <functional>

#include "Data/BuildSettings.h"
#include "Data/DataCenter.h"
#include "Network/MatchCenter.h"
#include "Platform/PlatformAPI.h"
#include "engine/base/FileUtils.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/graphics/TextureCache.h"
#include "engine/render/OffscreenRenderer.h"

using namespace engine;

KeyRecorder* KeyRecorder::create() { return createAutoreleased<KeyRecorder>(); }

bool KeyRecorder::init() {
    if (!Layer::init()) {
        return false;
    }
    setKeypadEnabled(true);
    return true;
}

// The flag is copied when the key arrives, because a dialog may have closed and cleared it by the
// time a test looks.
void KeyRecorder::keypadPress(int keyCode) { heard.push_back({keyCode, DataCenter::getInstance()->m_dialogShowing}); }

// A failed ASSERT returns from here at once and GoogleTest skips the test body but still calls
// TearDown, so TearDown must cope with a half-finished setup.
void DialogTest::SetUp() {
    NetworkTest::SetUp();
    const char* assets = std::getenv("LANTERNA_ASSET_DIR");
    // The null check comes first because a path cannot be built from a null pointer.
    ASSERT_TRUE(assets && std::filesystem::exists(std::filesystem::path(assets) / "ui/dialog.plist"))
        << "the built art is needed";
    FileUtils::shared().setSearchPaths({std::string(assets) + "/"});
    const auto key = parseArchiveKey(BuildSettings::textureKey());
    ASSERT_TRUE(key);
    // The key and the premultiplied setting go in before the sheet is loaded, as loading is the
    // step they apply to.
    SpriteFrameCache::shared().setArchiveKey(*key);
    TextureCache::shared().setCompressedTexturesPremultiplied(true);
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("ui/dialog.plist", "ui/dialog.pvr.ccz"));

    auto audio = std::make_unique<SilentAudioEngine>();
    // The raw pointer is taken before ownership moves to AudioEngine, and is good only until
    // TearDown clears the shared engine.
    m_audio = audio.get();
    AudioEngine::setShared(std::move(audio));
    // The shell writes through this pointer into the fixture's vector, so the shell has to go
    // before the fixture does.
    PlatformAPI::setShell(std::make_unique<RecordingShell>(&m_shellCalls));

    director().setFrameSize({960, 640});
    director().setDesignResolutionSize(960, 640, ResolutionPolicy::ShowAll);
    m_scene = Scene::create();
    m_sceneKeys = KeyRecorder::create();
    m_scene->addChild(m_sceneKeys);
    director().runWithScene(m_scene);
}

void DialogTest::TearDown() {
    NetworkTest::TearDown();
    PlatformAPI::setShell(nullptr);
    AudioEngine::setShared(nullptr);
    SpriteFrameCache::shared().removeSpriteFrames();
    TextureCache::shared().removeAllTextures();
    // Drained last, so that objects autoreleased during the steps above are let go too.
    AutoreleasePool::shared().drain();
}

// The condition is tested before the clock, so one that already holds gives true even with a wait
// of zero seconds.
bool DialogTest::waitWithoutFrames(const std::function<bool()>& condition, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// True means the transfer ended, whether it completed or failed; false means the wait ran out.
bool DialogTest::finishTransfer(GGHTTPRequest* request) {
    const bool ended = waitWithoutFrames([request] {
        const int state = request->getState();
        return state == GGHTTPRequest::kStateCompleted || state == GGHTTPRequest::kStateFailed;
    });
    // The frame runs even after a timeout, and the request is not touched again, since delivering
    // its result may release it.
    director().runFrames(1);
    return ended;
}

void DialogTest::press(int keyCode) {
    director().getContext().keypadDispatcher().queueKey(keyCode);
    director().runFrames(1);
}

namespace {

// Takes the node itself and then goes on below it, even below a button, so parents come before
// their children.
void collectButtons(Node* node, std::vector<ButtonControl*>& out) {
    if (auto* button = dynamic_cast<ButtonControl*>(node)) {
        out.push_back(button);
    }
    for (Node* child : node->getChildren()) {
        collectButtons(child, out);
    }
}

}  // namespace

void DialogTest::tap(const Vec2& point) {
    // The frame is the design area, so design points are frame pixels.
    director().getContext().touchDispatcher().queueTouch(TouchPhase::Began, point);
    director().getContext().touchDispatcher().queueTouch(TouchPhase::Ended, point);
    director().runFrames(1);
}

// Works from the node's own space: a 100 x 40 node starts from (50, 20), which is then converted
// to world space.
Vec2 DialogTest::centreOf(const Node* node) {
    const Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

std::vector<Label*> DialogTest::labelsUnder(const Node* root) {
    std::vector<Label*> labels;
    // A std::function is needed because the lambda calls itself by name. The root is not tested,
    // only what lies under it.
    std::function<void(const Node*)> walk = [&](const Node* node) {
        for (Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<Label*>(child)) {
                labels.push_back(label);
            }
            walk(child);
        }
    };
    walk(root);
    return labels;
}

std::vector<ButtonControl*> DialogTest::buttonsUnder(const Node* root) {
    std::vector<ButtonControl*> buttons;
    for (Node* child : root->getChildren()) {
        collectButtons(child, buttons);
    }
    return buttons;
}

namespace {

// Compares pointers, so a frame is recognised only if it is the very object in the cache. No frame
// gives an empty name and a frame outside this list gives "?", so new art must be added here
// before a test can name it.
std::string frameNameOf(const SpriteFrame* frame) {
    if (!frame) {
        return {};
    }
    for (const char* name : {"dlg_retry_btn.png", "dlg_confirm_btn.png", "dlg_close_confirm_btn.png", "dlg_exit_btn.png",
                             "dlg_resume_btn.png", "dlg_later_btn.png", "dlg_upgrade_btn.png", "dlg_x_btn.png",
                             "store_cell.png", "store_cell_highlight.png", "silver_cup.png", "golden_cup.png",
                             "daily_collect_btn.png", "result_box.png"}) {
        if (SpriteFrameCache::shared().spriteFrameByName(name) == frame) {
            return name;
        }
    }
    return "?";
}

}  // namespace

std::string DialogTest::buttonFrameName(const ButtonControl* button) {
    const NinePatchSprite* background = button->getBackgroundSpriteForState(ControlState::Normal);
    return background ? frameNameOf(background->getSpriteFrame()) : std::string();
}

std::string DialogTest::spriteFrameName(const Node* node) {
    // The cast of a null node is null as well, so no node and a node that is not a sprite both
    // give an empty name.
    const auto* sprite = dynamic_cast<const Sprite*>(node);
    return sprite ? frameNameOf(sprite->getSpriteFrame()) : std::string();
}

void DialogTest::rankPlayerNinth() {
    DataCenter::getInstance()->m_playerId = "42";
    MatchInfo own;
    own.valid = true;
    own.uid = "42";
    own.rank = 9;
    own.win = 10;
    MatchCenter::getInstance()->m_playerRange.assign(1, own);
}

void DialogTest::writeScreenshot(const std::string& name) const {
    OffscreenRenderer renderer(960, 640);
    // ASSERT leaves only this function; the calling test goes on with a failure noted.
    ASSERT_TRUE(renderer.isValid());
    director().drawScene(renderer);
    const std::filesystem::path folder = std::filesystem::current_path() / "shots";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(renderer.savePng((folder / (name + ".png")).string()));
}
