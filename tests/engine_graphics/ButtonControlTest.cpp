/*
 * Drives a button through its states, touches and handlers, and checks both its reported values
 * and the pixels it draws. The fixture gives it a red background for the normal state and a blue
 * one for the highlighted state, so one pixel tells which background is on screen. A state without
 * a background or title of its own falls back to the normal one. Highlighting, enabling and
 * touches all change the state, and title, background and scale follow from it.
 */
#include <gtest/gtest.h>

#include "GraphicsFixtures.h"
#include "engine/graphics/TextureCache.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/ui/ButtonControl.h"

using namespace engine;
using namespace testing_graphics;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

class ButtonControlTest : public ::testing::Test {
protected:
    // The button is 40 x 20 and centred on (50, 50), so it covers x 30 to 70 and y 40 to 60. The
    // pixel and touch positions in the tests rely on this. Zoom is switched off so that
    // highlighting does not move the edges.
    void SetUp() override {
        m_folder.write("red.png", encodePng(Picture(40, 20, kRed)));
        m_folder.write("blue.png", encodePng(Picture(40, 20, kBlue)));
        m_button = ButtonControl::create(Label::create("OK", kSansFont, 14), NinePatchSprite::create("red.png"));
        ASSERT_TRUE(m_button);
        m_button->setBackgroundSpriteForState(NinePatchSprite::create("blue.png"), ControlState::Highlighted);
        m_button->setPosition(50, 50);
        m_button->setZoomOnTouchDown(false);
    }
    // The button goes first, then the pool with what create() left pending, and last the shared
    // cache, so that nothing carries over into the next test.
    void TearDown() override {
        m_button.reset();
        AutoreleasePool::shared().drain();
        TextureCache::shared().removeAllTextures();
    }
    // Draws a fresh frame on each call, so the pixel shows the button's state at that moment.
    Color4B drawnAt(int x, int y) {
        m_renderer.beginFrame();
        m_button->visit(m_renderer, AffineTransform::identity());
        m_renderer.endFrame();
        return m_renderer.pixelAt(x, y);
    }

    ScratchFolder m_folder;
    OffscreenRenderer m_renderer{100, 100};
    RefPtr<ButtonControl> m_button;
};

}  // namespace

TEST_F(ButtonControlTest, ShowsTheBackgroundOfItsStateOrTheNormalOne) {
    EXPECT_EQ(m_button->getContentSize(), Size(40, 20));
    // (32, 42) lies just inside a corner, clear of the title in the middle.
    EXPECT_EQ(drawnAt(32, 42), kRed);
    m_button->setHighlighted(true);
    EXPECT_EQ(m_button->getState(), ControlState::Highlighted);
    EXPECT_EQ(drawnAt(32, 42), kBlue);
    m_button->setHighlighted(false);
    m_button->setEnabled(false);
    EXPECT_EQ(m_button->getState(), ControlState::Disabled);
    // No background was set for the disabled state, so the normal red one is drawn.
    EXPECT_EQ(drawnAt(32, 42), kRed);
    m_button->setPreferredSize({80, 30});
    EXPECT_EQ(m_button->getContentSize(), Size(80, 30));
    // At 80 x 30 the button covers x 10 to 90 and y 35 to 65. This point was outside the old size,
    // so red here shows that the background was stretched.
    EXPECT_EQ(drawnAt(12, 36), kRed);
}

TEST_F(ButtonControlTest, TitlesAndColoursFollowTheState) {
    m_button->setTitleForState("PRESSED", ControlState::Highlighted);
    m_button->setTitleColorForState({127, 127, 127}, ControlState::Disabled);
    Label* title = m_button->getTitleLabelForState(ControlState::Normal);
    EXPECT_EQ(title->getString(), "OK");
    // The title sits in the middle of the 40 x 20 content.
    EXPECT_EQ(title->getPosition(), Vec2(20, 10));
    m_button->setHighlighted(true);
    // One label serves the states that have none of their own: its text is exchanged when the
    // state changes, so the pointer fetched earlier stays valid.
    EXPECT_EQ(title->getString(), "PRESSED");
    m_button->setHighlighted(false);
    m_button->setEnabled(false);
    EXPECT_EQ(title->getString(), "OK");
    EXPECT_EQ(title->getColor(), (Color3B{127, 127, 127}));
    m_button->setTitlePosition({5, 6});
    EXPECT_EQ(title->getPosition(), Vec2(5, 6));

    Label* own = Label::create("", kSansFont, 14);
    // The button is disabled at this point, so the new label takes over at once. The shared label
    // is hidden and the new one, created empty, receives the text "OK".
    m_button->setTitleLabelForState(own, ControlState::Disabled);
    EXPECT_TRUE(own->isVisible());
    EXPECT_FALSE(title->isVisible());
    EXPECT_EQ(own->getString(), "OK");
}

TEST_F(ButtonControlTest, TouchesFireDownAndUpInsideOrOutside) {
    std::vector<ControlEvent> events;
    for (ControlEvent event : {ControlEvent::TouchDown, ControlEvent::TouchUpInside, ControlEvent::TouchUpOutside}) {
        m_button->addHandler(event, [&](ButtonControl* sender, ControlEvent fired) {
            EXPECT_EQ(sender, m_button.get());
            events.push_back(fired);
        });
    }
    // A touch outside the button is not claimed and fires nothing, which is why the list below
    // starts with the first touch at (50, 50).
    EXPECT_FALSE(m_button->onTouchBegan({5, 5}));
    ASSERT_TRUE(m_button->onTouchBegan({50, 50}));
    EXPECT_TRUE(m_button->isHighlighted());
    m_button->onTouchEnded({52, 48});
    EXPECT_FALSE(m_button->isHighlighted());
    ASSERT_TRUE(m_button->onTouchBegan({50, 50}));
    // (90, 90) is outside, so the release counts as TouchUpOutside, but the highlight ends all the
    // same.
    m_button->onTouchEnded({90, 90});
    EXPECT_EQ(events, (std::vector<ControlEvent>{ControlEvent::TouchDown, ControlEvent::TouchUpInside, ControlEvent::TouchDown,
                                                 ControlEvent::TouchUpOutside}));

    events.clear();
    m_button->removeHandlers(ControlEvent::TouchDown);
    ASSERT_TRUE(m_button->onTouchBegan({50, 50}));
    m_button->onTouchEnded({50, 50});
    EXPECT_EQ(events, (std::vector<ControlEvent>{ControlEvent::TouchUpInside}));

    events.clear();
    m_button->setEnabled(false);
    EXPECT_FALSE(m_button->onTouchBegan({50, 50}));
    // Enabled again so that the next refusal can come only from the button being hidden.
    m_button->setEnabled(true);
    m_button->setVisible(false);
    EXPECT_FALSE(m_button->onTouchBegan({50, 50}));
    EXPECT_TRUE(events.empty());
}

TEST_F(ButtonControlTest, ZoomsWhilePressedWhenAsked) {
    m_button->setZoomOnTouchDown(true);
    m_button->setHighlighted(true);
    EXPECT_FLOAT_EQ(m_button->getScale(), ButtonControl::kZoomedScale);
    m_button->setHighlighted(false);
    EXPECT_FLOAT_EQ(m_button->getScale(), 1.0f);
    // With zoom off, highlighting leaves the scale at 1.
    m_button->setZoomOnTouchDown(false);
    m_button->setHighlighted(true);
    EXPECT_FLOAT_EQ(m_button->getScale(), 1.0f);
}

TEST_F(ButtonControlTest, AHandlerMayRemoveTheButton) {
    Node* parent = Node::create();
    parent->addChild(m_button.get());
    ButtonControl* button = m_button.get();
    // The fixture's reference is dropped so that it does not keep the button alive during the
    // send. The raw pointer is not used once the send has returned.
    m_button.reset();
    int calls = 0;
    button->addHandler(ControlEvent::TouchDown, [&](ButtonControl* sender, ControlEvent) {
        ++calls;
        sender->removeFromParent();
    });
    button->addHandler(ControlEvent::TouchDown, [&](ButtonControl* sender, ControlEvent) { ++calls; });
    button->sendActionsForControlEvents(ControlEvent::TouchDown);
    // The first handler detaches the button in the middle of the send, and the second must still
    // run, which makes two calls.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// Runs without the fixture and so drains the pool itself. A default button still has a label and a
// background sprite, but the text is empty and the sprite has no frame. The preferred size alone
// then sets the content size.
TEST(ButtonControlDefaultTest, EmptyButtonHasNoPictureAndAnEmptyTitle) {
    ButtonControl* button = ButtonControl::create();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->getTitleLabelForState(ControlState::Normal)->getString(), "");
    EXPECT_FALSE(button->getBackgroundSpriteForState(ControlState::Normal)->getSpriteFrame());
    button->setPreferredSize({960, 640});
    EXPECT_EQ(button->getContentSize(), Size(960, 640));
    AutoreleasePool::shared().drain();
}
