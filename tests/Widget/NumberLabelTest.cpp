#include <gtest/gtest.h>

#include <string>

#include "WidgetTest.h"
#include "Widget/CCNumberTo.h"
#include "Widget/LightNumberLabel.h"
#include "Widget/NumberLabel.h"
#include "engine/director/Director.h"

using namespace engine;

namespace {

const char* const kFont = "fonts/HIGHSPEED.ttf";

// The two number labels behave alike; each test runs on both.
template <class LabelType>
class NumberLabelTest : public WidgetTest {
protected:
    LabelType* make(long long value, NumberType type = NUMBER_PLAIN, const std::string& prefix = "",
                    const std::string& suffix = "") {
        LabelType* label = LabelType::create(value, kFont, 20, prefix, suffix, type);
        EXPECT_TRUE(label);
        label->setPosition(480, 320);
        scene()->addChild(label);
        return label;
    }
    static void frames(int count) { Director::shared().runFrames(count); }
};

using LabelTypes = ::testing::Types<NumberLabel, LightNumberLabel>;
// The suite is a template, so the test bodies reach make and frames through this->; the bare names
// would not be looked up in the dependent base class.
TYPED_TEST_SUITE(NumberLabelTest, LabelTypes);

TYPED_TEST(NumberLabelTest, EveryFormatWithPrefixAndSuffix) {
    struct Case {
        NumberType type;
        const char* prefix;
        const char* suffix;
        long long value;
        const char* text;
    };
    // The last row casts a bare 7 to the type and expects plain grouping with no dollar sign. The
    // dollar sign belongs to the number, so it comes after the prefix.
    const Case cases[] = {
        {NUMBER_PLAIN, "", "", 1234567, "1,234,567"},
        {NUMBER_COINS, "", "", 1000, "1,000"},
        {NUMBER_COINS2, "", "", 999, "999"},
        {NUMBER_DOLLAR, "", "", 1100, "$ 1,100"},
        {NUMBER_DOLLAR, "Win: ", " coins", 0, "Win: $ 0 coins"},
        {static_cast<NumberType>(7), "x", "", 25000, "x25,000"},
    };
    for (const Case& c : cases) {
        auto* label = this->make(c.value, c.type, c.prefix, c.suffix);
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(label->formatNumber(c.value), c.text);
    }
}

TYPED_TEST(NumberLabelTest, CountsUpOneStepPerFrameAndEndsOnItsFrame) {
    auto* label = this->make(0);
    label->setNumber(100, true, 2.0f);  // 100 / 2 / 60 is below one: one per frame
    EXPECT_EQ(label->getString(), "0");
    this->frames(1);
    EXPECT_EQ(label->getString(), "1");
    // One frame has run, so 98 more bring the count to 99 and the next one reaches 100. At one
    // step a frame it ends after 100 frames, ahead of the 120 that two seconds would take.
    this->frames(98);
    EXPECT_EQ(label->getString(), "99");
    this->frames(1);
    EXPECT_EQ(label->getString(), "100");
    this->frames(5);
    EXPECT_EQ(label->getString(), "100");

    // 6050 more over one second: 100 a frame (100.8 cut down); the last step stops on the value.
    label->setNumber(6150, true, 1.0f);
    this->frames(1);
    EXPECT_EQ(label->getString(), "200");
    // From 100, sixty steps of 100 give 6,100, still 50 short. The 61st step would reach 6,200 and
    // has to be held at 6,150.
    this->frames(59);
    EXPECT_EQ(label->getString(), "6,100");
    this->frames(1);
    EXPECT_EQ(label->getString(), "6,150");
    EXPECT_EQ(label->getShownNumber(), 6150);
}

TYPED_TEST(NumberLabelTest, GoingDownOrWithoutAnimationShowsAtOnce) {
    auto* label = this->make(100);
    // A lower target ignores the animation flag: 50 is shown before a frame has run.
    label->setNumber(50, true, 1.0f);
    EXPECT_EQ(label->getString(), "50");
    label->setNumber(5000000000LL, false, 1.0f);
    EXPECT_EQ(label->getString(), "5,000,000,000");
    label->setValue(7);
    EXPECT_EQ(label->getString(), "7");
    EXPECT_EQ(label->getNumber(), 7);
}

TYPED_TEST(NumberLabelTest, HugeCountUpsStillEndInTime) {
    auto* label = this->make(0);
    label->setNumber(6000000000LL, true, 1.0f);  // more than 32 bits apart
    // 6,000,000,000 over 60 frames is exactly 100,000,000 a frame, so nothing is left over for a
    // 61st frame.
    this->frames(60);
    EXPECT_EQ(label->getString(), "6,000,000,000");
}

TYPED_TEST(NumberLabelTest, NumberToCountsOverItsDurationToTheExactEnd) {
    auto* label = this->make(1000, NUMBER_DOLLAR);
    label->runAction(CCNumberTo::create(0.5f, 1100));
    this->frames(1);
    EXPECT_EQ(label->getString(), "$ 1,004");  // ceil(1/30 * 100)
    long long previous = label->getNumber();
    for (int frame = 2; frame < 30; ++frame) {
        this->frames(1);
        EXPECT_GE(label->getNumber(), previous);
        EXPECT_LT(label->getNumber(), 1100) << frame;
        // The count is rounded up, so it lies less than one above the straight line. At frame 29
        // the line is at 1096.67 and the label at 1,097, still below the end value.
        EXPECT_NEAR(label->getNumber(), 1000 + frame * 100 / 30.0, 1.0) << frame;
        previous = label->getNumber();
    }
    this->frames(1);
    EXPECT_EQ(label->getString(), "$ 1,100");
    EXPECT_EQ(label->numberOfRunningActions(), 0u);
}

TYPED_TEST(NumberLabelTest, NumberToStartsFromTheLastValueGivenNotTheOneShown) {
    auto* label = this->make(0);
    // This sets the number to 500 at once while the text still counts from 0. The action therefore
    // runs from 500 to 500 and its first frame shows 500; starting from the shown 0 it would give
    // about 9.
    label->setNumber(500, true, 2.0f);
    label->runAction(CCNumberTo::create(1.0f, 500));
    this->frames(1);
    EXPECT_EQ(label->getString(), "500");
}

TEST(NumberToTest, OtherTargetsAreLeftAlone) {
    Director director;
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    Label* label = Label::create("7", "Arial", 20);
    scene->addChild(label);
    label->runAction(CCNumberTo::create(0.1f, 100));
    director.runFrames(10);
    EXPECT_EQ(label->getString(), "7");
    director.reset();
}

}  // namespace
