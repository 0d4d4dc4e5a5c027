// Pages of slot play: every machine at rest, reels rolling blurred at full speed, one lighting a
// win, and each feature (a respin series, a single respin, Bomb's series, a slide) in the middle
// of its play; the celebration of every big-win tier at sample frames, a level-up, a lit pay line
// and its pulse.
#include <string>
#include <vector>

#include "Data/DataCenter.h"
#include "Gallery.h"
#include "Network/SpinAPIs.h"
#include "Scene/GameScene/SlotsLayer/BombSlots.h"
#include "Scene/GameScene/SlotsLayer/CherrySlots.h"
#include "Scene/GameScene/SlotsLayer/ClassicSlots.h"
#include "Scene/GameScene/SlotsLayer/DiceSlots.h"
#include "Scene/GameScene/SlotsLayer/DisplayScreen.h"
#include "Scene/GameScene/SlotsLayer/FlashSlots.h"
#include "Scene/GameScene/SlotsLayer/FruitSlots.h"
#include "Scene/GameScene/SlotsLayer/RoyalSlots.h"
#include "Scene/GameScene/SlotsLayer/SlotsColumn.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachineLayer.h"
#include "Scene/GameScene/SlotsLayer/WinTier.h"

namespace {

// Plays slot machines from answers written here as JSON, so reels, wins and features can be drawn
// without a server. showMachine puts a machine on a fresh scene; resultText and answerText build
// the answer, and playAnswer hands it to the machine through the same decoding and finishing calls
// a request would use. The pages then step game time to the moment each picture is meant to catch.
// The player data lives in a singleton, so it is filled again before machines are created.
void preparePlayer() {
    DataCenter& player = *DataCenter::getInstance();
    player.m_coin = 1234500;
    player.m_bets = {100, 200, 500, 1000, 5000};
    player.m_slotsOrder.clear();
    for (int id : {101, 102, 103, 104, 105, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120}) {
        player.m_slotsOrder.push_back({id, id == 113 ? "NEW" : id == 115 ? "POPULAR" : ""});
    }
}

// Replaces the running scene, so a machine pointer from an earlier call must not be used
// afterwards. The position is the middle of the 960 x 640 area, and two frames pass before the
// caller acts on the machine.
template <class Machine>
Machine* showMachine(Gallery& gallery) {
    preparePlayer();
    engine::Scene* scene = gallery.newScene();
    Machine* machine = Machine::create(nullptr);
    machine->setPosition(480, 320);
    scene->addChild(machine);
    gallery.runFrames(2);
    return machine;
}

// Plays `body` on `machine` as if its request had just been answered; no network.
template <class Api>
void playAnswer(BasicSlots* machine, const std::string& body) {
    machine->m_displayScreen->setMsg("Good Luck");
    for (SlotsColumn* column : machine->m_columns) {
        column->start();
    }
    machine->m_isSpinning = true;
    machine->m_spinTotalBet = machine->totalBetPerSpin();
    Api* answer = Api::create(machine, machine->getBet());
    machine->m_spinAPI = answer;
    answer->decodeAnswer(body);
    machine->requestFinished(answer);
}

// The extra text is pasted in before the closing brace, so it must be empty or start with a comma.
// A matrix M with a win of 60 gives the fields matrix M, total_win 60 and win 60.
std::string resultText(const std::string& matrix, int totalWin, const std::string& extra = "") {
    return R"({"matrix":)" + matrix + R"(,"total_win":)" + std::to_string(totalWin) + R"(,"win":)" +
           std::to_string(totalWin) + extra + "}";
}

std::string answerText(const std::vector<std::string>& results, const std::string& tiers = "",
                       const std::string& levelUp = R"("is_level_up":false,"level_up_bonus":0)") {
    std::string data;
    for (const std::string& one : results) {
        data += (data.empty() ? "" : ",") + one;
    }
    return R"({"status":"ok","result":{"data":[)" + data + R"(],"account":{"credits":1234900,)" + levelUp + "}" +
           tiers + "}}";
}

// Index 1 in each of the three inner lists: in the slots_play matrix that picks 2, 2 and 2.
const std::string kMiddleLine = R"(,"combinations":[{"winLine":[1,1,1],"lineChoose":[1,1,1],"win":400}])";

}  // namespace

GALLERY_PAGE(slots_machines) {
    preparePlayer();
    engine::Scene* scene = gallery.newScene();
    SlotsMachineLayer* selector = SlotsMachineLayer::create();
    selector->setPosition(480, 320);
    scene->addChild(selector);
    gallery.runFrames(2);
    for (std::size_t position = 0; position < DataCenter::getInstance()->m_slotsOrder.size(); ++position) {
        // The current slot is read again on each pass because preslots changes it. The cast is
        // unchecked, so the selector may only hold machines derived from LineSlots.
        const auto* machine = static_cast<const LineSlots*>(selector->m_nowSlot);
        gallery.shot(std::to_string(machine->m_machineId) + "_" + machine->machineData().key);
        selector->preslots();
        // The first swap is split into 15 + 25 frames to catch it half way; with that, all swaps
        // get the same 40 frames before the next machine's shot.
        gallery.runFrames(position == 0 ? 15 : 40);
        if (position == 0) {
            gallery.shot("swapping");
            gallery.runFrames(25);
        }
    }
}

// Reels at full speed on three machines of different symbol sets, and one reel slowing down sharp.
template <class Machine>
void shootRolling(Gallery& gallery, const char* state, bool stopFirst) {
    Machine* machine = showMachine<Machine>(gallery);
    for (SlotsColumn* column : machine->m_columns) {
        column->start();
    }
    gallery.runFrames(20);
    if (stopFirst) {
        machine->m_columns[0]->stop({1, 2, 3}, 0);
        gallery.runFrames(8);
    }
    gallery.shot(state);
    machine->removeFromParent();
}

GALLERY_PAGE(slots_blurred_reels) {
    shootRolling<FruitSlots>(gallery, "fruit", false);
    shootRolling<RoyalSlots>(gallery, "royal", false);
    shootRolling<DiceSlots>(gallery, "dice_first_reel_slowing", true);
}

GALLERY_PAGE(slots_play) {
    ClassicSlots* machine = showMachine<ClassicSlots>(gallery);
    for (SlotsColumn* column : machine->m_columns) {
        column->start();
    }
    machine->m_displayScreen->setMsg("Good Luck");
    gallery.runFrames(3);
    gallery.shot("spin_start");
    gallery.runFrames(17);
    gallery.shot("spinning");
    machine->m_columns[0]->stop({1, 2, 3}, 0);
    gallery.runFrames(6);
    gallery.shot("decelerating");
    machine->removeFromParent();

    machine = showMachine<ClassicSlots>(gallery);
    playAnswer<ClassicAPI>(machine, answerText({resultText("[[6,2,7],[3,2,7],[7,2,5]]", 400, kMiddleLine)},
                                               R"(,"win_type":{"BIG_WIN":400})"));
    gallery.runFor(1.6f);
    gallery.shot("win_highlight");
    // The strip's text is revealed by now; the celebration over the reels has landed its count.
    gallery.runFor(3.5f);
    gallery.shot("big_win");
    gallery.runFor(4.0f);
    machine->betSelect();
    gallery.runFor(0.3f);
    gallery.shot("bet_list");
}

GALLERY_PAGE(slots_features) {
    DiceSlots* dice = showMachine<DiceSlots>(gallery);
    // The second result is the respin. The shots fall 1.6 s, 3.6 s and 6.1 s after the answer.
    playAnswer<DiceAPI>(dice, answerText({resultText("[[1,7,2],[7,6,7],[3,7,4]]", 0),
                                          resultText("[[5,5,5],[7,6,7],[5,5,5]]", 300, kMiddleLine)}));
    gallery.runFor(1.6f);
    gallery.shot("series_marks");
    gallery.runFor(2.0f);
    gallery.shot("series_respin");
    gallery.runFor(2.5f);
    gallery.shot("series_end");

    BombSlots* bomb = showMachine<BombSlots>(gallery);
    // The wins are running totals: 0, then 60 from the respin, then 460, which is that 60 plus the
    // 400 of the middle line.
    playAnswer<BombAPI>(bomb, answerText({resultText("[[1,6,2],[3,5,4],[1,6,2]]", 0),
                                          resultText("[[2,6,3],[3,5,4],[4,6,1]]", 60, R"(,"respin_win":60)"),
                                          resultText("[[4,4,4],[4,4,4],[4,4,4]]", 460, kMiddleLine)}));
    gallery.runFor(1.6f);
    gallery.shot("bomb_marks");
    gallery.runFor(9.0f);
    gallery.shot("bomb_end");

    FlashSlots* flash = showMachine<FlashSlots>(gallery);
    // Both pieces of extra text begin with a comma, so they can simply be joined.
    playAnswer<FlashAPI>(
        flash, answerText({resultText("[[3,3,3],[1,7,4],[3,7,3]]", 0),
                           resultText("[[3,3,3],[1,3,4],[3,3,3]]", 90, R"(,"respinColumn":2)" + kMiddleLine)}));
    gallery.runFor(1.6f);
    gallery.shot("single_respin_marks");
    gallery.runFor(2.2f);
    gallery.shot("single_respin");

    CherrySlots* cherry = showMachine<CherrySlots>(gallery);
    // Between the two results the 13 goes from index 2 to 0 in the first list and from 2 to 1 in
    // the second, and stays at 1 in the third.
    playAnswer<CherryAPI>(cherry, answerText({resultText("[[5,2,13],[6,3,13],[4,13,1]]", 0),
                                              resultText("[[13,5,2],[3,13,9],[4,13,1]]", 80, kMiddleLine)}));
    // Counted in frames to hit the slide while it moves: 50 frames are about 0.83 s.
    gallery.runFrames(50);
    gallery.shot("slide");
    gallery.runFor(1.5f);
    gallery.shot("slide_end");
}

// Each tier on a bet of 100: opening, mid-count with the shower, the landed amount, fading out.
GALLERY_PAGE(slots_celebration) {
    const struct {
        const char* name;
        int win;
    } tiers[] = {{"big", 2500}, {"huge", 6000}, {"mega", 25000}};
    for (const auto& tier : tiers) {
        ClassicSlots* machine = showMachine<ClassicSlots>(gallery);
        const std::string amount = std::to_string(tier.win);
        playAnswer<ClassicAPI>(machine, answerText({resultText("[[2,1,6],[3,1,5],[4,1,2]]", tier.win, kMiddleLine)},
                                                   R"(,"win_type":{"BIG_WIN":)" + amount + "}"));
        const WinTierLook& look = lookOf(winTierOf(true, tier.win, machine->getBet()));
        gallery.runFor(1.3f);  // the reels stop and the celebration opens
        gallery.shot(std::string(tier.name) + "_opening");
        gallery.runFor(look.countSeconds / 2);
        gallery.shot(std::string(tier.name) + "_counting");
        gallery.runFor(look.countSeconds / 2);
        gallery.shot(std::string(tier.name) + "_landed");
        gallery.runFor(look.holdSeconds + 0.2f);
        gallery.shot(std::string(tier.name) + "_closing");
        machine->removeFromParent();
    }
}

// A level-up with its reward beside a big win, and alone.
GALLERY_PAGE(slots_level_up) {
    DataCenter::getInstance()->m_level = 15;
    ClassicSlots* machine = showMachine<ClassicSlots>(gallery);
    playAnswer<ClassicAPI>(machine, answerText({resultText("[[2,1,6],[3,1,5],[4,1,2]]", 2500, kMiddleLine)},
                                               R"(,"win_type":{"BIG_WIN":2500})",
                                               R"("is_level_up":true,"level_up_bonus":5000,"level":15)"));
    gallery.runFor(1.8f);
    gallery.shot("with_big_win");
    machine->removeFromParent();

    machine = showMachine<ClassicSlots>(gallery);
    playAnswer<ClassicAPI>(machine, answerText({resultText("[[1,7,2],[3,7,4],[5,7,6]]", 0)}, "",
                                               R"("is_level_up":true,"level_up_bonus":5000,"level":16)"));
    gallery.runFor(1.8f);
    gallery.shot("alone");
}

// A plain win: the lit line and marker at the bright and faint ends of their pulse, the symbols
// grown and back, the strip naming the amount, the WIN box half-way and landed.
GALLERY_PAGE(slots_win_felt) {
    ClassicSlots* machine = showMachine<ClassicSlots>(gallery);
    playAnswer<ClassicAPI>(machine, answerText({resultText("[[6,2,7],[3,2,7],[7,2,5]]", 400, kMiddleLine)}));
    gallery.runFor(1.3f);
    gallery.runFrames(15);
    gallery.shot("pulse_grown_line_faint");
    gallery.runFrames(15);
    gallery.shot("pulse_back_line_bright");
    gallery.runFor(1.5f);
    gallery.shot("landed");
}
