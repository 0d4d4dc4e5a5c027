#include "Scene/GameScene/SlotsLayer/SlotsColumn.h"

#include <climits>
#include <cstdlib>
#include <numeric>

#include "Data/CustomUtil.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

SlotsColumn* SlotsColumn::create(const engine::Size& size, int rows, const std::map<int, WheelImageData>& images,
                                 const std::vector<int>& strip, const char* backgroundFrame, int blankSymbol) {
    return engine::createAutoreleased<SlotsColumn>(size, rows, images, strip, backgroundFrame, blankSymbol);
}

bool SlotsColumn::init(const engine::Size& size, int rows, const std::map<int, WheelImageData>& images,
                       const std::vector<int>& strip, const char* backgroundFrame, int) {
    // Without pictures randomSymbol would take a remainder by zero, so an empty map is refused.
    if (rows < 1 || images.empty() || !ScrollView::init(size, nullptr)) {
        return false;
    }
    setTouchEnabled(false);
    setAnchorPoint({0.5f, 0.5f});
    m_isSettled = true;
    m_isRollStoped = true;
    m_cellWidth = size.width;
    m_cellHeight = size.height / static_cast<float>(rows);
    m_rows = rows;
    m_images = images;
    m_strip = strip;
    for (const auto& entry : m_images) {
        m_symbolIds.push_back(entry.first);
    }
    // The two cells beyond the window let one be refilled above it while another leaves below.
    for (int i = 0; i < rows + 2; ++i) {
        const int symbol = m_strip.empty() ? randomSymbol() : m_strip[static_cast<std::size_t>(i) % m_strip.size()];
        const auto image = m_images.find(symbol);
        SlotsItem* cell =
            SlotsItem::create(image != m_images.end() ? image->second.image.c_str() : nullptr, backgroundFrame);
        if (!cell) {
            return false;
        }
        cell->setPosition(m_cellWidth / 2, static_cast<float>(i) * m_cellHeight);
        cell->setAnchorPoint({0.5f, 0.5f});
        addChild(cell, (image != m_images.end() ? image->second.level : 0) + 1);
        m_cells.push_back(cell);
    }
    return true;
}

void SlotsColumn::start() {
    if (m_isSettled && m_isRollStoped) {
        alignBand();
    }
    m_isRolling = true;
    m_isSettled = false;
    m_isRollStoped = false;
    setCellsBlurred(true);
}

void SlotsColumn::stop(const std::vector<int>& symbols, float delay) {
    // Cancels a stop still waiting, which would otherwise fire later and choose a second stop
    // position.
    stopAllActions();
    m_result = symbols;
    if (delay == 0.0f) {
        stopInMain();
        return;
    }
    runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([this] { stopInMain(); })));
}

void SlotsColumn::stopInMain() {
    m_isRolling = false;
    // Sharp again as the band slows, so the result comes in readable.
    setCellsBlurred(false);
    m_stopIndex = static_cast<int>(-m_offset / m_cellHeight) + m_rows + 2;
}

void SlotsColumn::setStopedCallBack(engine::CallFunc* callback) { m_stoppedCallBack = callback; }

void SlotsColumn::setRollStoped() { m_isRollStoped = true; }

void SlotsColumn::reset(const std::vector<int>& symbols) {
    showAllItem();
    const int count = static_cast<int>(symbols.size());
    for (int k = 0; k < count; ++k) {
        const int symbol = symbols[static_cast<std::size_t>(k)];
        // Rows come top first but positions count upwards: of three symbols, the first goes to
        // m_stopIndex + 2 and the last to m_stopIndex.
        SlotsItem* cell = cellOf(m_stopIndex + count - 1 - k);
        showSymbol(cell, symbol);
        const auto image = m_images.find(symbol);
        cell->setZOrder((image != m_images.end() ? image->second.level : 0) * 100 + 1);
    }
}

void SlotsColumn::setCellsBlurred(bool blurred) {
    for (SlotsItem* cell : m_cells) {
        cell->setBlurred(blurred);
    }
}

void SlotsColumn::hideAllItem() {
    for (SlotsItem* cell : m_cells) {
        cell->hide();
    }
}

void SlotsColumn::showAllItem() {
    for (SlotsItem* cell : m_cells) {
        cell->show();
    }
}

void SlotsColumn::onEnter() {
    ScrollView::onEnter();
    // After every other update of the frame, where the motion used to follow the whole frame.
    scheduleUpdateWithPriority(INT_MAX);
}

void SlotsColumn::update(float) {
    if (m_isRolling && -m_offset > kRebaseDistance) {
        rebase();
    }
    const int bottom = static_cast<int>(-m_offset / m_cellHeight);
    float step = kRollStep;
    if (m_isRolling) {
        setContentOffset({0, m_offset});
    } else if (m_stopIndex == bottom) {
        // A reel at rest comes here every frame as well; settle then only sets the same offset
        // again.
        settle();
        return;
    } else {
        setContentOffset({0, m_offset});
        // Slows down with the distance left: for 3 rows of 72 points the step falls from 30 at
        // five cells to 20.4 at one. It stays below a cell, so the equality test above cannot miss
        // the stop position.
        step = static_cast<float>(m_stopIndex - bottom) * m_cellHeight / 30.0f + m_cellHeight / 4.0f;
    }
    m_offset -= step;
    const int top = bottom + m_rows;
    // Several frames can pass within one cell; the incoming cell is filled only once per position.
    if (top != m_lastTopIndex) {
        m_lastTopIndex = top;
        updateElement(top);
    }
}

void SlotsColumn::alignBand() {
    // At rest the cells sit half a cell off the grid the rolling band fills in: half a cell
    // low before the first stop, half a cell high after one. Cells and window move together,
    // so the picture stays and no gap opens between the cells at rest and those coming in.
    const float shift = m_stopIndex == 0 ? m_cellHeight / 2 : -m_cellHeight / 2;
    for (SlotsItem* cell : m_cells) {
        cell->setPositionY(cell->getPositionY() + shift);
    }
    m_offset -= shift;
    setContentOffset({0, m_offset});
}

void SlotsColumn::rebase() {
    // Whole turns of both the strip and the cell rotation, so every position keeps its cell and symbol.
    const int cells = m_rows + 2;
    // With 3 rows and a strip of 40 a turn is lcm(5, 40) = 40 cells. At an offset of -150010 and
    // 72-point cells, 2083 cells have passed, so 52 turns or 2080 cells are taken off and the
    // offset becomes -250.
    const int turn = m_strip.empty() ? cells : std::lcm(cells, static_cast<int>(m_strip.size()));
    const int turns = static_cast<int>(-m_offset / m_cellHeight) / turn;
    const int shift = turns * turn;
    m_offset += static_cast<float>(shift) * m_cellHeight;
    m_lastTopIndex -= shift;
    // The previous stop position moves along and so stays behind the band; otherwise new cells
    // could be taken for its result rows.
    m_stopIndex -= shift;
    for (SlotsItem* cell : m_cells) {
        cell->setPositionY(cell->getPositionY() - static_cast<float>(shift) * m_cellHeight);
    }
}

void SlotsColumn::settle() {
    // Half a cell past the stop position, which shows the result half a cell low; the rise of the
    // cells below makes up for it.
    m_offset = -static_cast<float>(m_stopIndex) * m_cellHeight - m_cellHeight / 2;
    setContentOffset({0, m_offset});
    if (m_isSettled) {
        return;
    }
    m_isSettled = true;
    // The result goes in place first; the rise then starts from there.
    for (int k = 0; k < m_rows; ++k) {
        updateElement(m_stopIndex + k);
    }
    for (SlotsItem* cell : m_cells) {
        cell->runAction(engine::MoveBy::create(kSettleSeconds, {0, m_cellHeight / 2}));
    }
    if (!m_stoppedCallBack) {
        return;
    }
    // A copy held by the action, so replacing m_stoppedCallBack during the rise does not affect
    // this stop.
    engine::RefPtr<engine::CallFunc> callback = m_stoppedCallBack;
    runAction(
        engine::Sequence::create(engine::DelayTime::create(kSettleSeconds), engine::CallFunc::create([this, callback] {
                                     // Marked as stopped before the call-back runs, so a start()
                                     // from inside it finds the reel at rest and aligns the cells
                                     // first.
                                     setRollStoped();
                                     callback->execute();
                                 })));
}

void SlotsColumn::updateElement(int position) {
    const int p = std::abs(position);
    SlotsItem* cell = cellOf(p);
    cell->setPosition(m_cellWidth / 2, m_cellHeight / 2 + m_cellHeight * static_cast<float>(position));
    // k counts rows from the bottom and the result from the top: with 3 rows and a stop at 18,
    // position 18 shows m_result[2] and position 20 shows m_result[0]. A row the result does not
    // cover shows its band symbol.
    const int k = p - m_stopIndex;
    const int resultIndex = m_rows - 1 - k;
    if (m_stopIndex != 0 && k >= 0 && k < m_rows && resultIndex < static_cast<int>(m_result.size())) {
        const int symbol = m_result[static_cast<std::size_t>(resultIndex)];
        const auto image = m_images.find(symbol);
        cell->setZOrder((image != m_images.end() ? image->second.level : 0) * 100 + 1);
        showSymbol(cell, symbol);
        return;
    }
    // Band cells stay below the result cells, whose order is at least 1 for a level of zero or
    // more.
    cell->setZOrder(0);
    showSymbol(cell, bandSymbol(p));
}

int SlotsColumn::bandSymbol(int position) const {
    if (m_strip.empty()) {
        return randomSymbol();
    }
    return m_strip[static_cast<std::size_t>(position) % m_strip.size()];
}

int SlotsColumn::randomSymbol() const { return m_symbolIds[CustomUtil::randNum() % m_symbolIds.size()]; }

void SlotsColumn::showSymbol(SlotsItem* cell, int symbol) const {
    const auto image = m_images.find(symbol);
    if (image == m_images.end()) {
        engine::log("reel: no picture for symbol %d", symbol);
        return;
    }
    cell->setImage(image->second.image.c_str());
}

SlotsItem* SlotsColumn::cellOf(int position) const {
    return m_cells[static_cast<std::size_t>(std::abs(position) % (m_rows + 2))];
}
