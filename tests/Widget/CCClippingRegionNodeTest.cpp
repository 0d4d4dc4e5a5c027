/*
 * Draws oversized colour layers under a clipping node and reads pixels on both sides of the
 * region's edges. The region is given in the node's own coordinates, so the node's position shifts
 * it across the scene.
 */
#include <gtest/gtest.h>

#include "WidgetTest.h"
#include "Widget/CCClippingRegionNode.h"
#include "engine/graphics/ColorLayer.h"

using namespace engine;

namespace {

constexpr Color4B kOrange{250, 120, 0, 255};
constexpr Color4B kTeal{0, 160, 160, 255};

class CCClippingRegionNodeTest : public WidgetTest {};

TEST_F(CCClippingRegionNodeTest, ChildrenAreCutAtTheRegionAndLaterSiblingsAreNot) {
    CCClippingRegionNode* clip = CCClippingRegionNode::create({20, 30, 100, 50});
    clip->setPosition(200, 100);
    EXPECT_EQ(clip->getContentSize(), Size(100, 50));
    ColorLayer* inside = ColorLayer::create(kOrange, 300, 300);
    // In the scene this layer covers x 150 to 450 and y 50 to 350, beyond the region on each side,
    // so every edge has something to cut.
    inside->setPosition(-50, -50);
    clip->addChild(inside);
    scene()->addChild(clip);
    // Added after the clipping node and placed outside its region: it would vanish if clipping
    // stayed on for later drawing.
    ColorLayer* sibling = ColorLayer::create(kTeal, 40, 400);
    sibling->setPosition(400, 0);
    scene()->addChild(sibling);

    drawFrame();
    savePng("clipping_region.png");
    // The region spans x 220..320 and y 130..180 of the scene.
    EXPECT_EQ(pixelAt(221, 131), kOrange);
    EXPECT_EQ(pixelAt(318, 178), kOrange);
    EXPECT_EQ(pixelAt(218, 150), kBlack);
    EXPECT_EQ(pixelAt(322, 150), kBlack);
    EXPECT_EQ(pixelAt(250, 128), kBlack);
    EXPECT_EQ(pixelAt(250, 182), kBlack);
    EXPECT_EQ(pixelAt(410, 10), kTeal);
    EXPECT_EQ(pixelAt(410, 390), kTeal);
}

TEST_F(CCClippingRegionNodeTest, WithoutARegionNothingShowsUntilOneIsSet) {
    CCClippingRegionNode* clip = CCClippingRegionNode::create();
    clip->addChild(ColorLayer::create(kOrange, 300, 300));
    scene()->addChild(clip);
    EXPECT_EQ(drawnAt(100, 100), kBlack);
    clip->setClippingRegion({0, 0, 200, 200});
    EXPECT_EQ(drawnAt(100, 100), kOrange);
    // The layer reaches x 300, so black at 250 comes from the region's edge at 200.
    EXPECT_EQ(drawnAt(250, 100), kBlack);
}

}  // namespace
