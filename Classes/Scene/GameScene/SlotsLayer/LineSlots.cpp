#include "Scene/GameScene/SlotsLayer/LineSlots.h"

#include <cmath>

#include "Data/DataCenter.h"
#include "Platform/SoundManager.h"
#include "Scene/GameScene/SlotsLayer/DisplayScreen.h"
#include "Scene/GameScene/SlotsLayer/SlotsColumn.h"
#include "Scene/GameScene/SlotsLayer/WinStage.h"
#include "Scene/GameScene/SlotsLayer/WinTier.h"
#include "Widget/LightNumberLabel.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/graphics/SpriteFrameCache.h"

namespace {

// Also the least number of rows that isPlayable accepts in each column of an answer.
constexpr int kRows = 3;
constexpr float kReelHeight = 216.0f;

}  // namespace

// The base class comes first, since the steps below add to its panel and wheel layer.
bool LineSlots::init(SlotsDelegate* delegate) {
    if (!BasicSlots::init()) {
        return false;
    }
    m_delegate = delegate;
    setStickers();
    initWheel();
    m_machineId = machineData().id;
    // initWheel returns nothing, so the number of reels tells whether it succeeded.
    return m_columns.size() == 3;
}

// The key names both folder and file: "dice" gives ui/dice/dice.plist. Pictures are looked up by
// frame name, so the atlas must be loaded before they are built.
void LineSlots::preLoadingResources() {
    const std::string& key = machineData().key;
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("ui/" + key + "/" + key + ".plist");
}

void LineSlots::setStickers() {
    const std::string& key = machineData().key;
    const engine::Size size = m_panel->getContentSize();
    const float halfWidth = std::floor(size.width / 2);
    const float halfHeight = std::floor(size.height / 2);
    // The machine's own cabinet, of the house panel's size: its colours and its name.
    if (engine::SpriteFrame* cabinet = engine::SpriteFrameCache::shared().spriteFrameByName(key + "_cabinet.png")) {
        m_panel->setSpriteFrame(cabinet);
    }
    if (engine::Sprite* sticker = engine::Sprite::createWithSpriteFrameName(key + "_sticker.png")) {
        sticker->setPosition(halfWidth, 460);
        m_panel->addChild(sticker, -1);
    }
    if (engine::Sprite* board = engine::Sprite::createWithSpriteFrameName(key + "_paytable_bg.png")) {
        board->setPosition(halfWidth + 1, 90);
        m_panel->addChild(board, -1);
        setPaytable(board);
    }
    m_paylineMarker = engine::Sprite::createWithSpriteFrameName(key + "_payline.png");
    if (m_paylineMarker) {
        m_paylineMarker->setPosition(70, halfHeight + 143);
        m_panel->addChild(m_paylineMarker);
    }
}

void LineSlots::setPaytable(engine::Sprite* board) {
    if (engine::Sprite* paytable = engine::Sprite::createWithSpriteFrameName(machineData().key + "_paytable.png")) {
        paytable->setPosition(489, machineData().paytableY);
        board->addChild(paytable);
    }
}

void LineSlots::initWheel() {
    const SlotsMachineData& data = machineData();
    // Picture ids start at 1 and include the last one; the strips refer to these ids.
    for (int id = 1; id <= data.pictures; ++id) {
        m_images[id] = createWheelImgDt(data.symbolFrame(id), 0);
    }
    const std::string blank = data.symbolFrame(data.blank);
    for (int reel = 0; reel < 3; ++reel) {
        SlotsColumn* column =
            SlotsColumn::create({data.reelWidth, kReelHeight}, kRows, m_images,
                                data.strips[static_cast<std::size_t>(reel)], blank.c_str(), data.blank);
        if (!column) {
            engine::log("%s: reel %d could not be built", data.key.c_str(), reel + 1);
            // Leaves fewer than three reels behind, which makes init return false.
            return;
        }
        column->setAnchorPoint({0.5f, 0.5f});
        // Makes the position refer to the reel's centre, where blinkSymbol also puts its lit
        // symbol.
        column->setIgnoreAnchorPointForPosition(false);
        column->setPosition(buildIconPosition(reel));
        m_wheelLayer->addChild(column, 2);
        m_columns.push_back(column);
        column->setStopedCallBack(stopCallback(reel, [this](engine::Ref* index) { onWheelStopped(index); }));
    }
}

// Boxes the reel index so that one handler can serve several reels; reelOf unpacks it.
engine::CallFunc* LineSlots::stopCallback(int reel, std::function<void(engine::Ref*)> handler) {
    return engine::CallFuncO::create(std::move(handler), engine::Integer::create(reel));
}

// Gives -1 for null or for an object that is not an Integer, so callers must check before
// indexing.
int LineSlots::reelOf(engine::Ref* reelIndex) {
    const auto* index = dynamic_cast<engine::Integer*>(reelIndex);
    return index ? index->getValue() : -1;
}

void LineSlots::onSpin() {
    if (m_spinAPI) {
        if (machineData().logsSpins) {
            engine::log("WARNING! spinSPI is cancelled by onSpin");
        }
        // Only one request may be open; requestFinished would ignore the older one's answer
        // anyway.
        m_spinAPI->cancel();
        m_spinAPI.reset();
    }
    // Only this spin's answer may report maintenance.
    DataCenter::getInstance()->m_maintenance = false;
    m_spinAPI = createSpinRequest(getBet());
    if (m_spinAPI) {
        m_spinAPI->start();
    }
}

void LineSlots::requestFinished(GGHTTPRequest* request) {
    // Ignores a late answer from a request that onSpin has already replaced.
    if (!m_spinAPI || request != m_spinAPI.get()) {
        return;
    }
    // Keeps the request alive while its results are read, as the member is cleared on the next
    // line.
    const engine::RefPtr<ClassicSlotsBasicAPI> answer = m_spinAPI;
    m_spinAPI.reset();
    const SlotsMachineData& data = machineData();
    if (!answer->m_success) {
        engine::log("%s not succeed", data.key.c_str());
        showConnectionErrorDlg();
        return;
    }
    if (data.logsSpins) {
        engine::log("%s succeed", data.key.c_str());
    }
    m_spinData = answer->m_spins;
    m_bigWinTypes = answer->m_bigWinTypes;
    // Must come before readAnswer and playAnswer, which index the results without checking them
    // again.
    if (!isPlayable()) {
        refuseUnplayableAnswer();
        return;
    }
    readAnswer(*answer);
    playAnswer();
}

// Extra columns or rows are accepted; a missing one in any result rejects the whole answer.
bool LineSlots::isPlayable() const {
    if (m_spinData.empty()) {
        return false;
    }
    for (const SpinData& result : m_spinData) {
        if (result.matrix.size() < m_columns.size()) {
            return false;
        }
        for (const std::vector<int>& column : result.matrix) {
            if (column.size() < static_cast<std::size_t>(kRows)) {
                return false;
            }
        }
    }
    return true;
}

void LineSlots::refuseUnplayableAnswer() {
    DataCenter* player = DataCenter::getInstance();
    engine::log("%s: the answer holds no result to stop on", machineData().key.c_str());
    // A maintenance answer charged nothing and carries no balance: the local deduction goes back.
    if (player->m_maintenance) {
        // With 900 coins left after a bet of 100, this brings the balance back to 1000.
        player->setCoin(player->getCoin() + totalBetPerSpin());
    }
    m_spinData.clear();
    m_bigWinTypes.clear();
    stopAutoSpin();
    syncAccount();
    showConnectionErrorDlg();
}

void LineSlots::playAnswer() { stopMachine(m_spinData.front(), kFirstStopDelay); }

bool LineSlots::allReelsStopped() const {
    for (const SlotsColumn* column : m_columns) {
        if (!column->m_isRollStoped) {
            return false;
        }
    }
    return true;
}

// Runs once for each reel, in whatever order they stop; only the call that finds all of them at
// rest goes on.
void LineSlots::onWheelStopped(engine::Ref*) {
    SoundManager::getInstance()->playRollStop();
    if (allReelsStopped()) {
        onSlotsMachineStoped();
    }
}

void LineSlots::onSlotsMachineStoped() {
    SoundManager::getInstance()->stopSound(m_spinSoundId);
    checkLevelUp();
}

void LineSlots::checkLevelUp() {
    const DataCenter* player = DataCenter::getInstance();
    if (player->m_isLevelUp) {
        m_displayScreen->showLevelUp(nullptr);
        m_winStage->announceLevelUp(player->m_level, player->m_levelUpBonus);
    }
    checkBigWin();
}

void LineSlots::checkBigWin() {
    const long long win = m_spinData.back().totalWin;
    const WinTier tier = winTierOf(!m_bigWinTypes.empty(), win, m_spinTotalBet);
    if (win > 0) {
        // A celebrated win is counted in the WIN box by the celebration, digit for digit.
        if (tier == WinTier::None) {
            countWin(win, kWinCountSeconds);
        }
        if (soundsFinalWin()) {
            m_winSoundId = SoundManager::getInstance()->playWining();
        }
    }
    if (!m_bigWinTypes.empty()) {
        m_displayScreen->showBigWin(m_bigWinTypes, nullptr);
    }
    if (win > 0) {
        announceWin(win);
    }
    m_winStage->updateRunningTotal(win);
    m_winStage->celebrate(tier, win, celebrationSeed(win), m_winLabel);
    showLine();
    syncAccount();
}

uint64_t LineSlots::celebrationSeed(long long win) const {
    return (static_cast<uint64_t>(m_machineId) << 40) ^ static_cast<uint64_t>(win);
}

void LineSlots::showLine() {
    const SpinData& result = m_spinData.back();
    onCheckFinished(result.totalWin, nullptr);
    highlightResult(result);
}

void LineSlots::highlightResult(const SpinData& result) {
    if (result.combinations.empty()) {
        return;
    }
    const Combination& line = result.combinations.front();
    for (std::size_t reel = 0; reel < 3 && reel < line.lineChoose.size() && reel < line.winLine.size(); ++reel) {
        const int row = line.winLine[reel];
        if (line.lineChoose[reel] != 1 || reel >= result.matrix.size() || row < 0 ||
            row >= static_cast<int>(result.matrix[reel].size())) {
            continue;
        }
        const int symbol = result.matrix[reel][static_cast<std::size_t>(row)];
        if (symbol == machineData().blank) {
            continue;
        }
        if (engine::Sprite* lit = blinkSymbol(static_cast<int>(reel), symbol)) {
            lit->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::ScaleTo::create(kHighlightFrameSeconds / 2, kPulseScale),
                                         engine::ScaleTo::create(kHighlightFrameSeconds / 2, 1.0f))));
        }
    }
    lightPayline(m_paylineMarker);
}

engine::Sprite* LineSlots::blinkSymbol(int reel, int symbol) {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    engine::SpriteFrame* lit = frames.spriteFrameByName(machineData().litSymbolFrame(symbol));
    engine::SpriteFrame* plain = frames.spriteFrameByName(machineData().symbolFrame(symbol));
    if (!lit || !plain) {
        engine::log("%s: no lit picture of symbol %d", machineData().key.c_str(), symbol);
        return nullptr;
    }
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(lit);
    sprite->setPosition(buildIconPosition(reel));
    m_effectLayer->addChild(sprite);
    sprite->runAction(engine::RepeatForever::create(engine::Animate::create({lit, plain}, kHighlightFrameSeconds)));
    return sprite;
}
