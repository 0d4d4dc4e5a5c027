#include "Scene/GameScene/SlotsLayer/SlotsItem.h"

#include "engine/graphics/SpriteFrameCache.h"

SlotsItem* SlotsItem::create(const char* symbolFrame, const char* backgroundFrame) {
    return engine::createAutoreleased<SlotsItem>(symbolFrame, backgroundFrame);
}

bool SlotsItem::init(const char* symbolFrame, const char* backgroundFrame) {
    if (!Sprite::init()) {
        return false;
    }
    if (backgroundFrame && !initWithSpriteFrameName(backgroundFrame)) {
        return false;
    }
    m_symbol = engine::Sprite::create();
    if (symbolFrame) {
        setImage(symbolFrame);
    }
    const engine::Size size = getContentSize();
    m_symbol->setPosition(size.width / 2, size.height / 2);
    addChild(m_symbol, 1);
    // Cells sit on whole points; nearest sampling keeps the symbol edges crisp.
    if (engine::Texture* texture = getTexture()) {
        texture->setFilter(engine::TextureFilter::Nearest);
    }
    return true;
}

std::string SlotsItem::blurredFrameName(const std::string& frame) {
    const std::string extension = ".png";
    if (frame.size() < extension.size() || frame.compare(frame.size() - extension.size(), extension.size(), extension) != 0) {
        return frame + "_blur";
    }
    return frame.substr(0, frame.size() - extension.size()) + "_blur" + extension;
}

void SlotsItem::setImage(const char* frame) {
    const engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    if (!frames.spriteFrameByName(frame)) {
        // The sprite says which frame it lacks.
        m_symbol->initWithSpriteFrameName(frame);
        return;
    }
    m_frame = frame;
    const std::string blurred = blurredFrameName(m_frame);
    m_blurredFrame = frames.spriteFrameByName(blurred) ? blurred : std::string();
    showFrame();
}

void SlotsItem::setBlurred(bool blurred) {
    if (blurred == m_blurred) {
        return;
    }
    m_blurred = blurred;
    if (!m_frame.empty()) {
        showFrame();
    }
}

void SlotsItem::showFrame() {
    m_symbol->initWithSpriteFrameName(m_blurred && !m_blurredFrame.empty() ? m_blurredFrame : m_frame);
}

// The background stays visible, so a strip laid over the reel still has the cells behind it.
void SlotsItem::hide() { m_symbol->setVisible(false); }

void SlotsItem::show() { m_symbol->setVisible(true); }
