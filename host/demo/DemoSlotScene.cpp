/*
 * Runs the demo as a small state machine driven by the remote and by callbacks. Entering starts
 * the log-in, whose outcome, good or bad, sets the bets and unlocks play. A spin then goes from
 * spin() through the client to answered(), which hands each reel its column; the reels report to
 * reelStopped(), and the last one leads to allReelsStopped(), which shows the win and unlocks the
 * keys. m_ready and m_spinning guard this path, and the balance itself lives in DataCenter, while
 * the panel only displays it.
 */
#include "DemoSlotScene.h"

#include <string>

#include "DemoMachines.h"
#include "Data/CustomUtil.h"
#include "Data/DataCenter.h"
#include "Platform/SoundManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/KeypadDispatcher.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteFrameCache.h"

namespace host::demo {
namespace {

const std::vector<int> kOfflineBets = {100, 200, 500, 1000, 5000};
// Reel 0 waits 0.5 seconds after the answer, reel 1 waits 0.7 and reel 2 waits 0.9, so they stop
// one after another.
constexpr float kFirstStopSeconds = 0.5f;
constexpr float kStopSpacingSeconds = 0.2f;
constexpr float kCountSeconds = 0.5f;
constexpr int kPanelZ = 1;
constexpr int kMissingArtTag = 7;
const engine::Color3B kGold{255, 214, 120};
const engine::Color3B kConnectedColor{200, 200, 220};
const engine::Color3B kOfflineColor{255, 120, 100};

std::string describeMatrix(const std::vector<std::vector<int>>& matrix) {
    std::string text = "[";
    for (std::size_t reel = 0; reel < matrix.size(); ++reel) {
        text += reel ? " |" : "";
        for (const int symbol : matrix[reel]) {
            text += " " + std::to_string(symbol);
        }
    }
    return text + " ]";
}

// Guards the indexing in answered() and the row count stopOn() insists on, since a matrix from the
// server may have another shape.
bool hasReelsOfThree(const std::vector<std::vector<int>>& matrix) {
    if (matrix.size() != static_cast<std::size_t>(DemoMachinePanel::kReels)) {
        return false;
    }
    for (const std::vector<int>& column : matrix) {
        if (column.size() != static_cast<std::size_t>(DemoReel::kRows)) {
            return false;
        }
    }
    return true;
}

engine::Label* makeLabel(const std::string& text, const std::string& font, float size, const engine::Vec2& position) {
    engine::Label* label = engine::Label::create(text, font, size);
    if (label) {
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(position);
    }
    return label;
}

}  // namespace

engine::Scene* DemoSlotScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (DemoSlotScene* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

DemoSlotScene* DemoSlotScene::create() { return engine::createAutoreleased<DemoSlotScene>(); }

bool DemoSlotScene::init() {
    if (!Layer::init()) {
        return false;
    }
    // The backdrop comes first because showMachine() writes into the name label made there.
    addBackdrop();
    showMachine(0);
    setKeypadEnabled(true);
    return true;
}

void DemoSlotScene::addBackdrop() {
    const engine::Size size = engine::Director::shared().getWinSize();
    if (engine::Sprite* background = engine::Sprite::create("ui/bg.jpg")) {
        background->setPosition(size.width / 2, size.height / 2);
        addChild(background, -10);
    }
    if (engine::SpriteFrameCache::shared().addSpriteFramesWithFile("ui/topbar.plist")) {
        if (engine::Sprite* bar = engine::Sprite::createWithSpriteFrameName("topbar_bg.png")) {
            bar->setPosition(size.width / 2, size.height - bar->getContentSize().height / 2);
            addChild(bar, 5);
        }
    }
    if (engine::Label* title = makeLabel("LANTERNA CASINO", "fonts/HIGHSPEED.ttf", 34, {size.width / 2, size.height + 40})) {
        title->setColor(kGold);
        title->enableShadow({2, -2}, 0.7f, 3);
        title->setOpacity(0);
        title->runAction(engine::Spawn::create(engine::MoveTo::create(0.5f, {size.width / 2, size.height - 32}),
                                               engine::FadeIn::create(0.5f)));
        addChild(title, 6);
    }
    m_machineName = makeLabel("", "fonts/Bebas_Neue.ttf", 22, {12, size.height - 32});
    if (m_machineName) {
        m_machineName->setAnchorPoint({0, 0.5f});
        m_machineName->setColor(kConnectedColor);
        addChild(m_machineName, 6);
    }
    m_status = makeLabel("CONNECTING...", "fonts/Bebas_Neue.ttf", 22, {size.width - 12, size.height - 32});
    if (m_status) {
        m_status->setAnchorPoint({1, 0.5f});
        m_status->setColor(kConnectedColor);
        addChild(m_status, 6);
    }
}

void DemoSlotScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    engine::log("demo: scene entered, machine %s", demoMachines()[static_cast<std::size_t>(m_machineIndex)].key.c_str());
    SoundManager::getInstance()->playMusic("sound/bgm");
    // May answer before returning, when the request cannot even start. Capturing this relies on
    // the scene owning the client, which cancels its requests when destroyed.
    m_client->logIn([this](bool online, const std::string& reason) { loggedIn(online, reason); });
}

// Both outcomes end the wait, so the demo is playable without a server; by then the client has put
// its offline coins in DataCenter.
void DemoSlotScene::loggedIn(bool online, const std::string& reason) {
    const DataCenter& data = *DataCenter::getInstance();
    // An online answer with an empty bet list also takes the offline bets, because front() below
    // needs at least one entry.
    m_bets = online && !data.m_bets.empty() ? data.m_bets : kOfflineBets;
    m_betIndex = 0;
    m_bet = m_bets.front();
    m_ready = true;
    if (online) {
        engine::log("demo: ready, online as guest %s, balance %lld, bet %d", data.m_playerId.c_str(), data.getCoin(), m_bet);
        showConnection("ONLINE - GUEST " + data.m_playerId, kConnectedColor);
    } else {
        engine::log("demo: ready, offline (%s), balance %lld, bet %d", reason.c_str(), data.getCoin(), m_bet);
        showConnection("OFFLINE - SERVER UNREACHABLE", kOfflineColor);
    }
    if (m_panel) {
        m_panel->showBalance(data.getCoin());
        m_panel->showBet(m_bet);
        showIdleMessage();
    }
}

void DemoSlotScene::showConnection(const std::string& text, const engine::Color3B& color) {
    if (m_status) {
        m_status->setString(text);
        m_status->setColor(color);
    }
}

void DemoSlotScene::showIdleMessage() {
    if (!m_panel) {
        return;
    }
    // Asked afresh on each call, because a failed spin turns the client offline in the middle of a
    // session.
    m_panel->showMessage(m_client->isOnline() ? "PRESS OK TO SPIN  -  LEFT / RIGHT: MACHINE"
                                              : "OFFLINE PLAY  -  PRESS OK TO SPIN");
}

void DemoSlotScene::keypadPress(int keyCode) {
    engine::log("demo: key %d", keyCode);
    const int count = static_cast<int>(demoMachines().size());
    switch (keyCode) {
        case engine::keys::kLeft:
        case engine::keys::kRight:
            // A new panel now would take away reels whose stops are still awaited before the round
            // can end.
            if (m_spinning) {
                engine::log("demo: the reels are rolling, the machine stays");
                break;
            }
            SoundManager::getInstance()->playClickButton();
            // Going left adds count - 1 so the remainder is never negative: with four machines,
            // left from 0 gives 3 % 4 = 3, and right from 3 gives 4 % 4 = 0.
            showMachine((m_machineIndex + (keyCode == engine::keys::kRight ? 1 : count - 1)) % count);
            if (m_panel) {
                m_panel->flashButton(keyCode == engine::keys::kRight ? DemoMachinePanel::Button::Next
                                                                     : DemoMachinePanel::Button::Previous);
            }
            break;
        case engine::keys::kUp:
        case engine::keys::kDown:
            changeBet(keyCode == engine::keys::kUp ? 1 : -1);
            break;
        case engine::keys::kCenter:
            spin();
            break;
        case engine::keys::kBack:
            engine::log("demo: back pressed, ending");
            engine::Director::shared().end();
            break;
        default:
            break;
    }
}

// Puts the machine at `index` on the panel, or keeps the current one when its sheets do not load;
// m_machineIndex changes only on success. `index` must lie within demoMachines().
void DemoSlotScene::showMachine(int index) {
    const DemoMachine& machine = demoMachines()[static_cast<std::size_t>(index)];
    // The sheets of the machine shown before go; the new panel loads what it needs.
    engine::SpriteFrameCache::shared().removeSpriteFrames();
    DemoMachinePanel* panel = DemoMachinePanel::create(machine);
    if (!panel) {
        engine::log("demo: machine %s is not available, staying on the current one", machine.key.c_str());
        if (m_panel) {
            // The cache was emptied above, and the panel that stays looks its frames up by name at
            // the next roll, so its sheets have to be loaded again.
            DemoMachinePanel::loadSheets(demoMachines()[static_cast<std::size_t>(m_machineIndex)]);
        } else if (!getChildByTag(kMissingArtTag)) {
            const engine::Size size = engine::Director::shared().getWinSize();
            if (engine::Label* notice = makeLabel("THE MACHINE PICTURES COULD NOT BE LOADED", "fonts/Bebas_Neue.ttf", 36,
                                                  {size.width / 2, size.height / 2})) {
                notice->setColor({255, 120, 100});
                addChild(notice, kPanelZ, kMissingArtTag);
            }
        }
        return;
    }
    if (m_panel) {
        m_panel->removeFromParent();
    }
    if (engine::Node* notice = getChildByTag(kMissingArtTag)) {
        notice->removeFromParent();
    }
    m_panel = panel;
    m_machineIndex = index;
    addChild(m_panel, kPanelZ);
    if (m_machineName) {
        m_machineName->setString("SHELL DEMO - " + machine.title + " MACHINE");
    }
    engine::log("demo: machine %s (%d) on the panel, sheet %s", machine.key.c_str(), machine.machineId,
                machine.sheetName().c_str());
    // A fresh panel knows nothing of the session. Before the log-in settles there is no bet or
    // balance to give it, so loggedIn() fills it in later.
    if (m_ready) {
        m_panel->showBalance(DataCenter::getInstance()->getCoin());
        m_panel->showBet(m_bet);
        showIdleMessage();
    } else {
        m_panel->showMessage("CONNECTING TO THE GAME SERVER...");
    }
}

void DemoSlotScene::changeBet(int step) {
    if (!m_ready || m_spinning || !m_panel) {
        return;
    }
    // A step of -1 becomes the largest size_t and the sum wraps: 3 gives 2, while 0 gives a huge
    // index that the check below rejects. One comparison thus covers both ends.
    const std::size_t next = m_betIndex + static_cast<std::size_t>(step);
    if (next >= m_bets.size()) {
        return;  // already at the lowest or highest bet
    }
    m_betIndex = next;
    m_bet = m_bets[m_betIndex];
    SoundManager::getInstance()->playClick();
    m_panel->showBet(m_bet);
    engine::log("demo: bet %d", m_bet);
}

// Sets up the state of the round before asking the client, because offline the client answers
// inside the call and answered() runs before spin() returns.
void DemoSlotScene::spin() {
    if (!m_panel) {
        engine::log("demo: no machine on the panel to spin");
        return;
    }
    if (!m_ready || m_spinning) {
        engine::log("demo: not ready to spin yet");
        return;
    }
    const DemoMachine& machine = demoMachines()[static_cast<std::size_t>(m_machineIndex)];
    DataCenter& data = *DataCenter::getInstance();
    if (data.getCoin() < m_bet) {
        engine::log("demo: balance %lld is below the bet %d", data.getCoin(), m_bet);
        m_panel->showMessage("NOT ENOUGH COINS");
        SoundManager::getInstance()->playNoCoins();
        return;
    }
    m_spinning = true;
    m_stoppedReels = 0;
    ++m_spins;
    engine::log("demo: spin %d on %s, bet %d, %s", m_spins, machine.key.c_str(), m_bet,
                m_client->isOnline() ? "asking the server" : "local stops");
    // Only the label drops here: with 1000 coins and a bet of 100 it shows 900, while this method
    // leaves DataCenter's figure alone. The number is kept as the start of the count-up after a
    // win.
    m_balanceBeforeWin = data.getCoin() - m_bet;
    m_panel->showBalance(m_balanceBeforeWin);
    m_panel->showWin(0);
    m_panel->showMessage("GOOD LUCK!");
    m_panel->flashButton(DemoMachinePanel::Button::Spin);
    m_rollSoundId = SoundManager::getInstance()->playSpin();
    // Rolling must begin before the request: roll() clears pending actions, so after an immediate
    // answer it would wipe the stops just scheduled.
    for (int i = 0; i < DemoMachinePanel::kReels; ++i) {
        m_panel->reel(i)->roll();
    }
    m_client->spin(machine, m_bet, [this](const SpinData& result, bool fromServer) { answered(result, fromServer); });
}

void DemoSlotScene::answered(const SpinData& result, bool fromServer) {
    m_result = result;
    if (!hasReelsOfThree(m_result.matrix)) {
        engine::log("demo: the answer has no three reels of three symbols, the reels stop on blanks");
        const int blank = demoMachines()[static_cast<std::size_t>(m_machineIndex)].blank;
        // Blank columns let the round end normally when the answer cannot be shown. The
        // combinations go too, as their rows would point at blanks; totalWin is left as it came.
        m_result.matrix.assign(DemoMachinePanel::kReels, std::vector<int>(DemoReel::kRows, blank));
        m_result.combinations.clear();
    }
    engine::log("demo: %s stops %s, win %d", fromServer ? "server" : "local", describeMatrix(m_result.matrix).c_str(),
                m_result.totalWin);
    if (!fromServer) {
        showConnection("OFFLINE - LOCAL RANDOM STOPS", kOfflineColor);
    }
    for (int i = 0; i < DemoMachinePanel::kReels; ++i) {
        m_panel->reel(i)->stopOn(m_result.matrix[static_cast<std::size_t>(i)],
                                 kFirstStopSeconds + kStopSpacingSeconds * static_cast<float>(i),
                                 [this, i] { reelStopped(i); });
    }
}

void DemoSlotScene::reelStopped(int reel) {
    SoundManager::getInstance()->playRollStop();
    engine::log("demo: reel %d stopped", reel);
    if (++m_stoppedReels == DemoMachinePanel::kReels) {
        allReelsStopped();
    }
}

void DemoSlotScene::allReelsStopped() {
    SoundManager::getInstance()->stopSound(m_rollSoundId);
    m_spinning = false;
    // Read only now, after the answer, so it includes any change made while the reels rolled.
    const long long balance = DataCenter::getInstance()->getCoin();
    const int win = m_result.totalWin;
    engine::log("demo: reels stopped on %s, win %d, balance %lld", describeMatrix(m_result.matrix).c_str(), win,
                balance);
    if (win <= 0) {
        m_panel->showBalance(balance);
        showIdleMessage();
        return;
    }
    m_panel->countWin(win, kCountSeconds);
    // Counts from the balance with the bet paid up to the current one: after a bet of 100 from
    // 1000 coins and a win of 300, that is 900 to 1200 if DataCenter now holds 1200.
    m_panel->countBalance(m_balanceBeforeWin, balance, kCountSeconds);
    m_panel->showMessage("YOU WIN " + CustomUtil::formatNumber(win) + "!");
    SoundManager::getInstance()->playWining();
    if (!m_result.combinations.empty()) {
        // Only the first combination is lit. lineChoose marks the reels that count and winLine
        // gives the row on each: {1, 1, 0} with {1, 0, 2} lights row 1 on reel 0 and row 0 on reel
        // 1.
        const Combination& line = m_result.combinations.front();
        // Stops at the shorter list, so lists of unequal length are never read past their end.
        for (std::size_t reel = 0; reel < line.lineChoose.size() && reel < line.winLine.size(); ++reel) {
            if (line.lineChoose[reel] == 1 && reel < static_cast<std::size_t>(DemoMachinePanel::kReels)) {
                m_panel->reel(static_cast<int>(reel))->light(line.winLine[reel]);
            }
        }
    }
    // Logged once the count-up has had its time. The figures are captured by value, so a spin
    // started meanwhile cannot change them.
    scheduleOnce([win, balance](float) { engine::log("demo: win %d counted, balance %lld", win, balance); },
                 kCountSeconds, "win counted");
}

}  // namespace host::demo
