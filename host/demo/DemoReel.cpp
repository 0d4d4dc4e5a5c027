/*
 * Fakes an endless strip with a finite band of cells that slides behind a fixed window. roll()
 * refills the band and starts a looping move, stopOn() waits on the reel itself while the band
 * keeps looping, and settle() swaps that loop for a short closing move and reports back. Cells are
 * reused throughout: a new picture is a change of sprite frame, looked up by name, so the
 * machine's sheet must be in the frame cache whenever symbols change.
 */
#include "DemoReel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Data/CustomUtil.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/graphics/ScissorBox.h"
#include "engine/graphics/SpriteFrameCache.h"

namespace host::demo {
namespace {

// The band scrolls this many cells per loop; the three after them repeat the first three, so
// jumping back to the start is invisible.
constexpr int kLoopCells = 12;
// 40 points a frame at 60 frames a second.
constexpr float kRollSpeed = 2400.0f;
// After the stop the reel runs on for this many cells, slowing down, and lands half a cell low.
constexpr int kRunOnCells = 5;
constexpr float kRunOnFastSeconds = 0.12f;
constexpr float kRunOnSlowSeconds = 0.18f;
constexpr float kSettleSeconds = 0.1f;
constexpr float kLightSeconds = 0.5f;
constexpr int kRollTag = 1;

engine::SpriteFrame* frameNamed(const std::string& name) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().spriteFrameByName(name);
    if (!frame) {
        engine::log("demo: reel has no frame %s", name.c_str());
    }
    return frame;
}

}  // namespace

DemoReel* DemoReel::create(const DemoMachine& machine, float width) {
    return engine::createAutoreleased<DemoReel>(machine, width);
}

bool DemoReel::init(const DemoMachine& machine, float width) {
    if (!Node::init()) {
        return false;
    }
    m_machine = machine;
    // Set before the cells are added, because addCell centres them on this width.
    setContentSize({width, kCellHeight * kRows});
    setAnchorPoint({0.5f, 0.5f});
    m_band = engine::Node::create();
    addChild(m_band);
    for (int i = 0; i < kLoopCells + kRunOnCells + kRows; ++i) {
        addCell();
    }
    for (Cell& cell : m_cells) {
        showSymbol(cell, nextStripSymbol());
    }
    return true;
}

void DemoReel::addCell() {
    Cell cell;
    // The count before the push is the new cell's index: cell 0 is centred at 36 points, cell 1 at
    // 108.
    const float centreY = kCellHeight * (static_cast<float>(m_cells.size()) + 0.5f);
    cell.background = engine::Sprite::createWithSpriteFrame(frameNamed(m_machine.symbolFrame(m_machine.blank)));
    if (!cell.background) {
        cell.background = engine::Sprite::create();
    }
    cell.background->setPosition(getContentSize().width / 2, centreY);
    m_band->addChild(cell.background);
    cell.symbol = engine::Sprite::create();
    cell.symbol->setPosition(getContentSize().width / 2, centreY);
    m_band->addChild(cell.symbol, 1);
    m_cells.push_back(cell);
}

void DemoReel::showSymbol(Cell& cell, int symbolId) {
    cell.symbolId = symbolId;
    // Ends a blink from light(), which would otherwise go on changing the picture over the new
    // symbol.
    cell.symbol->stopAllActions();
    const bool blank = symbolId == m_machine.blank;
    cell.symbol->setVisible(!blank);
    if (!blank) {
        cell.symbol->setSpriteFrame(frameNamed(m_machine.symbolFrame(symbolId)));
    }
}

int DemoReel::nextStripSymbol() {
    m_lastWasSymbol = !m_lastWasSymbol;
    if (!m_lastWasSymbol) {
        return m_machine.blank;
    }
    const std::vector<int> symbols = m_machine.symbols();
    // Needs a machine with at least one picture besides the blank; an empty list would make this
    // divide by zero.
    return symbols[CustomUtil::randNum() % symbols.size()];
}

void DemoReel::roll() {
    // A settle still moving the band and a stop still waiting on the reel are both dropped, and
    // their callbacks never run.
    m_band->stopAllActions();
    stopAllActions();
    m_rolling = true;
    // What shows now stays at the bottom, so the roll starts without a jump.
    m_lastWasSymbol = m_cells[kRows - 1].symbolId != m_machine.blank;
    for (std::size_t i = kRows; i < m_cells.size(); ++i) {
        // Cells 12 to 19 copy 0 to 7, so the window sees the same pictures at either end of the
        // loop. Twelve being even, an alternating strip stays alternating across the seam.
        showSymbol(m_cells[i], i < kLoopCells ? nextStripSymbol() : m_cells[i - kLoopCells].symbolId);
    }
    for (std::size_t i = 0; i < kRows; ++i) {
        showSymbol(m_cells[i], m_cells[i].symbolId);  // a lit symbol goes dark
    }
    m_band->setPosition(0, 0);
    // 12 cells of 72 points are 864 points, which at 2400 points a second take 0.36 seconds a
    // loop.
    const float loop = kLoopCells * kCellHeight;
    engine::Action* rolling = m_band->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveTo::create(loop / kRollSpeed, {0, -loop}),
        engine::CallFuncN::create([](engine::Node* band) { band->setPosition(0, 0); }))));
    rolling->setTag(kRollTag);
}

void DemoReel::stopOn(const std::vector<int>& column, float delay, std::function<void()> stopped) {
    // A wrong count leaves the reel rolling and `stopped` uncalled, so callers must check the
    // column first.
    if (column.size() != static_cast<std::size_t>(kRows)) {
        engine::log("demo: a reel needs %d symbols to stop on, got %zu", kRows, column.size());
        return;
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       engine::CallFunc::create([this, column, stopped = std::move(stopped)] {
                                           settle(column, stopped);
                                       })));
}

void DemoReel::settle(const std::vector<int>& column, std::function<void()> stopped) {
    m_band->stopActionByTag(kRollTag);
    // The result at the home cells, a few strip cells above it, and what showed at the top.
    for (int row = 0; row < kRows; ++row) {
        showSymbol(cellOfRow(row), column[static_cast<std::size_t>(row)]);
    }
    // Cell 3 follows the top row, so a blank on top is followed by a symbol there.
    m_lastWasSymbol = column.front() != m_machine.blank;
    for (int i = kRows; i < kRunOnCells + kRows; ++i) {
        showSymbol(m_cells[static_cast<std::size_t>(i)], nextStripSymbol());
    }
    const float halfCell = kCellHeight / 2;
    m_band->setPosition(0, -kRunOnCells * kCellHeight);
    m_band->runAction(engine::Sequence::create(
        engine::MoveTo::create(kRunOnFastSeconds, {0, -2 * kCellHeight}),
        engine::MoveTo::create(kRunOnSlowSeconds, {0, -halfCell}), engine::MoveTo::create(kSettleSeconds, {0, 0}),
        engine::DelayTime::create(kSettleSeconds), engine::CallFunc::create([this, stopped] {
            // Cleared first, so `stopped` already sees the reel at rest and may roll it again.
            m_rolling = false;
            if (stopped) {
                stopped();
            }
        })));
}

// Rows match cells only with the band at home, so call this after the stop. Row 0 is cell 2. The
// blink repeats until showSymbol() stops it.
void DemoReel::light(int row) {
    if (row < 0 || row >= kRows) {
        engine::log("demo: no row %d to light", row);
        return;
    }
    Cell& cell = cellOfRow(row);
    if (cell.symbolId == m_machine.blank) {
        return;
    }
    engine::SpriteFrame* lit = frameNamed(m_machine.litSymbolFrame(cell.symbolId));
    engine::SpriteFrame* plain = frameNamed(m_machine.symbolFrame(cell.symbolId));
    if (!lit || !plain) {
        return;
    }
    cell.symbol->runAction(engine::RepeatForever::create(engine::Animate::create({lit, plain}, kLightSeconds)));
}

void DemoReel::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) {
    if (!isVisible()) {
        return;
    }
    const engine::Size size = getContentSize();
    const engine::Vec2 lowerLeft = convertToWorldSpace({0, 0});
    const engine::Vec2 upperRight = convertToWorldSpace({size.width, size.height});
    // The corners are sorted because a negative scale on a parent would swap them, and the size
    // must stay positive.
    const engine::Rect window(std::min(lowerLeft.x, upperRight.x), std::min(lowerLeft.y, upperRight.y),
                              std::abs(upperRight.x - lowerLeft.x), std::abs(upperRight.y - lowerLeft.y));
    engine::pushScissorBoxInPoints(renderer, window);
    Node::visit(renderer, parentTransform);
    // Without the pop, nodes drawn after this reel would be cut to its window too.
    engine::popScissorBox(renderer);
}

}  // namespace host::demo
