/*
 * Moves the container's offset rather than the label, so the text slides through the view's clip.
 * setContent refills the label and arms the scroll, update advances it once a frame, and the
 * delegate hears of each pass that has left the view.
 */
#include "Scene/GameScene/PromptBoxMarquee.h"

#include "Widget/ColorTTFLabel.h"

PromptBoxMarquee* PromptBoxMarquee::create(PromptBoxMarqueeDelegate* delegate, const engine::Size& size,
                                           const std::string& font, int fontSize, bool loop) {
    return engine::createAutoreleased<PromptBoxMarquee>(delegate, size, font, fontSize, loop);
}

bool PromptBoxMarquee::init(PromptBoxMarqueeDelegate* delegate, const engine::Size& size, const std::string& font,
                            int fontSize, bool loop) {
    if (!ScrollView::init(size, nullptr)) {
        return false;
    }
    m_delegate = delegate;
    m_loop = loop;
    m_fontName = font;
    m_fontSize = fontSize;
    setTouchEnabled(false);
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    m_line = ColorTTFLabel::create(font, static_cast<float>(fontSize));
    if (!m_line) {
        return false;
    }
    // Anchored at its left end, so the offset is where the text begins.
    m_line->setAnchorPoint({0.0f, 0.5f});
    addChild(m_line);
    return true;
}

void PromptBoxMarquee::onEnter() {
    ScrollView::onEnter();
    scheduleUpdate();
}

void PromptBoxMarquee::setContent(engine::Array* segments) {
    m_line->resetString();
    m_line->setString(segments);
    m_line->setPosition(0, getViewSize().height / 2);
    m_scrolling = true;
    m_offset = static_cast<int>(getViewSize().width);
}

void PromptBoxMarquee::update(float) {
    if (!m_scrolling) {
        return;
    }
    setContentOffset({static_cast<float>(m_offset), 0.0f});
    m_offset = static_cast<int>(static_cast<float>(m_offset) - m_textSpeed);
    // For a 200 wide text in a 350 wide view at speed 2, the offset runs 350, 348 and so on, and
    // the pass ends at -206, the first value below -205.
    if (static_cast<float>(m_offset) < -(m_line->getTextWidth() + 5.0f)) {
        if (m_loop) {
            m_offset = static_cast<int>(getViewSize().width);
        } else {
            // Cleared before the delegate is called, so new content set from there keeps
            // scrolling.
            m_scrolling = false;
        }
        if (m_delegate) {
            m_delegate->showFinished();
        }
    }
}
