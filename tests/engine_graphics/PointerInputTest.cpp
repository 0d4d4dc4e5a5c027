// The mouse and a touch screen through the window shell (SDL's dummy video driver): clicks and
// drags reach buttons, a scroll view and a dialog of the running scene, letterbox included; the
// mouse moving with no button held hovers the button on top under it, until it moves off, leaves
// the window or the remote takes over.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/graphics/Label.h"
#include "engine/graphics/NinePatchSprite.h"
#include "engine/platform/Window.h"
#include "engine/scene/KeypadDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ButtonControl.h"
#include "engine/ui/ScrollView.h"

using namespace engine;

namespace {

// A 960x640 design in a 500x320 window: half size, 10 pixels of letterbox left and right.
constexpr int kWindowWidth = 500;
constexpr int kWindowHeight = 320;

class PointerInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        m_window = Window::open({.title = "test", .width = kWindowWidth, .height = kWindowHeight, .fullscreen = false, .vsync = false});
        if (!m_window) {
            GTEST_SKIP() << "no dummy video driver";
        }
        Director& director = m_director;
        director.setFrameSize({kWindowWidth, kWindowHeight});
        director.setDesignResolutionSize(960, 640, ResolutionPolicy::ShowAll);
        m_scene = Scene::create();
        director.runWithScene(m_scene);
    }
    void TearDown() override {
        m_director.reset();
        m_window.reset();
    }

    // A button of `size` at `position` that counts its clicks.
    ButtonControl* addButton(Node* parent, const Vec2& position, int* clicks, int zOrder = 0) {
        ButtonControl* button = ButtonControl::create(Label::create("", "Arial", 20), NinePatchSprite::create());
        button->setPreferredSize({200, 100});
        button->setPosition(position);
        button->addHandler(ControlEvent::TouchUpInside, [clicks](ButtonControl*, ControlEvent) { ++*clicks; });
        parent->addChild(button, zOrder);
        return button;
    }

    // Window pixels of a design point.
    static int windowX(float x) { return 10 + static_cast<int>(x / 2); }
    static int windowY(float y) { return kWindowHeight - static_cast<int>(y / 2); }

    static void pushMouse(Uint32 type, const Vec2& design) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.state = SDL_BUTTON_LMASK;
            event.motion.x = windowX(design.x);
            event.motion.y = windowY(design.y);
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = windowX(design.x);
            event.button.y = windowY(design.y);
        }
        SDL_PushEvent(&event);
    }
    // The mouse moving with no button held.
    static void pushHover(const Vec2& design) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = windowX(design.x);
        event.motion.y = windowY(design.y);
        SDL_PushEvent(&event);
    }
    static void pushLeaveWindow() {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_LEAVE;
        SDL_PushEvent(&event);
    }
    static void pushFinger(Uint32 type, SDL_FingerID finger, const Vec2& design) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = finger;
        event.tfinger.x = static_cast<float>(windowX(design.x)) / kWindowWidth;
        event.tfinger.y = static_cast<float>(windowY(design.y)) / kWindowHeight;
        SDL_PushEvent(&event);
    }
    // Delivers what the window holds, as the shell's loop does.
    void frame() {
        EngineContext& context = m_director.getContext();
        m_window->pollEvents([&context](int key) { context.keypadDispatcher().queueKey(key); },
                             [&context](TouchPhase phase, const Vec2& framePoint) { context.touchDispatcher().queueTouch(phase, framePoint); },
                             [&context](const std::optional<Vec2>& framePoint) {
                                 framePoint ? context.hoverDispatcher().queueHover(*framePoint) : context.hoverDispatcher().queueLeave();
                             });
        m_director.runFrames(1);
    }
    void click(const Vec2& design) {
        pushMouse(SDL_MOUSEBUTTONDOWN, design);
        pushMouse(SDL_MOUSEBUTTONUP, design);
        frame();
    }

    Director m_director;
    std::unique_ptr<Window> m_window;
    Scene* m_scene = nullptr;
};

TEST_F(PointerInputTest, MouseClicksReachTheButtonUnderThePointerAndADialogSwallowsThem) {
    int spins = 0;
    int closes = 0;
    addButton(m_scene, {700, 320}, &spins);  // covers x 600-800, y 270-370

    click({700, 320});
    click({610, 280});
    click({590, 320});  // beside it
    EXPECT_EQ(spins, 2);

    // Pressed inside, let go outside: no click, and the button shows itself pressed only inside.
    ButtonControl* held = static_cast<ButtonControl*>(m_scene->getChildren().front());
    pushMouse(SDL_MOUSEBUTTONDOWN, {700, 320});
    frame();
    EXPECT_TRUE(held->isHighlighted());
    pushMouse(SDL_MOUSEMOTION, {100, 320});
    frame();
    EXPECT_FALSE(held->isHighlighted());
    pushMouse(SDL_MOUSEBUTTONUP, {100, 320});
    frame();
    EXPECT_EQ(spins, 2);

    // A modal dialog on top takes every touch that reaches it; its own button still works.
    struct Modal : Layer {
        bool onTouchBegan(const Vec2&) override { return true; }
    };
    Layer* dialog = createAutoreleased<Modal>();
    dialog->setTouchEnabled(true);
    m_scene->addChild(dialog, 100);
    addButton(dialog, {480, 100}, &closes);
    click({700, 320});
    click({480, 100});
    EXPECT_EQ(spins, 2);
    EXPECT_EQ(closes, 1);
}

TEST_F(PointerInputTest, DraggingScrollsTheViewAndItsButtonsTakeClicksOnlyWhereTheyShow) {
    ScrollView* list = ScrollView::create({300, 400});  // x 50-350, y 100-500 once placed
    list->setPosition(50, 100);
    m_scene->addChild(list);
    int shown = 0;
    int clipped = 0;
    addButton(list, {150, 200}, &shown);    // x 100-300, y 250-350 in the world
    addButton(list, {150, 450}, &clipped);  // y 500-600: above the view's top
    int behind = 0;
    addButton(m_scene, {200, 560}, &behind, -1);  // under the list, where its clipped button lies

    click({150, 300});
    click({150, 560});
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(clipped, 0);
    EXPECT_EQ(behind, 1);

    pushMouse(SDL_MOUSEBUTTONDOWN, {60, 420});
    pushMouse(SDL_MOUSEMOTION, {60, 320});
    pushMouse(SDL_MOUSEMOTION, {60, 220});
    pushMouse(SDL_MOUSEBUTTONUP, {60, 220});
    frame();
    EXPECT_EQ(list->getContentOffset(), Vec2(0, -200));

    // Dragged down by 200: the second button shows at y 300-400, the first only from y 100 to 150.
    click({150, 350});
    EXPECT_EQ(clipped, 1);
    click({150, 60});
    EXPECT_EQ(shown, 1);
    click({150, 120});
    EXPECT_EQ(shown, 2);
}

TEST_F(PointerInputTest, FirstFingerOnATouchScreenActsAsThePointer) {
    int clicks = 0;
    addButton(m_scene, {480, 320}, &clicks);
    pushFinger(SDL_FINGERDOWN, 7, {480, 320});
    pushFinger(SDL_FINGERDOWN, 8, {100, 100});  // a second finger is ignored
    pushFinger(SDL_FINGERUP, 8, {100, 100});
    pushFinger(SDL_FINGERUP, 7, {490, 330});
    frame();
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(m_director.getContext().touchDispatcher().getTouchOwner(), nullptr);
}

TEST_F(PointerInputTest, TheMouseHoversTheButtonOnTopUntilItMovesOffLeavesTheWindowOrAKeyComes) {
    int clicks = 0;
    ButtonControl* spin = addButton(m_scene, {700, 320}, &clicks);  // x 600-800, y 270-370
    ButtonControl* bet = addButton(m_scene, {300, 320}, &clicks);   // x 200-400
    ButtonControl* off = addButton(m_scene, {300, 100}, &clicks);
    off->setEnabled(false);
    std::vector<std::string> heard;
    for (auto [button, name] : {std::pair{spin, "spin"}, std::pair{bet, "bet"}, std::pair{off, "off"}}) {
        const std::string who = name;
        button->addHandler(ControlEvent::PointerEntered, [&heard, who](ButtonControl*, ControlEvent) { heard.push_back(who + " in"); });
        button->addHandler(ControlEvent::PointerLeft, [&heard, who](ButtonControl*, ControlEvent) { heard.push_back(who + " out"); });
    }
    HoverDispatcher& hover = m_director.getContext().hoverDispatcher();
    const struct {
        const char* what;
        std::function<void()> act;
        ButtonControl* hovered;
        std::vector<std::string> heard;
    } steps[] = {
        {"onto spin", [] { pushHover({700, 320}); }, spin, {"spin in"}},
        {"about on spin", [] { pushHover({750, 300}); }, spin, {}},
        {"onto bet", [] { pushHover({300, 320}); }, bet, {"spin out", "bet in"}},
        {"beside both", [] { pushHover({480, 320}); }, nullptr, {"bet out"}},
        {"onto a disabled one", [] { pushHover({300, 100}); }, nullptr, {}},
        {"back to spin", [] { pushHover({700, 320}); }, spin, {"spin in"}},
        {"out of the window", [] { pushLeaveWindow(); }, nullptr, {"spin out"}},
        {"onto bet again", [] { pushHover({300, 320}); }, bet, {"bet in"}},
        {"a key of the remote", [] {
             SDL_Event key{};
             key.type = SDL_KEYDOWN;
             key.key.keysym.sym = SDLK_RIGHT;
             SDL_PushEvent(&key);
         }, nullptr, {"bet out"}},
        {"into the letterbox", [] { pushHover({-10, 320}); }, nullptr, {}},
    };
    for (const auto& step : steps) {
        heard.clear();
        step.act();
        frame();
        EXPECT_EQ(hover.getHoverOwner(), step.hovered) << step.what;
        EXPECT_EQ(heard, step.heard) << step.what;
        for (ButtonControl* button : {spin, bet, off}) {
            EXPECT_EQ(button->isHovered(), button == step.hovered) << step.what;
        }
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(spin->getState(), ControlState::Normal);
}

TEST_F(PointerInputTest, HeldTheButtonShowsPressedOverItsHoverAndAModalLayerTakesTheHover) {
    int clicks = 0;
    ButtonControl* spin = addButton(m_scene, {700, 320}, &clicks);
    pushHover({700, 320});
    frame();
    EXPECT_EQ(spin->getState(), ControlState::Hovered);
    pushMouse(SDL_MOUSEBUTTONDOWN, {700, 320});
    frame();
    EXPECT_EQ(spin->getState(), ControlState::Highlighted);
    // Moving with the button held is the touch's, not a hover.
    pushMouse(SDL_MOUSEMOTION, {710, 330});
    frame();
    EXPECT_EQ(spin->getState(), ControlState::Highlighted);
    pushMouse(SDL_MOUSEBUTTONUP, {710, 330});
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(spin->getState(), ControlState::Hovered);
    // Pressed, dragged off and let go: neither pressed nor hovered.
    pushMouse(SDL_MOUSEBUTTONDOWN, {700, 320});
    pushMouse(SDL_MOUSEMOTION, {100, 100});
    pushMouse(SDL_MOUSEBUTTONUP, {100, 100});
    frame();
    EXPECT_EQ(spin->getState(), ControlState::Normal);
    EXPECT_EQ(clicks, 1);

    // A modal layer opened by a click takes the hover at once, though the mouse has not moved.
    struct Modal : Layer {
        bool onTouchBegan(const Vec2&) override { return true; }
        bool onPointerHover(const Vec2&) override { return true; }
    };
    pushHover({700, 320});
    frame();
    ASSERT_TRUE(spin->isHovered());
    Layer* modal = createAutoreleased<Modal>();
    modal->setTouchEnabled(true);
    spin->addHandler(ControlEvent::TouchUpInside, [this, modal](ButtonControl*, ControlEvent) { m_scene->addChild(modal, 100); });
    click({700, 320});
    EXPECT_FALSE(spin->isHovered());
    EXPECT_EQ(m_director.getContext().hoverDispatcher().getHoverOwner(), modal);
}

TEST_F(PointerInputTest, APointerAtRestIsNotHitTestedAgain) {
    struct Counting : Layer {
        int asked = 0;
        bool onPointerHover(const Vec2&) override {
            ++asked;
            return true;
        }
    };
    auto* layer = createAutoreleased<Counting>();
    layer->setTouchEnabled(true);
    m_scene->addChild(layer);
    // Three moves in one frame are asked once, at the newest place.
    pushHover({100, 100});
    pushHover({200, 100});
    pushHover({300, 100});
    frame();
    EXPECT_EQ(layer->asked, 1);
    for (int i = 0; i < 120; ++i) {
        frame();
    }
    EXPECT_EQ(layer->asked, 1);
    pushHover({310, 100});
    frame();
    EXPECT_EQ(layer->asked, 2);
}

}  // namespace
