#include "Scene/GameScene/SlotsLayer/SlotsMachineLayer.h"

#include <functional>
#include <map>

#include "Scene/GameScene/SlotsLayer/AmericaSlots.h"
#include "Scene/GameScene/SlotsLayer/BombSlots.h"
#include "Scene/GameScene/SlotsLayer/CherrySlots.h"
#include "Scene/GameScene/SlotsLayer/ChipSlots.h"
#include "Scene/GameScene/SlotsLayer/ClassicSlots.h"
#include "Scene/GameScene/SlotsLayer/CloverSlots.h"
#include "Scene/GameScene/SlotsLayer/DiamondSlots.h"
#include "Scene/GameScene/SlotsLayer/DiceSlots.h"
#include "Scene/GameScene/SlotsLayer/EquationSlots.h"
#include "Scene/GameScene/SlotsLayer/FlashSlots.h"
#include "Scene/GameScene/SlotsLayer/FruitSlots.h"
#include "Scene/GameScene/SlotsLayer/HighFiveSlots.h"
#include "Scene/GameScene/SlotsLayer/MoneySlots.h"
#include "Scene/GameScene/SlotsLayer/RedHotSlots.h"
#include "Scene/GameScene/SlotsLayer/RoyalSlots.h"
#include "Scene/GameScene/SlotsLayer/SSevenSlots.h"
#include "Scene/GameScene/SlotsLayer/SWheelSlots.h"
#include "Scene/GameScene/SlotsLayer/SicboSlots.h"
#include "Scene/GameSceneContent.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/director/Director.h"

namespace {

// Pairs a factory with the machine's data function, so that the data can be read without creating
// a machine.
struct MachineEntry {
    std::function<BasicSlots*(SlotsDelegate*)> create;
    const SlotsMachineData& (*data)();
};

template <class Machine>
MachineEntry entry() {
    // The lambda turns the pointer to the concrete class into a BasicSlots pointer, which lets all
    // machines share one map type.
    return {[](SlotsDelegate* delegate) -> BasicSlots* { return Machine::create(delegate); }, &Machine::data};
}

const std::map<int, MachineEntry>& machines() {
    // A new machine needs its header above and an entry here; ids without an entry, such as 106
    // and 107, yield no machine.
    static const std::map<int, MachineEntry> catalogue = {
        {101, entry<DiamondSlots>()}, {102, entry<RedHotSlots>()},  {103, entry<AmericaSlots>()},
        {104, entry<CloverSlots>()},  {105, entry<CherrySlots>()},  {108, entry<HighFiveSlots>()},
        {109, entry<SWheelSlots>()},  {110, entry<MoneySlots>()},   {111, entry<SSevenSlots>()},
        {112, entry<DiceSlots>()},    {113, entry<ClassicSlots>()}, {114, entry<EquationSlots>()},
        {115, entry<BombSlots>()},    {116, entry<SicboSlots>()},   {117, entry<ChipSlots>()},
        {118, entry<FruitSlots>()},   {119, entry<RoyalSlots>()},   {120, entry<FlashSlots>()},
    };
    return catalogue;
}

}  // namespace

SlotsMachineLayer* SlotsMachineLayer::create() { return engine::createAutoreleased<SlotsMachineLayer>(); }

bool SlotsMachineLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    setContentSize({960, 640});
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(false);
    m_isMoving = false;
    m_slotsList = DataCenter::getInstance()->m_slotsOrder;
    setKeypadEnabled(true);
    return true;
}

void SlotsMachineLayer::keypadPress(int) {}

std::string SlotsMachineLayer::machineKey(int id) {
    const auto machine = machines().find(id);
    return machine == machines().end() ? std::string() : machine->second.data().key;
}

// Returns null for an id outside the catalogue, so callers have to check. The layer passes itself
// as the delegate, through which the machine asks for its neighbours.
BasicSlots* SlotsMachineLayer::createSlotsById(int id) {
    const auto machine = machines().find(id);
    if (machine == machines().end()) {
        engine::log("id = %d, no such slots yet", id);
        return nullptr;
    }
    return machine->second.create(this);
}

void SlotsMachineLayer::onEnter() {
    Layer::onEnter();
    if (m_nowSlot) {
        return;
    }
    // Entries without a machine are passed over; the first that makes one is shown.
    for (m_index = 0; m_index < static_cast<int>(m_slotsList.size()); ++m_index) {
        if ((m_nowSlot = createSlotsById(m_slotsList[static_cast<std::size_t>(m_index)].slotId))) {
            break;
        }
    }
    if (!m_nowSlot) {
        engine::log("SlotsMachineLayer: no machine of the list can be shown");
        m_index = 0;
        return;
    }
    m_nowSlot->setPosition(480, 320);
    engine::log("(%.2f, %.2f)", m_nowSlot->getPositionX(), m_nowSlot->getPositionY());
    m_nowSlot->setVisible(true);
    m_nowSlot->setFlag(m_slotsList[static_cast<std::size_t>(m_index)].flag);
    addChild(m_nowSlot);
    // One upload a frame, while the player looks at this machine; begun once the scene's
    // entrance is over, whose frames have enough to do.
    schedule([this](float) { m_neighbours.takeReady(&engine::Director::shared().getRenderer(), 1); }, "neighbours");
    scheduleOnce([this](float) { preloadNeighbours(); }, kNeighboursAfterSeconds, "first_neighbours");
}

void SlotsMachineLayer::preloadNeighbours() {
    const int count = static_cast<int>(m_slotsList.size());
    // The next but one too: a key pressed as soon as a slide ends finds it decoded.
    for (const int step : {1, -1, 2, -2}) {
        const int position = ((m_index + step) % count + count) % count;
        if (position != m_index) {
            preloadMachine(m_neighbours, m_slotsList[static_cast<std::size_t>(position)].slotId);
        }
    }
}

void SlotsMachineLayer::onPreSlot() {
    if (m_isMoving || m_slotsList.empty()) {
        return;
    }
    // Goes up the list and wraps: with 18 entries, 17 is followed by 0. A list of one gives the
    // same index, and the machine is only told that the swap is over.
    const int position = (m_index + 1) % static_cast<int>(m_slotsList.size());
    if (position != m_index) {
        rollNextSlots(position);
    } else if (m_nowSlot) {
        m_nowSlot->onSwapFinished();
    }
}

void SlotsMachineLayer::onNextSlot() {
    if (m_isMoving || m_slotsList.empty()) {
        return;
    }
    // Goes down the list and wraps from 0 to the last entry; the remainder of a negative number
    // would not do that.
    const int position = m_index - 1 < 0 ? static_cast<int>(m_slotsList.size()) - 1 : m_index - 1;
    if (position != m_index) {
        rollPreSlots(position);
    } else if (m_nowSlot) {
        m_nowSlot->onSwapFinished();
    }
}

void SlotsMachineLayer::rollNextSlots(int position) { rollTo(position, true); }

void SlotsMachineLayer::rollPreSlots(int position) { rollTo(position, false); }

void SlotsMachineLayer::rollTo(int position, bool fromRight) {
    const SlotsInfo& info = m_slotsList[static_cast<std::size_t>(position)];
    // Its atlas is waited for if it is still being decoded: the machine about to be made needs it.
    m_neighbours.finish(machineAtlas(info.slotId), &engine::Director::shared().getRenderer());
    m_newNowSlot = createSlotsById(info.slotId);
    if (!m_newNowSlot) {
        engine::assertFailed("m_newNowSlot can not be NULL", __FILE__, __func__, __LINE__);
        // The machine that asked stays, and is free again.
        m_nowSlot->onSwapFinished();
        return;
    }
    m_isMoving = true;
    m_newNowSlot->setFlag(info.flag);
    const float window = engine::Director::shared().getWinSize().width;
    const engine::Vec2 current = m_nowSlot->getPosition();
    const float width = m_newNowSlot->getContentSize().width;
    const float startX = fromRight ? width / 2 + window : -width / 2;
    m_newNowSlot->setPosition(startX, current.y);
    addChild(m_newNowSlot);
    m_newNowSlot->runAction(engine::Sequence::create(
        engine::Show::create(), engine::MoveBy::create(kSlideSeconds, {480 - startX, 0}),
        engine::DelayTime::create(kSettleSeconds),
        engine::CallFuncO::create([this](engine::Ref* carried) { onSlotsMoveFinished(carried); },
                                  engine::Integer::create(position))));
    m_leavingSlot = m_nowSlot;
    const float leaving = m_nowSlot->getContentSize().width / 2;
    m_nowSlot->runAction(engine::Sequence::create(
        engine::MoveTo::create(kSlideSeconds, {fromRight ? -leaving : window + leaving, current.y}),
        engine::Hide::create(), engine::RemoveSelf::create()));
}

void SlotsMachineLayer::onSlotsMoveFinished(engine::Ref* position) {
    m_isMoving = false;
    if (const auto* index = dynamic_cast<engine::Integer*>(position)) {
        m_index = index->getValue();
    } else {
        engine::log("onSlotsMoveFinished idx is NULL");
        m_index = 0;
    }
    m_nowSlot = m_newNowSlot;
    m_newNowSlot = nullptr;
    m_leavingSlot.reset();
    m_nowSlot->onSwapFinished();
    preloadNeighbours();
}

// During a slide this still reaches the old machine, as do the other calls passed on below.
void SlotsMachineLayer::spin() {
    if (m_nowSlot) {
        m_nowSlot->onClkSpin();
    }
}

void SlotsMachineLayer::autospin() {
    if (m_nowSlot) {
        m_nowSlot->onClkAutoSpin();
    }
}

void SlotsMachineLayer::preslots() {
    if (m_nowSlot) {
        m_nowSlot->onClkPrev();
    }
}

void SlotsMachineLayer::nextslots() {
    if (m_nowSlot) {
        m_nowSlot->onClkNext();
    }
}

void SlotsMachineLayer::addBet() {
    if (m_nowSlot) {
        m_nowSlot->addBet();
    }
}

void SlotsMachineLayer::reduceBet() {
    if (m_nowSlot) {
        m_nowSlot->reduceBet();
    }
}

void SlotsMachineLayer::showSpin() {
    if (m_nowSlot) {
        m_nowSlot->showSpin();
    }
}

void SlotsMachineLayer::showAutoSpin() {
    if (m_nowSlot) {
        m_nowSlot->showAutoSpin();
    }
}

// Without a machine this and the next three return a default Vec2, which a caller cannot tell from
// a real position of that value.
engine::Vec2 SlotsMachineLayer::getSpinPos() const { return m_nowSlot ? m_nowSlot->getSpinPos() : engine::Vec2(); }

engine::Vec2 SlotsMachineLayer::getPrevPos() const { return m_nowSlot ? m_nowSlot->getPrevPos() : engine::Vec2(); }

engine::Vec2 SlotsMachineLayer::getNextPos() const { return m_nowSlot ? m_nowSlot->getNextPos() : engine::Vec2(); }

engine::Vec2 SlotsMachineLayer::getBetPos() const { return m_nowSlot ? m_nowSlot->getBetPos() : engine::Vec2(); }

std::string SlotsMachineLayer::getCurrentSlotsPaytable() const {
    // Id 0 is not in the catalogue, so having no machine ends in the same log line and empty path
    // as an unknown id.
    const int id = m_nowSlot ? m_nowSlot->m_machineId : 0;
    const auto machine = machines().find(id);
    if (machine == machines().end()) {
        engine::log("id = %d, no such slots yet", id);
        return "";
    }
    const std::string& key = machine->second.data().key;
    // Machine 119 has the key "royal", which gives "ui/royal/royal_paytable.png".
    return "ui/" + key + "/" + key + "_paytable.png";
}
