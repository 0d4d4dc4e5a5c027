/*
 * Moves a column of symbol sprites by exactly one cell inside a clipped window. prepareSlide fills
 * the column and, at once or after a delay, sets the starting offset; update then shifts the
 * offset each frame until finishSlide pins it to the end and runs the call-back. m_isSliding gates
 * the motion, so a wheel at rest costs one test per frame.
 */
#include "Scene/GameScene/SlotsLayer/SlideAnimWheel.h"

#include <climits>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/graphics/Sprite.h"

namespace {

constexpr int kDown = 1;
constexpr int kUp = 0;

}  // namespace

SlideAnimWheel* SlideAnimWheel::create(const engine::Size& size, int rows,
                                       const std::map<int, WheelImageData>& images) {
    return engine::createAutoreleased<SlideAnimWheel>(size, rows, images);
}

bool SlideAnimWheel::init(const engine::Size& size, int rows, const std::map<int, WheelImageData>& images) {
    // The height is divided by the row count, so a count below one is refused.
    if (rows < 1 || !ScrollView::init(size, nullptr)) {
        return false;
    }
    setTouchEnabled(false);
    setAnchorPoint({0.5f, 0.5f});
    m_width = size.width;
    m_cellHeight = size.height / static_cast<float>(rows);
    m_rows = rows;
    m_images = images;
    m_isSliding = false;
    return true;
}

void SlideAnimWheel::setSlideCallBack(engine::CallFunc* callback) { m_slideCallBack = callback; }

void SlideAnimWheel::slideDown(const std::vector<int>& symbols, float delay, float speed) {
    prepareSlide(kDown, symbols, delay, speed);
}

void SlideAnimWheel::slideUp(const std::vector<int>& symbols, float delay, float speed) {
    prepareSlide(kUp, symbols, delay, speed);
}

void SlideAnimWheel::prepareSlide(int direction, const std::vector<int>& symbols, float delay, float speed) {
    m_direction = direction;
    m_speed = speed;
    removeAllChildren();
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const auto image = m_images.find(symbols[i]);
        engine::Sprite* sprite =
            image != m_images.end() ? engine::Sprite::createWithSpriteFrameName(image->second.image) : nullptr;
        if (!sprite) {
            engine::log("slide: no picture for symbol %d", symbols[i]);
            // The place of a missing picture stays empty; the other sprites keep theirs, as
            // positions follow the index.
            continue;
        }
        sprite->setAnchorPoint({0.5f, 0.5f});
        sprite->setPosition(m_width * 0.5f, m_cellHeight * (static_cast<float>(i) + 0.5f));
        addChild(sprite);
    }
    setVisible(true);
    const auto start = [this] { m_direction == kDown ? startSlideDown() : startSlideUp(); };
    // A delay of practically zero starts the slide within this call instead of through an action.
    if (delay < 0.00001f) {
        start();
        return;
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(start)));
}

// In a three-row window entries 0 to 2 are in view at first, and entry 3 waits above.
void SlideAnimWheel::startSlideDown() {
    m_isSliding = true;
    m_offset = 0.0f;
    setContentOffset({0, m_offset});
}

// Begins one cell lower, with entries 1 to 3 in view, so that entry 0 can come in from below.
void SlideAnimWheel::startSlideUp() {
    m_isSliding = true;
    m_offset = -m_cellHeight;
    setContentOffset({0, m_offset});
}

void SlideAnimWheel::onExit() {
    ScrollView::onExit();
    // A wheel that enters again reports no slide until a new call-back is set.
    m_slideCallBack.reset();
}

void SlideAnimWheel::onEnter() {
    ScrollView::onEnter();
    // After every other update of the frame, where the motion used to follow the whole frame.
    scheduleUpdateWithPriority(INT_MAX);
}

void SlideAnimWheel::update(float) {
    if (!m_isSliding) {
        return;
    }
    if (m_direction == kDown) {
        m_offset -= m_speed;
        // With 72-point cells and speed 3 the 24th frame reaches -72; a larger step is cut to
        // exactly one cell.
        if (m_offset <= -m_cellHeight) {
            finishSlide(-m_cellHeight);
            return;
        }
    } else {
        const float next = m_offset + m_speed;
        if (next >= 0.0f) {
            finishSlide(0.0f);
            return;
        }
        m_offset = next;
    }
    setContentOffset({0, m_offset});
}

void SlideAnimWheel::finishSlide(float offset) {
    m_offset = offset;
    // Cleared before the call-back runs, so a slide started from inside it keeps going.
    m_isSliding = false;
    setContentOffset({0, m_offset});
    // The call-back may hide or refill this wheel.
    if (const engine::RefPtr<engine::CallFunc> callback = m_slideCallBack) {
        callback->execute();
    }
}
