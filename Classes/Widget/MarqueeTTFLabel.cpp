/*
 * Moves the scroll view's container to the left each frame while the five copies stay at fixed
 * slots inside it. Once the band has passed another whole item, the copy whose turn it is jumps to
 * a slot further right, so slot numbers grow while copy numbers repeat modulo five. The band
 * stands still until setString() starts it.
 */
#include "Widget/MarqueeTTFLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

MarqueeTTFLabel* MarqueeTTFLabel::create(const engine::Size& size, float gap, float fontSize, const std::string& font) {
    return engine::createAutoreleased<MarqueeTTFLabel>(size, gap, fontSize, font);
}

bool MarqueeTTFLabel::init(const engine::Size& size, float gap, float fontSize, const std::string& font) {
    if (!ScrollView::init(size, nullptr)) {
        return false;
    }
    // The offset belongs to update(); a drag by the player would compete with it.
    setTouchEnabled(false);
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    m_gap = gap;
    for (LightLabelTTF*& label : m_labels) {
        label = LightLabelTTF::create("", font, fontSize);
        if (!label) {
            return false;
        }
        addChild(label);
    }
    m_itemWidth = m_labels[0]->getContentSize().width + m_gap;
    m_itemHeight = m_labels[0]->getContentSize().height;
    for (int i = 0; i < kCopies; ++i) {
        placeCopy(i, i);
    }
    return true;
}

// With an item width of 100, slot 0 is centred at x 50 and slot 5 at x 550, in container
// coordinates.
void MarqueeTTFLabel::placeCopy(int copy, int slot) {
    m_labels[static_cast<std::size_t>(copy)]->setPosition(m_itemWidth / 2 + m_itemWidth * static_cast<float>(slot),
                                                          m_itemHeight / 2);
}

void MarqueeTTFLabel::setString(const std::string& text) {
    for (LightLabelTTF* label : m_labels) {
        label->setString(text);
    }
    m_itemWidth = m_labels[0]->getContentSize().width + m_gap;
    m_itemHeight = m_labels[0]->getContentSize().height;
    // The copies are laid out around the band's current place, as the frames would have left
    // them: a new text while the band runs shows at once instead of far off to the left.
    const int passed = m_itemWidth > 0 ? static_cast<int>(-m_offset / m_itemWidth) : 0;
    // With 0 items passed the slots are 0 to 4; with 2 passed they are 1 to 5, and copy 0 takes
    // slot 5.
    const int first = std::max(0, passed - 1);
    for (int slot = first; slot < first + kCopies; ++slot) {
        placeCopy(slot % kCopies, slot);
    }
    // What the next frame computes, so it has nothing to move.
    m_lastIndex = passed + 3;
    m_isRunning = true;
}

void MarqueeTTFLabel::setColor(const engine::Color3B& color) {
    ScrollView::setColor(color);
    for (LightLabelTTF* label : m_labels) {
        label->setColor(color);
    }
}

void MarqueeTTFLabel::onEnter() {
    ScrollView::onEnter();
    scheduleUpdate();
}

void MarqueeTTFLabel::update(float) {
    if (!m_isRunning || m_itemWidth <= 0) {
        return;
    }
    setContentOffset({m_offset, 0.0f});
    const float before = m_offset;
    m_offset -= m_textSpeed;
    // At item width 100 and offset -200 this gives 5, so copy 0 moves from slot 0, already out on
    // the left, to slot 5.
    const int k = static_cast<int>(-before / m_itemWidth) + 3;
    if (k != m_lastIndex) {
        m_lastIndex = k;
        placeCopy(std::abs(k) % kCopies, k);
    }
}
