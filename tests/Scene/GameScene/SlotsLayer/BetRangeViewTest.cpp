#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Data/CustomUtil.h"
#include "Data/DataCenter.h"
#include "Scene/GameScene/SlotsLayer/BetRangeView.h"
#include "Widget/CCClippingRegionNode.h"
#include "Widget/GGButton.h"
#include "Widget/NumberLabel.h"
#include "WidgetTest.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/director/Director.h"
#include "engine/scene/TouchDispatcher.h"

using namespace engine;

namespace {

class RecordingDelegate : public BetRangeViewDelegate {
public:
    // The argument is the bet itself, not its row: row 2 of the ten bets below arrives as 500.
    void onBetSelected(int bet) override { selected.push_back(bet); }
    void onBetCanceled() override { ++canceled; }

    std::vector<int> selected;
    int canceled = 0;
};

class BetRangeViewTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        auto audio = std::make_unique<SilentAudioEngine>();
        // The raw pointer is taken before ownership moves to AudioEngine. It stays valid until
        // TearDown() replaces the shared engine.
        m_audio = audio.get();
        AudioEngine::setShared(std::move(audio));
        DataCenter::getInstance()->m_sound = true;
        // Starts from the first bet, so that an index of 2 later can only come from the touch.
        DataCenter::getInstance()->m_betIndex = 0;
        loadSheet("ui/slotsmachine.plist");
    }
    void TearDown() override {
        // The widgets go before the audio engine they play through.
        WidgetTest::TearDown();
        AudioEngine::setShared(nullptr);
    }

    // The view inside the machine screen's clipping region: 400 x 500 from (365, 229).
    BetRangeView* open(std::vector<int> bets) {
        DataCenter::getInstance()->m_bets = std::move(bets);
        m_clip = CCClippingRegionNode::create({365, 229, 400, 500});
        scene()->addChild(m_clip, 2);
        BetRangeView* view = BetRangeView::create(1);
        view->setDelegate(&m_delegate);
        m_clip->addChild(view, 2);
        EXPECT_FALSE(view->isVisible());
        view->showBetRange();
        return view;
    }
    static Node* frameOf(BetRangeView* view) { return view->getContent()->getChildren().at(0); }
    static void touch(const Vec2& point) {
        Director& director = Director::shared();
        TouchDispatcher& touches = director.getContext().touchDispatcher();
        touches.dispatchTouch(director.getRunningScene(), TouchPhase::Began, point);
        touches.dispatchTouch(director.getRunningScene(), TouchPhase::Ended, point);
    }
    static void frames(int count) { Director::shared().runFrames(count); }

    RecordingDelegate m_delegate;
    SilentAudioEngine* m_audio = nullptr;
    CCClippingRegionNode* m_clip = nullptr;
};

TEST_F(BetRangeViewTest, RowsStandOnTheFrameFirstBetLowest) {
    struct Case {
        std::vector<int> bets;
        int rows;
        float frameY;
    };
    // Three rows fewer than ten lower the frame by 3 * 30 = 90, while the rows move up by 90 on
    // it. Row 0 thus keeps its height: -20 + 112 and 70 + 22 both give 92. Of twelve bets only the
    // first ten get a row.
    const Case cases[] = {
        {{100, 200, 500, 1000, 2000, 5000, 10000}, 7, 70 - 90},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 10, 70},
    };
    for (const Case& c : cases) {
        BetRangeView* view = open(c.bets);
        EXPECT_TRUE(view->isVisible());
        ASSERT_TRUE(view->getChildByTag(BetRangeView::kCatcherTag));
        EXPECT_EQ(static_cast<ButtonControl*>(view->getChildByTag(BetRangeView::kCatcherTag))->getPreferredSize(),
                  Size(960, 640));
        Node* frame = frameOf(view);
        EXPECT_EQ(frame->getPosition(), Vec2(960 / 2 - 15, c.frameY));
        EXPECT_EQ(frame->getChildrenCount(), static_cast<std::size_t>(c.rows));
        for (int m = 0; m < c.rows; ++m) {
            auto* row = dynamic_cast<GGButton*>(frame->getChildByTag(BetRangeView::kFirstRowTag + m));
            ASSERT_TRUE(row) << m;
            EXPECT_EQ(row->getPreferredSize(), Size(190, 30));
            EXPECT_EQ(row->getPosition(), Vec2(frame->getContentSize().width / 2, (m + 22) + (m - c.rows + 10) * 30.0f));
            auto* amount = dynamic_cast<NumberLabel*>(row->getChildren().back());
            ASSERT_TRUE(amount);
            EXPECT_EQ(amount->getString(), "$ " + CustomUtil::formatNumber(c.bets[static_cast<std::size_t>(m)]));
        }
        // Takes the view away with its region, so that the next case opens on an empty scene.
        m_clip->removeFromParent();
    }
}

TEST_F(BetRangeViewTest, ChoosingARowSlidesDownReportsTheBetAndEmptiesTheView) {
    BetRangeView* view = open({100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000});
    frames(12);
    EXPECT_EQ(view->getContent()->getPosition(), Vec2(480, 640));
    // Row 2 at (465, 247 + 2 * 31) once the list is up.
    touch({465, 309});
    EXPECT_EQ(DataCenter::getInstance()->m_betIndex, 0) << "the machine that hears the pick owns the choice";
    ASSERT_FALSE(m_audio->playedEffects().empty());
    EXPECT_EQ(m_audio->playedEffects().back(), "sound/click.mp3");
    touch({465, 340});  // a second row while it slides down is not a second choice
    touch({50, 50});    // nor is the catcher
    frames(11);
    EXPECT_TRUE(m_delegate.selected.empty());
    frames(1);
    EXPECT_EQ(m_delegate.selected, std::vector<int>{500});
    EXPECT_FALSE(view->getContent()->isVisible());
    frames(2);
    EXPECT_EQ(view->getChildrenCount(), 2u);
    frames(1);
    EXPECT_EQ(view->getChildrenCount(), 0u);
    EXPECT_EQ(m_delegate.canceled, 0);
}

TEST_F(BetRangeViewTest, TouchingOutsideCancelsOnceWhileItSlides) {
    BetRangeView* view = open({100, 200, 500});
    // Six frames are half the slide up, so the first touch outside comes while the list is still
    // opening.
    frames(6);
    touch({50, 600});
    // Ten frames with a touch after every second one, then two more, make the usual 12. A touch
    // that restarted the slide would delay the cancel beyond that.
    for (int i = 0; i < 5; ++i) {
        frames(2);
        touch({900, 50});
    }
    frames(2);
    EXPECT_EQ(m_delegate.canceled, 1);
    EXPECT_TRUE(m_delegate.selected.empty());
    frames(3);
    EXPECT_EQ(view->getChildrenCount(), 0u);
    view->dismissBetRange();  // nothing open: nothing to report
    // Longer than the 15 frames a whole close takes, so a late second report would be seen.
    frames(20);
    EXPECT_EQ(m_delegate.canceled, 1);
}

TEST_F(BetRangeViewTest, TheListShowsOnlyInsideTheClippingRegion) {
    open({100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000});
    // Halfway up the frame (x 360..570) reaches above the region's bottom edge (y 229) only.
    frames(6);
    drawFrame();
    savePng("bet_range_sliding.png");
    EXPECT_NE(pixelAt(465, 232), kBlack);
    EXPECT_EQ(pixelAt(465, 226), kBlack);
    EXPECT_EQ(pixelAt(465, 150), kBlack);
    frames(6);
    drawFrame();
    savePng("bet_range_open.png");
    // Up: the frame spans y 225..555; the region cuts its bottom at 229 and its left at 365.
    EXPECT_NE(pixelAt(465, 231), kBlack);
    EXPECT_EQ(pixelAt(465, 227), kBlack);
    EXPECT_NE(pixelAt(367, 400), kBlack);
    EXPECT_EQ(pixelAt(363, 400), kBlack);
    // The region reaches up to 229 + 500 = 729, so the upper edge of the frame is not cut.
    EXPECT_NE(pixelAt(465, 550), kBlack);
}

}  // namespace
