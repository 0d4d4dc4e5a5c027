// Stencil clipping, the scissor box and scroll views cut their children at the box edges and
// leave later siblings alone.
#include <gtest/gtest.h>

#include "GraphicsFixtures.h"
#include "engine/director/Director.h"
#include "engine/graphics/ClippingNode.h"
#include "engine/graphics/ColorLayer.h"
#include "engine/graphics/ScissorBox.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextureCache.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"

using namespace engine;
using namespace testing_graphics;

namespace {

// The colour of an empty frame, so a pixel that reads kBlack had nothing drawn on it.
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kOrange{250, 120, 0, 255};
constexpr Color4B kTeal{0, 160, 160, 255};

// Cuts its children to a rectangle of its own coordinates, like the game's clipping region.
class BoxClipNode : public Node {
public:
    static BoxClipNode* create(const Rect& box) {
        BoxClipNode* node = createAutoreleased<BoxClipNode>();
        node->m_box = box;
        return node;
    }
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override {
        pushScissorBox(renderer, m_box, parentTransform.concat(getNodeToParentTransform()));
        Node::visit(renderer, parentTransform);
        popScissorBox(renderer);
    }

private:
    Rect m_box;
};

class ClippingTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_director.setFrameSize({100, 100});
        m_director.setDesignResolutionSize(100, 100, ResolutionPolicy::ShowAll);
    }
    void TearDown() override {
        m_director.reset();
        AutoreleasePool::shared().drain();
        TextureCache::shared().removeAllTextures();
    }

    void draw(std::initializer_list<Node*> nodes) {
        m_renderer.beginFrame();
        for (Node* node : nodes) {
            node->visit(m_renderer, m_director.getContext().designToFrame());
        }
        m_renderer.endFrame();
    }
    Color4B at(int x, int y) const { return m_renderer.pixelAt(x, y); }

    Director m_director;
    ScratchFolder m_folder;
    OffscreenRenderer m_renderer{100, 100};
};

}  // namespace

TEST_F(ClippingTest, ScissorBoxCutsChildrenAtItsEdgesOnly) {
    // The box covers x 10 to 39 and y 20 to 59. The far edges, 10 + 30 = 40 and 20 + 40 = 60, are
    // already outside, and the checks below sit on both sides of each edge.
    BoxClipNode* clip = BoxClipNode::create(Rect(10, 20, 30, 40));
    clip->addChild(ColorLayer::create(kOrange, 100, 100));
    ColorLayer* later = ColorLayer::create(kTeal, 20, 20);
    // Placed fully outside the box, so it can appear only if the clip ended with its node.
    later->setPosition(70, 70);
    draw({clip, later});
    EXPECT_EQ(at(10, 20), kOrange);
    EXPECT_EQ(at(39, 59), kOrange);
    EXPECT_EQ(at(9, 30), kBlack);
    EXPECT_EQ(at(40, 30), kBlack);
    EXPECT_EQ(at(20, 19), kBlack);
    EXPECT_EQ(at(20, 60), kBlack);
    EXPECT_EQ(at(75, 75), kTeal);
}

TEST_F(ClippingTest, TurnedAndSkewedChildrenAreCutToo) {
    m_folder.write("big.png", encodePng(Picture(60, 60, {250, 120, 0, 255})));
    for (const bool skewed : {false, true}) {
        BoxClipNode* clip = BoxClipNode::create(Rect(40, 40, 20, 20));
        Node* holder = Node::create();
        // A rotated child under a parent that is stretched in one direction only comes out skewed,
        // which is the second case.
        holder->setScale(skewed ? 1.5f : 1.0f, 1.0f);
        Sprite* sprite = Sprite::create("big.png");
        // Divided by the parent's scale so that the centre lands on 50 in both cases: 50 / 1.5 *
        // 1.5. The 60 x 60 picture then covers the whole 20 x 20 box at any angle, so black beyond
        // the box edges comes from the clip.
        sprite->setPosition(50 / holder->getScaleX(), 50);
        sprite->setRotation(30);
        holder->addChild(sprite);
        clip->addChild(holder);
        draw({clip});
        EXPECT_EQ(at(50, 50), kOrange) << skewed;
        EXPECT_EQ(at(39, 50), kBlack) << skewed;
        EXPECT_EQ(at(60, 50), kBlack) << skewed;
        EXPECT_EQ(at(50, 61), kBlack) << skewed;
    }
}

TEST_F(ClippingTest, EmptyScissorBoxClipsEverythingAway) {
    // A box of zero size hides everything and does not mean that clipping is off.
    BoxClipNode* clip = BoxClipNode::create(Rect());
    clip->addChild(ColorLayer::create(kOrange, 100, 100));
    draw({clip});
    for (const auto& [x, y] : {std::pair{0, 0}, {50, 50}, {99, 99}}) {
        EXPECT_EQ(at(x, y), kBlack);
    }
}

TEST_F(ClippingTest, ScissorBoxFollowsTheLetterboxOfTheFrame) {
    // A 100 x 50 design area in a 100 x 100 frame sits 25 pixels up.
    m_director.setDesignResolutionSize(100, 50, ResolutionPolicy::ShowAll);
    BoxClipNode* clip = BoxClipNode::create(Rect(0, 0, 10, 10));
    clip->addChild(ColorLayer::create(kOrange, 100, 100));
    draw({clip});
    EXPECT_EQ(at(5, 30), kOrange);
    EXPECT_EQ(at(5, 20), kBlack);
    EXPECT_EQ(at(5, 36), kBlack);
}

TEST_F(ClippingTest, NestedBoxesStayInsideTheOuterOne) {
    BoxClipNode* outer = BoxClipNode::create(Rect(0, 0, 50, 50));
    // Only the overlap of both boxes may show, which is x and y from 40 to 49. (55, 55) is in the
    // inner box alone and (35, 35) in the outer alone.
    BoxClipNode* inner = BoxClipNode::create(Rect(40, 40, 40, 40));
    inner->addChild(ColorLayer::create(kOrange, 100, 100));
    outer->addChild(inner);
    ColorLayer* after = ColorLayer::create(kTeal, 10, 10);
    after->setPosition(60, 0);
    // Order 1 puts this sibling after the inner box, so it is drawn once that box has been popped.
    outer->addChild(after, 1);
    draw({outer});
    EXPECT_EQ(at(45, 45), kOrange);
    EXPECT_EQ(at(55, 55), kBlack);
    EXPECT_EQ(at(35, 35), kBlack);
    // Back in the outer box after the inner one: the sibling at x 60 lies outside it.
    EXPECT_EQ(at(65, 5), kBlack);
}

TEST_F(ClippingTest, StencilShowsChildrenOnlyWhereTheStencilIs) {
    Picture mask(20, 20, {255, 255, 255, 255});
    mask.fill(0, 0, 10, 20, {255, 255, 255, 5});  // left half nearly transparent
    m_folder.write("mask.png", encodePng(mask));
    Sprite* stencil = Sprite::create("mask.png");
    ASSERT_TRUE(stencil);
    // The mask is centred on 50 and covers x 40 to 59: the faint half is 40 to 49 and the solid
    // half 50 to 59.
    stencil->setPosition(50, 50);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->addChild(ColorLayer::create(kOrange, 100, 100));
    ColorLayer* later = ColorLayer::create(kTeal, 10, 10);
    later->setPosition(0, 90);

    // The faint half has alpha 5 / 255, about 0.02, and falls below this threshold, while the
    // solid half is at 1.
    clip->setAlphaThreshold(0.05f);
    draw({clip, later});
    EXPECT_EQ(at(55, 50), kOrange);
    EXPECT_EQ(at(45, 50), kBlack);  // too transparent to count
    EXPECT_EQ(at(70, 50), kBlack);
    EXPECT_EQ(at(5, 95), kTeal);

    clip->setInverted(true);
    draw({clip, later});
    // Black here also shows that the stencil itself is not drawn, for its picture is white.
    EXPECT_EQ(at(55, 50), kBlack);
    EXPECT_EQ(at(45, 50), kOrange);
    EXPECT_EQ(at(10, 10), kOrange);
    EXPECT_EQ(at(5, 95), kTeal);

    clip->setInverted(false);
    // A threshold of 1 switches the alpha test off, so even the faint half lets the children
    // through.
    clip->setAlphaThreshold(1.0f);
    draw({clip});
    EXPECT_EQ(at(45, 50), kOrange);  // without an alpha test every covered pixel counts
}

TEST_F(ClippingTest, SpotlightMaskDimsEverythingButTheStencil) {
    m_folder.write("spot.png", encodePng(Picture(20, 20, {255, 255, 255, 255})));
    Sprite* spot = Sprite::create("spot.png");
    spot->setPosition(30, 30);
    ClippingNode* mask = ClippingNode::create(spot);
    // Inverted, the dark layer is drawn everywhere except over the 20 x 20 spot, where the scene
    // keeps its full colour.
    mask->setInverted(true);
    mask->setAlphaThreshold(0.05f);
    mask->addChild(ColorLayer::create({0, 0, 0, 150}, 100, 100));
    ColorLayer* scene = ColorLayer::create({200, 100, 50, 255}, 100, 100);
    draw({scene, mask});
    EXPECT_EQ(at(30, 30), (Color4B{200, 100, 50, 255}));
    const Color4B dimmed = at(80, 80);
    // Black with alpha 150 leaves 105 / 255 of what lies below, so 200 becomes about 82, 100 about
    // 41 and 50 about 20. The tolerance of 2 allows for rounding in the blend.
    EXPECT_NEAR(dimmed.r, 200 * 105 / 255, 2);
    EXPECT_NEAR(dimmed.g, 100 * 105 / 255, 2);
    EXPECT_NEAR(dimmed.b, 50 * 105 / 255, 2);
}

TEST_F(ClippingTest, NestedStencilsCutByBoth) {
    m_folder.write("left.png", encodePng(Picture(60, 100, {255, 255, 255, 255})));
    m_folder.write("low.png", encodePng(Picture(100, 60, {255, 255, 255, 255})));
    Sprite* left = Sprite::create("left.png");
    // With the anchor in the corner both pictures start at the origin: one covers x below 60, the
    // other y below 60.
    left->setAnchorPoint({0, 0});
    Sprite* low = Sprite::create("low.png");
    low->setAnchorPoint({0, 0});
    ClippingNode* outer = ClippingNode::create(left);
    ClippingNode* inner = ClippingNode::create(low);
    inner->addChild(ColorLayer::create(kOrange, 100, 100));
    outer->addChild(inner);
    draw({outer});
    // Only the first point lies in both stencils. The next two lie in one each and the last in
    // neither.
    EXPECT_EQ(at(30, 30), kOrange);
    EXPECT_EQ(at(80, 30), kBlack);
    EXPECT_EQ(at(30, 80), kBlack);
    EXPECT_EQ(at(80, 80), kBlack);
}

// Without a stencil there is nothing to cut with, so the children are drawn whole.
TEST_F(ClippingTest, ClippingNodeWithoutStencilDrawsChildrenPlainly) {
    ClippingNode* clip = ClippingNode::create();
    clip->addChild(ColorLayer::create(kOrange, 100, 100));
    draw({clip});
    EXPECT_EQ(at(50, 50), kOrange);
}

TEST_F(ClippingTest, ScrollViewClipsItsContentAndMovesItByTheOffset) {
    ScrollView* view = ScrollView::create(Size(20, 20));
    view->setPosition(10, 10);
    ColorLayer* content = ColorLayer::create(kOrange, 10, 10);
    view->addChild(content);
    // Children added to the view go into its container, which is the node that the offset moves.
    EXPECT_EQ(content->getParent(), view->getContainer());
    ColorLayer* big = ColorLayer::create(kTeal, 100, 100);
    big->setPosition(0, 10);
    // Order -1 puts the large layer behind the first child. It starts at row 10 + 10 = 20, and the
    // view cuts it off at 30 in both directions.
    view->addChild(big, -1);
    draw({view});
    EXPECT_EQ(at(12, 12), kOrange);
    EXPECT_EQ(at(12, 25), kTeal);
    EXPECT_EQ(at(12, 31), kBlack);
    EXPECT_EQ(at(31, 25), kBlack);

    // The small layer moves to x 15 to 24 and y 5 to 14, and the view cuts off the rows below 10.
    view->setContentOffset({5, -5});
    EXPECT_EQ(view->getContentOffset(), Vec2(5, -5));
    draw({view});
    EXPECT_EQ(at(12, 12), kBlack);  // content moved right and down, its bottom row now cut
    EXPECT_EQ(at(16, 10), kOrange);

    // Empties the container but keeps it, so the view still has exactly one child.
    view->removeAllChildren();
    EXPECT_EQ(view->getContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(view->getChildrenCount(), 1u);
}

TEST_F(ClippingTest, AnimatedOffsetArrivesOverFrames) {
    Scene* scene = Scene::create();
    ScrollView* view = ScrollView::create(Size(20, 20));
    scene->addChild(view);
    m_director.runWithScene(scene);
    view->setContentOffset({0, -30}, true);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    m_director.runFrames(3);
    EXPECT_LT(view->getContentOffset().y, 0);
    EXPECT_GT(view->getContentOffset().y, -30);
    m_director.runFor(ScrollView::kAnimatedScrollSeconds);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -30));
}

TEST_F(ClippingTest, DraggingScrollsOnlyWhenTouchIsOn) {
    ScrollView* view = ScrollView::create(Size(20, 20));
    view->setPosition(10, 10);
    // The view covers 10 to 29 in both directions, so this touch is not its own and is refused.
    EXPECT_FALSE(view->onTouchBegan({50, 50}));
    ASSERT_TRUE(view->onTouchBegan({15, 15}));
    view->onTouchMoved({18, 11});
    view->onTouchEnded({18, 11});
    // The offset follows the finger: from (15, 15) to (18, 11) is (3, -4). Lifting it at the same
    // point adds nothing.
    EXPECT_EQ(view->getContentOffset(), Vec2(3, -4));
    view->setTouchEnabled(false);
    EXPECT_FALSE(view->onTouchBegan({15, 15}));
}
