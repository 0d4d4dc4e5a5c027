// The layout check on small scenes made to show each fault it looks for, and the layouts it
// must let pass: what is parked off the area, a backdrop, a bar across the area, a clipped part,
// a glowing label's two pictures, text under a dialog's dimming; and text too small to read from
// a sofa, in labels and in the captions lettered into pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LayoutCheck.h"
#include "Widget/CCClippingRegionNode.h"
#include "engine/base/FileUtils.h"
#include "engine/graphics/ColorLayer.h"
#include "engine/graphics/Label.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/scene/Node.h"

namespace {

using namespace engine;
using layout_check::FaultKind;

const Size kArea{960, 640};

class LayoutCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* assets = std::getenv("LANTERNA_ASSET_DIR");
        ASSERT_NE(assets, nullptr) << "the built fonts are needed";
        FileUtils::shared().addSearchPath(std::string(assets) + "/");
        m_root = Node::create();
        m_root->retain();
    }
    // No frame runs here to drain the pool, so the nodes made by create() go with it at the end.
    void TearDown() override {
        m_root->release();
        AutoreleasePool::shared().drain();
    }

    ColorLayer* box(float x, float y, float width, float height, Node* parent = nullptr) {
        ColorLayer* layer = ColorLayer::create({40, 40, 40, 255}, width, height);
        layer->setPosition(x, y);
        (parent ? parent : m_root)->addChild(layer);
        return layer;
    }
    Label* label(const std::string& text, float x, float y, Node* parent = nullptr, const Size& dimensions = Size(),
                 float fontSize = 24) {
        Label* made = Label::create(text, "Arial", fontSize, dimensions, TextHAlignment::Left, TextVAlignment::Top);
        made->setPosition(x, y);
        (parent ? parent : m_root)->addChild(made);
        return made;
    }
    std::vector<FaultKind> kinds(const layout_check::BakedCaptions& baked = {}) const {
        std::vector<FaultKind> found;
        for (const layout_check::Fault& fault : layout_check::checkLayout(*m_root, kArea, baked)) {
            found.push_back(fault.kind);
        }
        return found;
    }

    Node* m_root = nullptr;
};

TEST_F(LayoutCheckTest, APictureHalfOffTheAreaIsCaughtOnEverySide) {
    const Vec2 halfOff[] = {{-50, 100}, {910, 100}, {100, -50}, {100, 590}};
    for (const Vec2& at : halfOff) {
        SCOPED_TRACE(std::to_string(at.x) + ", " + std::to_string(at.y));
        m_root->removeAllChildren();
        box(at.x, at.y, 100, 100);
        EXPECT_EQ(kinds(), std::vector<FaultKind>{FaultKind::PartlyOutside});
    }
}

TEST_F(LayoutCheckTest, ParkedBackdropBandClippedAndHiddenPiecesPass) {
    box(-1000, 80, 200, 60);             // parked off the area until a menu slides it in
    box(-60, -40, 1080, 720);            // a backdrop larger than the area
    box(-88, 580, 1136, 60);             // a bar across the whole width
    box(-50, 100, 100, 100)->setVisible(false);
    CCClippingRegionNode* clip = CCClippingRegionNode::create({0, 0, 300, 300});
    m_root->addChild(clip);
    box(-100, 50, 200, 100, clip);       // cut at the clip's edge, which lies inside the area
    EXPECT_EQ(kinds(), std::vector<FaultKind>{});
}

TEST_F(LayoutCheckTest, TextLargerThanItsOwnBoxOrWiderThanTheBoxItSitsOnIsCaught) {
    label("Unbreakablecaptionthatgoesonandon", 100, 500, nullptr, {120, 40});
    label("One\nTwo\nThree\nFour", 500, 300, nullptr, {200, 60});
    ColorLayer* plate = box(300, 100, 80, 40);
    Label* onPlate = label("FAR TOO LONG FOR IT", 40, 20, plate);
    onPlate->setAnchorPoint({0.5f, 0.5f});
    EXPECT_EQ(kinds(), std::vector<FaultKind>(3, FaultKind::TextOutgrowsBox));

    m_root->removeAllChildren();
    ColorLayer* wide = box(300, 100, 400, 40);
    label("FITS", 200, 20, wide)->setAnchorPoint({0.5f, 0.5f});
    label("Breaks into words", 100, 500, nullptr, {120, 120});
    EXPECT_EQ(kinds(), std::vector<FaultKind>{});
}

TEST_F(LayoutCheckTest, TwoTextsOnTopOfEachOtherAreCaughtButALitCopyOrADialogAboveAreNot) {
    label("Players: 128", 100, 300);
    label("Prize Pool", 110, 305);
    EXPECT_EQ(kinds(), std::vector<FaultKind>{FaultKind::LabelsOverlap});

    m_root->removeAllChildren();
    label("$ 2,486,300", 100, 300);
    label("$ 2,486,300", 100, 300);      // the lit picture over the plain one
    label("Come back tomorrow", 400, 300);
    box(0, 0, 960, 640)->setOpacity(120);  // a dialog's dimming
    label("$ 5,000", 420, 302);
    EXPECT_EQ(kinds(), std::vector<FaultKind>{});
}

TEST_F(LayoutCheckTest, TextUnderEighteenPointsAfterEveryScaleAboveItIsCaught) {
    struct Case {
        float fontSize;
        float parentScale;
        float ownScale;
        bool tooSmall;
    };
    const Case cases[] = {
        {14, 1, 1, true},        {17.5f, 1, 1, true},    {18, 1, 1, false},     {30, 1, 1, false},
        {24, 0.5f, 1, true},     {24, 1, 0.7f, true},    {24, 0.8f, 1, false},  {21, 0.88f, 1, false},
        {20, 1.2f, 0.7f, true},  {12, 2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fontSize) + " at " + std::to_string(c.parentScale) + " x " + std::to_string(c.ownScale));
        m_root->removeAllChildren();
        Node* holder = Node::create();
        holder->setScale(c.parentScale);
        m_root->addChild(holder);
        label("Prize Pool", 100, 100, holder, Size(), c.fontSize)->setScale(c.ownScale);
        EXPECT_EQ(kinds(), c.tooSmall ? std::vector<FaultKind>{FaultKind::TextTooSmall} : std::vector<FaultKind>{});
    }
}

TEST_F(LayoutCheckTest, APicturesLetteringCountsAtItsSizeOnScreenAndOnlyForItsOwnTexture) {
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("ui/slotsmachine.plist"));
    const layout_check::BakedCaptions baked = {
        {{"ui/slotsmachine.pvr.ccz", "slots_sel_bg.png"}, {"MACHINE", 26}},
        // The same frame name in another sheet is another picture.
        {{"ui/diamond/diamond.pvr.ccz", "slots_bg.png"}, {"OK", 4}},
        {{"ui/logo.png", ""}, {"CASINO  SLOTS", 30}},
    };
    struct Case {
        const char* picture;
        float scale;
        bool tooSmall;
    };
    const Case cases[] = {
        {"slots_sel_bg.png", 1.0f, false}, {"slots_sel_bg.png", 0.8f, false}, {"slots_sel_bg.png", 0.6f, true},
        {"slots_bg.png", 0.5f, false},     {"ui/logo.png", 0.7f, false},       {"ui/logo.png", 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " at " + std::to_string(c.scale));
        m_root->removeAllChildren();
        const std::string name = c.picture;
        Sprite* sprite = name.starts_with("ui/") ? Sprite::create(name) : Sprite::createWithSpriteFrameName(name);
        ASSERT_NE(sprite, nullptr);
        sprite->setScale(c.scale);
        sprite->setPosition(480, 320);
        m_root->addChild(sprite);
        EXPECT_EQ(kinds(baked), c.tooSmall ? std::vector<FaultKind>{FaultKind::TextTooSmall} : std::vector<FaultKind>{});
    }
    SpriteFrameCache::shared().removeSpriteFramesFromFile("ui/slotsmachine.plist");
}

TEST_F(LayoutCheckTest, CaptionListsAreReadKeepingEachPicturesSmallestCaption) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("layout_check_captions_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "ui");
    std::ofstream(folder / "ui/sheet.captions") << "ui/sheet.pvr.ccz\tbutton.png\t44.0\tSPIN\n"
                                                   "ui/sheet.pvr.ccz\tbutton.png\t16.5\tOK\n"
                                                   "a line without its fields\n"
                                                   "ui/sheet.pvr.ccz\tplate.png\t30.0\tMACHINE\n";
    std::ofstream(folder / "ui/pictures.captions") << "ui/logo.png\t\t56.0\tCASINO  SLOTS\n";
    std::ofstream(folder / "ui/notes.txt") << "ui/x.pvr.ccz\tx.png\t1.0\tNOT A LIST\n";
    const layout_check::BakedCaptions baked = layout_check::readBakedCaptions(folder.string());
    std::filesystem::remove_all(folder);

    ASSERT_EQ(baked.size(), 3u);
    EXPECT_EQ(baked.at({"ui/sheet.pvr.ccz", "button.png"}).text, "OK");
    EXPECT_FLOAT_EQ(baked.at({"ui/sheet.pvr.ccz", "button.png"}).size, 16.5f);
    EXPECT_EQ(baked.at({"ui/sheet.pvr.ccz", "plate.png"}).text, "MACHINE");
    EXPECT_FLOAT_EQ(baked.at({"ui/logo.png", ""}).size, 56.0f);
}

}  // namespace
