// Group opacity and the director's cross-fade drawn into an offscreen frame, checked at sample
// pixels: a group fades as one picture, and a scene change mixes the two scenes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/director/Director.h"
#include "engine/graphics/ClippingNode.h"
#include "engine/graphics/ColorLayer.h"
#include "engine/graphics/RenderGroup.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr Color4B kTeal{0, 160, 160, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

// `over` laid on `under` at `opacity`.
Color4B mix(Color4B under, Color4B over, int opacity) {
    // Adding 127 rounds to the nearest value. Red at 128 over teal gives (0 * 127 + 255 * 128 +
    // 127) / 255 = 128 for red and (160 * 127 + 127) / 255 = 80 for green and blue.
    const auto channel = [opacity](int u, int o) { return static_cast<uint8_t>((u * (255 - opacity) + o * opacity + 127) / 255); };
    return {channel(under.r, over.r), channel(under.g, over.g), channel(under.b, over.b), 255};
}

::testing::AssertionResult near(Color4B actual, Color4B expected) {
    // The worst channel decides, and a difference of 1 is allowed for rounding in the blend. Alpha
    // is left out.
    const int worst = std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g), std::abs(actual.b - expected.b)});
    if (worst <= 1) {
        return ::testing::AssertionSuccess();
    }
    // The casts to int make the channels print as numbers; as uint8_t they would come out as
    // characters.
    return ::testing::AssertionFailure() << "(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ") instead of ("
                                         << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ")";
}

ColorLayer* square(Color4B color, float x, float y, float side) {
    ColorLayer* layer = ColorLayer::create(color, side, side);
    layer->setPosition(x, y);
    return layer;
}

class GroupAndFadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_director.setFrameSize({100, 100});
        m_director.setDesignResolutionSize(100, 100, ResolutionPolicy::ShowAll);
    }
    void TearDown() override { m_director.reset(); }

    // Nodes are drawn in list order, the first one lowest. The group tests start with a teal
    // square over the whole frame, so nothing from an earlier draw shows.
    void draw(std::initializer_list<Node*> nodes) {
        m_renderer.beginFrame();
        for (Node* node : nodes) {
            node->visit(m_renderer, AffineTransform::identity());
        }
        m_renderer.endFrame();
    }
    Color4B at(int x, int y) const { return m_renderer.pixelAt(x, y); }

    OffscreenRenderer m_renderer{100, 100};
    Director m_director;
};

}  // namespace

TEST_F(GroupAndFadeTest, GroupFadesAsOnePictureWithoutShowingItsInsides) {
    // Red at the left, green at the right, overlapping in the middle column.
    RenderGroup* group = RenderGroup::create();
    // Red spans x from 0 to 60 and green from 40 to 100. The samples at 20, 50 and 80 therefore
    // hit red alone, both, and green alone.
    group->addChild(square(kRed, 0, 0, 60));
    group->addChild(square(kGreen, 40, 0, 60));
    group->setOpacity(128);
    draw({square(kTeal, 0, 0, 100), group});
    EXPECT_TRUE(near(at(20, 30), mix(kTeal, kRed, 128)));
    EXPECT_TRUE(near(at(50, 30), mix(kTeal, kGreen, 128)));  // no red shows through the green
    EXPECT_TRUE(near(at(80, 30), mix(kTeal, kGreen, 128)));
    // Height counts from the bottom, so this point lies above both squares and must keep the exact
    // backdrop.
    EXPECT_EQ(at(50, 80), kTeal);

    // The same children under a cascading parent fade one by one: the red shows through.
    Node* cascading = Node::create();
    cascading->setCascadeOpacityEnabled(true);
    cascading->setOpacity(128);
    cascading->addChild(square(kRed, 0, 0, 60));
    cascading->addChild(square(kGreen, 40, 0, 60));
    draw({square(kTeal, 0, 0, 100), cascading});
    // Two blends in turn give about (64, 168, 40), where the group gave (0, 208, 80). The red of
    // 64 is what tells the two ways of fading apart.
    EXPECT_TRUE(near(at(50, 30), mix(mix(kTeal, kRed, 128), kGreen, 128)));
}

TEST_F(GroupAndFadeTest, GroupsNestAndKeepClippingInside) {
    struct Case {
        uint8_t outer;
        uint8_t inner;
    };
    // Besides two half-transparent groups, the pairs try a fully opaque outer or inner group, and
    // an outer opacity of 0 that must leave plain teal.
    for (const Case c : {Case{128, 128}, Case{255, 64}, Case{64, 255}, Case{0, 255}}) {
        RenderGroup* outer = RenderGroup::create();
        outer->setOpacity(c.outer);
        outer->addChild(square(kRed, 0, 0, 60));
        RenderGroup* inner = RenderGroup::create();
        inner->setOpacity(c.inner);
        // The inner group is cut to the lower half by a stencil.
        ClippingNode* clip = ClippingNode::create(square(kBlue, 0, 0, 50));
        clip->addChild(square(kGreen, 20, 0, 80));
        inner->addChild(clip);
        outer->addChild(inner);
        draw({square(kTeal, 0, 0, 100), outer});
        // The inner group is blended into the outer picture first, and the result onto the teal.
        // With 128 and 128 that is (127, 128, 0) and then (64, 144, 80).
        const Color4B groupPicture = mix(kRed, kGreen, c.inner);
        EXPECT_TRUE(near(at(30, 20), mix(kTeal, groupPicture, c.outer))) << int(c.outer) << " " << int(c.inner);
        // Green starts at x = 20, so here the outer group holds only red. The next sample, at
        // height 55, is inside the green square but above the 50-pixel stencil, so it must be red
        // too.
        EXPECT_TRUE(near(at(10, 20), mix(kTeal, kRed, c.outer))) << int(c.outer) << " " << int(c.inner);
        EXPECT_TRUE(near(at(30, 55), mix(kTeal, kRed, c.outer))) << int(c.outer) << " " << int(c.inner);
        EXPECT_EQ(at(80, 80), kTeal);
    }
}

TEST_F(GroupAndFadeTest, SceneChangeCrossFadesInSixTenthsOfASecond) {
    Director& director = m_director;
    director.setRenderer(&m_renderer);
    Scene* first = Scene::create();
    first->addChild(square(kRed, 0, 0, 100));
    director.runWithScene(first);
    director.runFrames(1);
    Scene* second = Scene::create();
    second->addChild(square(kBlue, 0, 0, 100));
    second->addChild(square(kGreen, 0, 0, 50));
    director.replaceSceneWithFade(second, Director::kDefaultFadeSeconds);

    director.runFrames(1);
    EXPECT_EQ(at(70, 70), kRed);
    // A quarter through (9 of 36 frames), then three quarters: never darker than either scene.
    director.runFrames(9);
    EXPECT_TRUE(near(at(70, 70), mix(kRed, kBlue, 64)));
    EXPECT_TRUE(near(at(20, 20), mix(kRed, kGreen, 64)));
    director.runFrames(18);
    EXPECT_TRUE(near(at(70, 70), mix(kRed, kBlue, 191)));
    director.runFrames(9);
    EXPECT_EQ(at(70, 70), kBlue);
    EXPECT_EQ(at(20, 20), kGreen);
    EXPECT_FALSE(director.isInTransition());
}
