// Touch dispatch: a new touch goes to the touch-enabled layers of the running scene from the top
// of the picture down; the first that takes it swallows it and alone hears its moves and end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TouchDispatcher.h"

namespace engine::testing {
namespace {

// A layer covering `area` (in its parent) that notes every touch it hears and takes the touches
// inside its area when `takes` is set.
class TouchLayer : public Layer {
public:
    static TouchLayer* create(std::vector<std::string>* heard, std::string name, const Rect& area, bool takes = true) {
        TouchLayer* layer = createAutoreleased<TouchLayer>();
        layer->m_heard = heard;
        layer->m_name = std::move(name);
        layer->m_takes = takes;
        layer->setPosition(area.origin);
        layer->setContentSize(area.size);
        layer->setTouchEnabled(true);
        return layer;
    }
    bool onTouchBegan(const Vec2& point) override {
        const bool inside = Rect({0, 0}, getContentSize()).containsPoint(convertToNodeSpace(point));
        m_heard->push_back(m_name + ":began");
        if (onBegan) {
            onBegan();
        }
        return m_takes && inside;
    }
    void onTouchMoved(const Vec2& point) override { note("moved", point); }
    void onTouchEnded(const Vec2& point) override { note("ended", point); }
    std::function<void()> onBegan;

private:
    void note(const char* what, const Vec2& point) {
        m_heard->push_back(m_name + ":" + what + "@" + std::to_string(static_cast<int>(point.x)) + "," +
                           std::to_string(static_cast<int>(point.y)));
    }
    std::vector<std::string>* m_heard = nullptr;
    std::string m_name;
    bool m_takes = true;
};

class TouchDispatcherTest : public EngineTest {
protected:
    TouchDispatcher& touch() { return director().getContext().touchDispatcher(); }
    void dispatch(TouchPhase phase, const Vec2& point) { touch().dispatchTouch(director().getRunningScene(), phase, point); }
    void click(const Vec2& point) {
        dispatch(TouchPhase::Began, point);
        dispatch(TouchPhase::Ended, point);
    }
    std::vector<std::string> heard;
};

TEST_F(TouchDispatcherTest, TopmostLayerThatTakesTheTouchSwallowsIt) {
    Scene* scene = runScene();
    const Rect whole({0, 0}, {400, 400});
    // Drawn in this order: under (z -1 child of panel), panel, above (arrived later), top (z 5).
    TouchLayer* panel = TouchLayer::create(&heard, "panel", whole);
    panel->addChild(TouchLayer::create(&heard, "under", whole), -1);
    scene->addChild(panel);
    scene->addChild(TouchLayer::create(&heard, "top", Rect({0, 0}, {100, 100})), 5);
    scene->addChild(TouchLayer::create(&heard, "above", whole, false));
    Layer* quiet = TouchLayer::create(&heard, "off", whole);
    quiet->setTouchEnabled(false);
    scene->addChild(quiet, 9);
    Layer* hidden = TouchLayer::create(&heard, "hidden", whole);
    Node* hiddenBranch = Node::create();
    hiddenBranch->setVisible(false);
    hiddenBranch->addChild(hidden);
    scene->addChild(hiddenBranch, 8);

    struct Case {
        Vec2 point;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        // Inside "top": it is drawn last and takes it.
        {{50, 50}, {"top:began", "top:ended@50,50"}},
        // Outside "top": "above" looks but passes, "panel" takes it and "under" hears nothing.
        {{200, 200}, {"top:began", "above:began", "panel:began", "panel:ended@200,200"}},
    };
    for (const Case& c : cases) {
        heard.clear();
        click(c.point);
        EXPECT_EQ(heard, c.heard) << c.point.x;
    }
}

TEST_F(TouchDispatcherTest, OnlyTheOwnerHearsMovesAndEndWhileItStaysInTheScene) {
    Scene* scene = runScene();
    TouchLayer* below = TouchLayer::create(&heard, "below", Rect({0, 0}, {400, 400}));
    TouchLayer* owner = TouchLayer::create(&heard, "owner", Rect({0, 0}, {100, 100}));
    scene->addChild(below);
    scene->addChild(owner);

    dispatch(TouchPhase::Began, {10, 10});
    dispatch(TouchPhase::Moved, {300, 20});
    dispatch(TouchPhase::Ended, {310, 30});
    dispatch(TouchPhase::Moved, {5, 5});  // no touch under way
    EXPECT_EQ(heard, (std::vector<std::string>{"owner:began", "owner:moved@300,20", "owner:ended@310,30"}));
    EXPECT_EQ(touch().getTouchOwner(), nullptr);

    heard.clear();
    dispatch(TouchPhase::Began, {10, 10});
    EXPECT_EQ(touch().getTouchOwner(), owner);
    owner->removeFromParent();
    dispatch(TouchPhase::Moved, {20, 20});
    dispatch(TouchPhase::Ended, {20, 20});
    EXPECT_EQ(heard, std::vector<std::string>{"owner:began"});
}

TEST_F(TouchDispatcherTest, LayerAddedOrRemovedByATouchIsNotOfferedThatTouch) {
    Scene* scene = runScene();
    const Rect whole({0, 0}, {400, 400});
    TouchLayer* game = TouchLayer::create(&heard, "game", whole);
    TouchLayer* banner = TouchLayer::create(&heard, "banner", whole, false);
    scene->addChild(game);
    scene->addChild(banner);
    banner->onBegan = [&] {
        scene->addChild(TouchLayer::create(&heard, "dialog", whole), 10);
        game->removeFromParent();
    };
    click({10, 10});
    EXPECT_EQ(heard, std::vector<std::string>{"banner:began"});
}

TEST_F(TouchDispatcherTest, QueuedTouchesArriveInDesignPointsAtTheNextFrame) {
    // A 960x640 design shown in a 480x400 frame: half size, 40 pixels of letterbox above and below.
    director().setFrameSize({480, 400});
    director().setDesignResolutionSize(960, 640, ResolutionPolicy::ShowAll);
    Scene* scene = runScene();
    scene->addChild(TouchLayer::create(&heard, "panel", Rect({0, 0}, {960, 640})));
    touch().queueTouch(TouchPhase::Began, {240, 200});
    touch().queueTouch(TouchPhase::Ended, {10, 41});
    EXPECT_TRUE(heard.empty());
    director().runFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"panel:began", "panel:ended@20,2"}));
}

}  // namespace
}  // namespace engine::testing
