/*
 * Runs the game's own actions on nodes in a test scene and checks the result after an exact number
 * of frames, through getters or drawn pixels. A frame is 1/60 s, so the durations translate
 * directly into frame counts. Reading a pixel with drawnAt does not advance the actions, and the
 * counts rely on that. Several tests also run an action on a plain node, which has to ignore it.
 */
#include <gtest/gtest.h>

#include "WidgetTest.h"
#include "Scene/GameScene/SlotsLayer/CoveringScreen.h"
#include "Widget/ChangeImageAction.h"
#include "Widget/ChangeImageSprite.h"
#include "Widget/LightLabelTTF.h"
#include "Widget/ScrollAction.h"
#include "Widget/SetAnchorPointAction.h"
#include "Widget/SetColorAction.h"
#include "Widget/SetTextAction.h"
#include "engine/actions/Composite.h"
#include "engine/director/Director.h"
#include "engine/graphics/Sprite.h"

using namespace engine;

namespace {

constexpr Color4B kRed{220, 0, 0, 255};
constexpr Color4B kYellow{250, 230, 0, 255};
constexpr Color4B kBlue{0, 0, 220, 255};
constexpr Color3B kGold{255, 240, 30};

class CustomActionsTest : public WidgetTest {
protected:
    template <class T>
    T* add(T* node) {
        EXPECT_TRUE(node);
        scene()->addChild(node);
        return node;
    }
    static void frames(int count) { Director::shared().runFrames(count); }
};

TEST_F(CustomActionsTest, ColourAndTextActionsChangeTextNodesOnly) {
    Label* label = add(Label::create("FREE COINS", "Arial", 20));
    LightLabelTTF* light = add(LightLabelTTF::create("$", "Arial", 30));
    Sprite* sprite = add(Sprite::create());
    Node* plain = add(Node::create());
    for (Node* node : std::initializer_list<Node*>{label, light, sprite, plain}) {
        // Each node needs its own sequence, so it is created inside the loop. Both actions are
        // instant, which is why a single frame completes the pair.
        node->runAction(Sequence::create(SetColorAction::create(kGold), SetTextAction::create("$ 100")));
    }
    frames(1);
    EXPECT_EQ(label->getColor(), kGold);
    EXPECT_EQ(label->getString(), "$ 100");
    EXPECT_EQ(light->getLabel()->getColor(), kGold);
    EXPECT_EQ(light->getString(), "$ 100");
    // These two nodes have no text, so the colour action passes them by although a sprite does
    // have a colour.
    EXPECT_EQ(sprite->getColor(), colors::white);
    EXPECT_EQ(plain->getColor(), colors::white);
}

TEST_F(CustomActionsTest, ImageAndAnchorActionsInSequence) {
    writeSheet({{"time_1_down.png", kRed}, {"time_2_down.png", kBlue}}, 20, 30);
    m_folder.write("wide.png", testing_graphics::encodePng(testing_graphics::Picture(50, 10, kYellow)));
    Sprite* digit = add(Sprite::createWithSpriteFrameName("time_1_down.png"));
    digit->setPosition(100, 100);
    Node* plain = add(Node::create());
    // Each delay lasts 6 frames, and the instant actions behind it run in the same frame that ends
    // it. The flag tells a sprite frame name (true) from a picture file (false).
    digit->runAction(Sequence::create(DelayTime::create(0.1f), ChangeImageAction::create("time_2_down.png", true),
                                      SetAnchorPointAction::create({0.5f, 1.0f}), DelayTime::create(0.1f),
                                      ChangeImageAction::create("wide.png", false)));
    plain->runAction(ChangeImageAction::create("wide.png", false));
    EXPECT_TRUE(colorNear(drawnAt(100, 100), kRed));
    frames(6);
    EXPECT_EQ(digit->getAnchorPoint(), Vec2(0.5f, 1.0f));
    // Anchored at its top middle: the blue digit now hangs below (100, 100).
    EXPECT_TRUE(colorNear(drawnAt(100, 80), kBlue));
    EXPECT_EQ(drawnAt(100, 110), kBlack);
    frames(6);
    EXPECT_EQ(digit->getContentSize(), Size(50, 10));
    // The new picture keeps the top anchor: 50 by 10 covers x 75 to 125 and y 90 to 100.
    EXPECT_TRUE(colorNear(drawnAt(120, 95), kYellow));
    EXPECT_EQ(plain->getContentSize(), Size());
}

TEST_F(CustomActionsTest, ScrollActionGrowsTheWindowInWholePoints) {
    CoveringScreen* screen = add(CoveringScreen::create("YOU WON", 30));
    const float height = screen->getWordSize().height;
    EXPECT_EQ(screen->getViewSize().width, 0.0f);
    screen->runAction(ScrollAction::create(1.0f, SCROLL_WIDTH, {300.5f, height}));
    frames(1);
    EXPECT_EQ(screen->getViewSize(), Size(5, height));  // 300.5 / 60 = 5.008
    frames(29);
    // Fractions are cut off, not rounded up: half of 300.5 is 150.25 and shows as 150, and the
    // full run ends at 300.
    EXPECT_EQ(screen->getViewSize(), Size(150, height));
    frames(30);
    EXPECT_EQ(screen->getViewSize(), Size(300, height));
    const Size size = screen->getViewSize();
    // The label has to follow the growing window and stay at its centre.
    EXPECT_EQ(screen->getLabel()->getPosition(), Vec2(size.width / 2, size.height / 2));

    CoveringScreen* tall = add(CoveringScreen::create("UP", 30));
    tall->runAction(ScrollAction::create(0.5f, SCROLL_HEIGHT, {80.0f, 40.9f}));
    frames(1);
    // Scrolling by height sets the full width from the first frame. The height starts at 40.9 / 30
    // = 1.36, cut to 1, and ends at 40.
    EXPECT_EQ(tall->getViewSize(), Size(80, 1));
    frames(29);
    EXPECT_EQ(tall->getViewSize(), Size(80, 40));

    Node* plain = add(Node::create());
    plain->runAction(ScrollAction::create(0.5f, SCROLL_WIDTH, {80.0f, 40.0f}));
    frames(30);
    EXPECT_EQ(plain->getContentSize(), Size());
}

TEST_F(CustomActionsTest, ChangeImageSpriteBlinksHalfASecondPerPhase) {
    writeSheet({{"spin_normal.png", kRed}, {"spin_light.png", kYellow}}, 20, 20);
    // Without its normal picture the sprite cannot be built, and create returns null.
    EXPECT_FALSE(ChangeImageSprite::create("missing.png", "spin_light.png"));
    ChangeImageSprite* hint = add(ChangeImageSprite::create("spin_normal.png", "spin_light.png"));
    hint->setPosition(50, 50);
    EXPECT_FALSE(hint->isLit());
    EXPECT_TRUE(colorNear(drawnAt(50, 50), kRed));

    hint->showAnim();
    // The light picture appears at once, before a frame has passed, so the first phase runs from
    // the call.
    EXPECT_TRUE(colorNear(drawnAt(50, 50), kYellow));
    // A phase is 30 frames: after 29 the sprite is still lit, and the next one switches it.
    frames(29);
    EXPECT_TRUE(hint->isLit());
    frames(1);
    EXPECT_FALSE(hint->isLit());
    EXPECT_TRUE(colorNear(drawnAt(50, 50), kRed));
    frames(30);
    EXPECT_TRUE(hint->isLit());
    // Ten more phases are an even number of switches, so the sprite must be lit again. A small
    // timing error per phase would add up and show here.
    frames(30 * 10);
    EXPECT_TRUE(hint->isLit());

    hint->stopAnim();
    EXPECT_FALSE(hint->isLit());
    EXPECT_TRUE(colorNear(drawnAt(50, 50), kRed));
    // Two phases' worth of frames prove that blinking has ended, and was not merely caught in its
    // dark phase.
    frames(60);
    EXPECT_FALSE(hint->isLit());
    EXPECT_EQ(hint->numberOfRunningActions(), 0u);
}

}  // namespace
