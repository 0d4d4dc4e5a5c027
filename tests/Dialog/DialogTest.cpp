// The dialog base: the eight entrances and their exits on fixed frames, the hooks in order,
// the dim layer in pixels, touches taken everywhere, dismissing, delayed dismissing, and a
// dialog that leaves with its scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "Dialog/Dialog.h"
#include "engine/graphics/NinePatchSprite.h"
#include "engine/render/OffscreenRenderer.h"

using namespace engine;

namespace {

// Notes each hook as it runs.
class HookRecorder : public Dialog {
public:
    // The result is autoreleased: once shown it lives by the scene's reference. Tests that look at
    // a dialog after it has left hold a RefPtr of their own.
    static HookRecorder* create() { return createAutoreleased<HookRecorder>(); }

    void onBackgroundClicked() override { note("background"); }
    void dialogWillAppear() override { note("willAppear"); }
    void dialogDidAppear() override { note("didAppear"); }
    void dialogWillDisappear() override { note("willDisappear"); }
    void dialogDidDisappear() override { note("didDisappear"); }

    // Names in the order the hooks ran, so the tests can check order, number and timing at once.
    std::vector<std::string> hooks;

private:
    void note(const char* hook) { hooks.push_back(hook); }
};

// Where the content node should be at one moment of an entrance or exit, with frame 0 being the
// state right after the call.
struct Sample {
    int frame;  // frames after the call
    Vec2 position;
    float scale;
};

// One entrance with the exit that belongs to it. The frame numbers of the exit start again at 0
// with dismiss, and the samples need not cover each frame.
struct EntranceCase {
    const char* name;
    std::function<void(Dialog*)> show;
    int mode;
    int framesToAppear;
    std::vector<Sample> entrance;
    int framesToLeave;
    std::vector<Sample> exit;
};

class DialogBaseTest : public DialogTest {};

TEST_F(DialogBaseTest, EveryEntranceAndItsExitFollowTheirTimeline) {
    const Vec2 centre{480, 320};
    // The scaling entrances overshoot: 0 to 1.15 in 12 frames, so 0.575 at frame 6, then back to 1
    // in 6 more; their exit runs this backwards. The top entrance falls from 960 to 288, 32 below
    // the centre, swings up to 352 and settles at 320. The sideways ones leave on the side
    // opposite to the one they came from: the left entrance passes x = 960 on its way out.
    const EntranceCase cases[] = {
        {"show", [](Dialog* d) { d->show(); }, 1, 18,
         {{0, centre, 0.0f}, {6, centre, 0.575f}, {12, centre, 1.15f}, {15, centre, 1.075f}, {18, centre, 1.0f}}, 18,
         {{3, centre, 1.075f}, {6, centre, 1.15f}, {12, centre, 0.575f}}},
        {"scale", [](Dialog* d) { d->showWithScale(); }, 1, 18, {{12, centre, 1.15f}, {18, centre, 1.0f}}, 18,
         {{6, centre, 1.15f}}},
        {"bounce", [](Dialog* d) { d->showWithBounce(); }, 1, 24,
         {{12, centre, 1.0f}, {18, centre, 0.9f}, {24, centre, 1.0f}}, 18, {{6, centre, 1.15f}}},
        {"top", [](Dialog* d) { d->showFromTop(); }, 2, 21,
         {{0, {480, 960}, 1}, {12, {480, 288}, 1}, {18, {480, 352}, 1}, {21, centre, 1}}, 12,
         {{6, {480, 640}, 1}}},
        {"bottom", [](Dialog* d) { d->showFromBottom(); }, 3, 21,
         {{0, {480, -320}, 1}, {12, {480, 352}, 1}, {18, {480, 304}, 1}, {21, centre, 1}}, 12,
         {{6, {480, 0}, 1}}},
        {"left", [](Dialog* d) { d->showFromLeft(); }, 4, 12, {{0, {-480, 320}, 1}, {6, {0, 320}, 1}, {12, centre, 1}},
         12, {{6, {960, 320}, 1}}},
        {"right", [](Dialog* d) { d->showFromRight(); }, 5, 12,
         {{0, {1440, 320}, 1}, {6, {960, 320}, 1}, {12, centre, 1}}, 12, {{6, {0, 320}, 1}}},
        {"rotate left", [](Dialog* d) { d->showRotateFromLeft(); }, 6, 12, {{6, {0, 320}, 1}, {12, centre, 1}}, 12,
         {{6, {960, 320}, 1}}},
        {"rotate right", [](Dialog* d) { d->showRotateFromRight(); }, 7, 12, {{6, {960, 320}, 1}, {12, centre, 1}},
         12, {{6, {0, 320}, 1}}},
    };
    for (const EntranceCase& c : cases) {
        SCOPED_TRACE(c.name);
        HookRecorder* dialog = HookRecorder::create();
        Node* content = dialog->getContentNode();
        c.show(dialog);
        EXPECT_EQ(dialog->getShowMode(), c.mode);
        EXPECT_EQ(dialog->getParent(), m_scene);
        // Called from within the show method itself, before any frame has run.
        EXPECT_EQ(dialog->hooks, std::vector<std::string>{"willAppear"});
        // Frame by frame: the samples hold where listed, and each hook comes on its frame exactly.
        const auto play = [&](const std::vector<Sample>& samples, int frames, std::size_t hooksBefore,
                              const char* phase) {
            for (int frame = 0; frame <= frames; ++frame) {
                if (frame > 0) {
                    director().runFrames(1);
                }
                for (const Sample& sample : samples) {
                    if (sample.frame == frame) {
                        EXPECT_NEAR(content->getPositionX(), sample.position.x, 0.5f) << phase << " frame " << frame;
                        EXPECT_NEAR(content->getPositionY(), sample.position.y, 0.5f) << phase << " frame " << frame;
                        EXPECT_NEAR(content->getScale(), sample.scale, 0.01f) << phase << " frame " << frame;
                    }
                }
                EXPECT_EQ(dialog->hooks.size(), frame < frames ? hooksBefore : hooksBefore + 1)
                    << phase << " frame " << frame;
            }
        };
        // One hook, willAppear, has run before the entrance; before the exit it is three, with
        // didAppear and willDisappear.
        play(c.entrance, c.framesToAppear, 1, "entrance");
        EXPECT_EQ(dialog->hooks.back(), "didAppear");

        // The scene's reference goes when the exit ends, and the checks after it still read the
        // dialog.
        const RefPtr<HookRecorder> held(dialog);
        dialog->dismiss();
        EXPECT_EQ(dialog->hooks.back(), "willDisappear");
        play(c.exit, c.framesToLeave, 3, "exit");
        EXPECT_EQ(dialog->getParent(), nullptr);
        EXPECT_EQ(dialog->hooks,
                  (std::vector<std::string>{"willAppear", "didAppear", "willDisappear", "didDisappear"}));
    }
}

TEST_F(DialogBaseTest, TheRotatingEntrancesTurnTheContentOutOfThePlane) {
    HookRecorder* dialog = HookRecorder::create();
    dialog->showRotateFromLeft();
    // Half-way the turn is at 22.5 degrees about the vertical axis: the width shrinks to cos 22.5.
    director().runFrames(6);
    // Field a is the horizontal scale of the transform, so it shows the turn as a narrower width.
    // After the 12 frames of this entrance it is back at 1, and the content lies flat.
    EXPECT_NEAR(dialog->getContentNode()->getCameraTransform().a, 0.924f, 0.01f);
    director().runFrames(6);
    EXPECT_NEAR(dialog->getContentNode()->getCameraTransform().a, 1.0f, 0.001f);
}

TEST_F(DialogBaseTest, DimsTheWindowAndTakesEveryTouch) {
    // Whatever the scene draws high up still lies under a dialog.
    m_scene->addChild(ColorLayer::create({255, 255, 255, 255}), 500);
    // A button of the scene under the dialog, where the dialog shows only its dim layer.
    int sceneTouches = 0;
    ButtonControl* below = ButtonControl::create(Label::create("UNDER", "Arial", 30), NinePatchSprite::create());
    below->setPosition(60, 40);
    below->addHandler(ControlEvent::TouchUpInside, [&](ButtonControl*, ControlEvent) { ++sceneTouches; });
    m_scene->addChild(below, 600);
    tap({60, 40});
    // Proves that the button does react at this point, so the unchanged count at the end is down
    // to the dialog.
    ASSERT_EQ(sceneTouches, 1);

    HookRecorder* dialog = HookRecorder::create();
    EXPECT_EQ(dialog->getContentSize(), Size(960, 640));
    EXPECT_EQ(dialog->getContentNode()->getContentSize(), Size(960, 640));
    dialog->show();
    director().runFrames(18);

    OffscreenRenderer renderer(960, 640);
    ASSERT_TRUE(renderer.isValid());
    director().drawScene(renderer);
    // White under black at 120/255.
    const Color4B corner = renderer.pixelAt(5, 5);
    // 255 * (1 - 120 / 255) = 135. Equal channels show that the dim layer adds no tint.
    EXPECT_NEAR(corner.r, 135, 2);
    EXPECT_EQ(corner.r, corner.g);
    EXPECT_EQ(corner.g, corner.b);

    // An opaque colour hides the white layer completely, so the pixel must be exactly this colour
    // without any blending.
    dialog->setDialogColor({200, 0, 0, 255});
    director().drawScene(renderer);
    EXPECT_EQ(renderer.pixelAt(5, 5), (Color4B{200, 0, 0, 255}));

    // The points are the hidden button, two opposite corners and the centre. The list is cleared
    // each time because it still holds the hooks of the entrance or of the previous tap.
    for (const Vec2 point : {Vec2{60, 40}, Vec2{1, 1}, Vec2{959, 639}, Vec2{480, 320}}) {
        dialog->hooks.clear();
        tap(point);
        EXPECT_EQ(dialog->hooks, std::vector<std::string>{"background"});
    }
    EXPECT_EQ(sceneTouches, 1) << "the scene under the dialog hears no touch";
    // Never zooms under the finger.
    EXPECT_FLOAT_EQ(dialog->getScale(), 1.0f);
}

TEST_F(DialogBaseTest, DismissingADialogNeverShownRemovesItAtOnce) {
    HookRecorder* dialog = HookRecorder::create();
    m_scene->addChild(dialog);
    const RefPtr<HookRecorder> held(dialog);
    // Without a show method there is no entrance to reverse, so both hooks run and the parent is
    // cleared inside the call, with no frame needed.
    dialog->dismiss();
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(dialog->hooks, (std::vector<std::string>{"willDisappear", "didDisappear"}));
}

TEST_F(DialogBaseTest, DelayedDismissStartsTheExitOnItsFrame) {
    HookRecorder* dialog = HookRecorder::create();
    const RefPtr<HookRecorder> held(dialog);
    dialog->show();
    director().runFrames(18);
    dialog->delayDismiss(1.0f);
    // 1.0 s is 60 frames: after 59 just the two entrance hooks are there, and the sixtieth starts
    // the exit, which then takes its usual 18.
    director().runFrames(59);
    EXPECT_EQ(dialog->hooks.size(), 2u);
    director().runFrames(1);
    ASSERT_EQ(dialog->hooks.size(), 3u);
    EXPECT_EQ(dialog->hooks[2], "willDisappear");
    director().runFrames(18);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(dialog->hooks.size(), 4u);
}

TEST_F(DialogBaseTest, ASecondDismissWhileClosingAndDismissDuringTheEntranceAreSafe) {
    HookRecorder* dialog = HookRecorder::create();
    const RefPtr<HookRecorder> held(dialog);
    dialog->show();
    director().runFrames(5);
    dialog->dismiss();
    // Adds neither a second willDisappear nor a second exit while the first is running.
    dialog->dismiss();
    // More than the 13 frames left of the entrance and the 18 of the exit together, so a didAppear
    // that was still pending would have shown up by now.
    director().runFrames(40);
    // The entrance was cut short: it never reports having appeared.
    EXPECT_EQ(dialog->hooks, (std::vector<std::string>{"willAppear", "willDisappear", "didDisappear"}));
    EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(DialogBaseTest, ADialogTakenAwayWithItsSceneStillHearsItDisappear) {
    HookRecorder* dialog = HookRecorder::create();
    const RefPtr<HookRecorder> held(dialog);
    dialog->show();
    director().runFrames(18);
    director().replaceScene(Scene::create());
    director().runFrames(2);
    EXPECT_EQ(dialog->hooks.back(), "didDisappear");
    // The three are willAppear, didAppear and didDisappear. Nobody called dismiss, so
    // willDisappear is not among them; cleanup that must always happen belongs in didDisappear.
    EXPECT_EQ(dialog->hooks.size(), 3u);
}

}  // namespace
