/*
 * Builds buttons from small one-colour pictures and checks what each control state shows, by pixel
 * or through the title labels. The fixture writes the pictures first, since the buttons load them
 * by name. place centres a button on (100, 100), and the pixel positions in the tests are worked
 * out from there. backgroundIn switches the state and then draws, so a test can go through the
 * states in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "WidgetTest.h"
#include "Widget/GGButton.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/director/Director.h"

using namespace engine;
using testing_graphics::Picture;
using testing_graphics::encodePng;

namespace {

constexpr Color4B kRed{200, 0, 0, 255};
// The exact result is 99.6, so the drawn value is compared with colorNear and not for equality.
constexpr Color4B kDimmedRed{100, 0, 0, 255};  // 200 * 127 / 255
constexpr Color4B kGreen{0, 200, 0, 255};
constexpr Color4B kBlue{0, 0, 200, 255};

class GGButtonTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        m_folder.write("red.png", encodePng(Picture(60, 30, kRed)));
        m_folder.write("green.png", encodePng(Picture(60, 30, kGreen)));
        // Larger than the other two, so a size tells which picture a button was built from.
        m_folder.write("blue.png", encodePng(Picture(80, 40, kBlue)));
    }

    GGButton* place(GGButton* button) {
        EXPECT_TRUE(button);
        button->setPosition(100, 100);
        scene()->addChild(button);
        return button;
    }

    // The colour inside the button near its lower-left corner, away from the title.
    Color4B backgroundIn(GGButton* button, ControlState state) {
        // Both flags are set on each call, which clears whatever state the previous call left.
        button->setEnabled(state != ControlState::Disabled);
        button->setHighlighted(state == ControlState::Highlighted);
        // A 60 by 30 button covers x 70 to 130 and y 85 to 115, so (75, 90) is 5 points in from
        // two edges. The larger blue picture covers that point too.
        return drawnAt(100 - 25, 100 - 10);
    }

    static Dictionary* images(const std::vector<std::pair<std::string, std::string>>& entries) {
        Dictionary* dictionary = Dictionary::create();
        for (const auto& [key, name] : entries) {
            dictionary->setObject(String::create(name), key);
        }
        return dictionary;
    }
};

TEST_F(GGButtonTest, OneImageDimsTheHighlightedAndDisabledStates) {
    GGButton* button = place(GGButton::create("red.png", false));
    EXPECT_FALSE(button->getZoomOnTouchDown());
    EXPECT_EQ(button->getPreferredSize(), Size(60, 30));
    EXPECT_TRUE(colorNear(backgroundIn(button, ControlState::Normal), kRed));
    EXPECT_TRUE(colorNear(backgroundIn(button, ControlState::Highlighted), kDimmedRed));
    // The button was made with zoom off, so highlighting may dim it but not enlarge it.
    EXPECT_EQ(button->getScale(), 1.0f);
    EXPECT_TRUE(colorNear(backgroundIn(button, ControlState::Disabled), kDimmedRed));
    savePng("button_disabled.png");
}

TEST_F(GGButtonTest, ImageDictionaryFallsBackToTheDimmedNormalPicture) {
    // The pictures given, and the colours expected in the two states that can fall back to the
    // dimmed normal picture.
    struct Case {
        std::vector<std::pair<std::string, std::string>> entries;
        Color4B highlighted;
        Color4B disabled;
    };
    const Case cases[] = {
        {{{"normal", "red.png"}}, kDimmedRed, kDimmedRed},
        {{{"normal", "red.png"}, {"disable", "green.png"}}, kDimmedRed, kGreen},
        {{{"normal", "red.png"}, {"highlight", "green.png"}}, kGreen, kDimmedRed},
        {{{"normal", "red.png"}, {"highlight", "green.png"}, {"disable", "green.png"}}, kGreen, kGreen},
    };
    for (const Case& c : cases) {
        GGButton* built = GGButton::create(images(c.entries), false);
        // The same rules when the pictures are replaced on a button built from another image.
        GGButton* replaced = GGButton::create("blue.png", false);
        // The button starts with a blue picture under each state, so a state the new dictionary
        // leaves out must be replaced as well: blue showing through would fail the checks below.
        replaced->setBackgroundImage(images(c.entries), false);
        for (GGButton* button : {built, replaced}) {
            SCOPED_TRACE(c.entries.size());
            place(button);
            EXPECT_TRUE(colorNear(backgroundIn(button, ControlState::Normal), kRed));
            EXPECT_TRUE(colorNear(backgroundIn(button, ControlState::Highlighted), c.highlighted));
            EXPECT_TRUE(colorNear(backgroundIn(button, ControlState::Disabled), c.disabled));
            // Both buttons use the same spot, so the first has to go before the second is sampled.
            button->removeFromParent();
        }
        // A new button takes the normal picture's size, 60 by 30.
        EXPECT_EQ(built->getPreferredSize(), Size(60, 30));
        // Replacing pictures keeps the preferred size.
        EXPECT_EQ(replaced->getPreferredSize(), Size(80, 40));
    }
}

TEST_F(GGButtonTest, TitledButtonHasAShadowedTitlePerStateDimmedWhenNotNormal) {
    GGButton* button = place(GGButton::create("RESUME", "Arial", 35, "blue.png", false));
    // Without a given position the title sits at the centre of the 80 by 40 picture.
    EXPECT_EQ(button->getTitlePosition(), Vec2(40, 20));
    EXPECT_EQ(button->getTitleFontName(), "Arial");
    EXPECT_EQ(button->getTitleFontSize(), 35.0f);
    Label* labels[3] = {button->getTitleLabelForState(ControlState::Normal),
                        button->getTitleLabelForState(ControlState::Highlighted),
                        button->getTitleLabelForState(ControlState::Disabled)};
    // The states need separate labels because each has its own colour.
    EXPECT_NE(labels[0], labels[1]);
    EXPECT_NE(labels[1], labels[2]);
    EXPECT_EQ(button->getTitleColorForState(ControlState::Normal), colors::white);
    EXPECT_EQ(button->getTitleColorForState(ControlState::Highlighted), GGButton::kDimmedTint);
    EXPECT_EQ(button->getTitleColorForState(ControlState::Disabled), GGButton::kDimmedTint);

    // One call has to change the title of all three states; the loop then enters each state and
    // checks the label it shows.
    button->setText("RATE");
    for (const ControlState state : {ControlState::Normal, ControlState::Highlighted, ControlState::Disabled}) {
        button->setEnabled(state != ControlState::Disabled);
        button->setHighlighted(state == ControlState::Highlighted);
        Label* shown = button->getTitleLabelForState(state);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->getString(), "RATE");
        EXPECT_EQ(shown->getFontName(), "Arial");
        EXPECT_EQ(shown->getFontSize(), 35.0f);
        EXPECT_EQ(shown->getPosition(), Vec2(40, 20));
    }
    // The title's white shows over the picture's centre; the shadow lies below and right of it.
    button->setEnabled(true);
    button->setHighlighted(false);
    drawFrame();
    savePng("button_titled.png");
    int white = 0;
    // The scanned area stays 2 points inside the picture, which covers 60 to 140 by 80 to 120. The
    // low threshold proves that a title is drawn without depending on exact letter shapes.
    for (int x = 62; x < 138; ++x) {
        for (int y = 82; y < 118; ++y) {
            white += colorNear(pixelAt(x, y), {255, 255, 255, 255}, 10) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 20);
}

TEST_F(GGButtonTest, TitlePositionIsKeptWhereGiven) {
    GGButton* button = place(GGButton::create("", "Arial", 25, Vec2(10, 12), "blue.png", false));
    EXPECT_EQ(button->getTitlePosition(), Vec2(10, 12));
    // A given position applies to the other states' labels too, not just the normal one.
    EXPECT_EQ(button->getTitleLabelForState(ControlState::Highlighted)->getPosition(), Vec2(10, 12));
    EXPECT_EQ(button->getPreferredSize(), Size(80, 40));
}

TEST_F(GGButtonTest, PictureLessButtonsShowNothing) {
    // A picture name is passed, yet the button draws none of it. Both buttons lie over (100, 100),
    // so the one black pixel at the end checks them together.
    GGButton* view = place(GGButton::createAsView("red.png", false));
    GGButton* empty = place(GGButton::create());
    empty->setPreferredSize({190, 30});
    EXPECT_FALSE(view->getZoomOnTouchDown());
    EXPECT_FALSE(empty->getZoomOnTouchDown());
    EXPECT_EQ(empty->getContentSize(), Size(190, 30));
    EXPECT_EQ(drawnAt(100, 100), kBlack);
}

TEST_F(GGButtonTest, MissingPictureLeavesAWorkingButtonWithoutPicture) {
    // The capture has to exist before the button is created, because the message is logged during
    // creation.
    LogCapture log;
    GGButton* button = place(GGButton::create("OK", "Arial", 30, "nowhere.png", false));
    ASSERT_TRUE(button);
    EXPECT_TRUE(log.contains("GGButton: no picture \"nowhere.png\""));
    EXPECT_EQ(button->getTitleForState(ControlState::Normal), "OK");
}

TEST_F(GGButtonTest, PressFlashLastsFromTheFirstCall) {
    GGButton* button = place(GGButton::create("red.png", false));
    button->showPressAnim();
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_TRUE(colorNear(drawnAt(75, 90), kDimmedRed));
    // The flash lasts 12 frames. The second call comes after 6 and does not extend it: the button
    // is still highlighted at frame 11 and normal at frame 12.
    Director::shared().runFrames(6);
    button->showPressAnim();
    Director::shared().runFrames(5);
    EXPECT_TRUE(button->isHighlighted());
    Director::shared().runFrames(1);  // 0.2 s after the first call
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_TRUE(colorNear(drawnAt(75, 90), kRed));
    // The second call's own 12 frames end at frame 18, which is 6 after the first flash ended.
    Director::shared().runFrames(6);  // the second flash ends without switching anything on
    EXPECT_FALSE(button->isHighlighted());
}

}  // namespace
