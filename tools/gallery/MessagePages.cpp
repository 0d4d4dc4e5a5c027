// Pages of the machine screen's bet list and message display with its celebrations.
#include <string>
#include <vector>

#include "Data/DataCenter.h"
#include "Gallery.h"
#include "Scene/GameScene/SlotsLayer/BetRangeView.h"
#include "Scene/GameScene/SlotsLayer/DisplayScreen.h"
#include "Widget/CCClippingRegionNode.h"

// Shows the bet list with a short and a long set of bets, then takes one message display through a
// plain message, a big win and a level-up. Values the widgets take from the DataCenter singleton
// are set before the widget is created or its show method is called. The pictures catch chosen
// moments of an animation, so the frame counts between shots are part of what is shown.
GALLERY_PAGE(bet_range) {
    Gallery::loadSheet("ui/slotsmachine.plist");
    const std::vector<int> lists[] = {{100, 200, 500, 1000, 2000, 5000, 10000},
                                      {100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000, 500000}};
    const char* const names[] = {"7_bets", "12_bets"};
    for (int i = 0; i < 2; ++i) {
        // The singleton outlives the page, so the 12-bet list stays in it until another page sets
        // its own.
        DataCenter::getInstance()->m_bets = lists[i];
        engine::Scene* scene = gallery.newScene();
        CCClippingRegionNode* clip = CCClippingRegionNode::create({365, 229, 400, 500});
        scene->addChild(clip);
        BetRangeView* view = BetRangeView::create(1);
        clip->addChild(view);
        view->showBetRange();
        // 6 frames are 0.1 s, so the two shots fall 0.1 s and 0.2 s after showBetRange.
        gallery.runFrames(6);
        gallery.shot(std::string(names[i]) + "_sliding");
        gallery.runFrames(6);
        gallery.shot(std::string(names[i]) + "_open");
    }
}

GALLERY_PAGE(display_screen) {
    Gallery::loadSheet("ui/slotsmachine.plist");
    engine::Scene* scene = gallery.newScene();
    DisplayScreen* display = DisplayScreen::create();
    if (!display) {
        return;
    }
    display->setPosition(480, 320);
    scene->addChild(display);
    display->setMsg("Good Luck");
    gallery.runFrames(240);
    gallery.shot("message");

    display->showBigWin({25000, 120000}, nullptr);
    gallery.runFor(1.0f);
    gallery.shot("big_win_1s");
    gallery.runFor(2.0f);
    gallery.shot("big_win_3s");
    gallery.runFor(2.0f);
    gallery.shot("big_win_5s");
    // Gives the big win 1 + 2 + 2 + 2 = 7 s in all before the level-up starts on the same display.
    gallery.runFor(2.0f);

    DataCenter::getInstance()->m_levelUpBonus = 5000;
    display->showLevelUp(nullptr);
    gallery.runFor(1.0f);
    gallery.shot("level_up_1s");
    gallery.runFor(3.0f);
    gallery.shot("level_up_4s");
}
