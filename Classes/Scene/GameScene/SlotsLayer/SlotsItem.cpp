/*
 * Builds a reel cell from two sprites, itself as the background and a child for the symbol, so
 * that the symbol can be changed or hidden on its own.
 */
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
        m_symbol->initWithSpriteFrameName(symbolFrame);
    }
    // Read after the background is set, because that picture gives the cell the size on which the
    // symbol is centred.
    const engine::Size size = getContentSize();
    m_symbol->setPosition(size.width / 2, size.height / 2);
    addChild(m_symbol, 1);
    // Cells sit on whole points; nearest sampling keeps the symbol edges crisp.
    if (engine::Texture* texture = getTexture()) {
        texture->setFilter(engine::TextureFilter::Nearest);
    }
    return true;
}

void SlotsItem::setImage(const char* frame) { m_symbol->initWithSpriteFrameName(frame); }

// The background stays visible, so a strip laid over the reel still has the cells behind it.
void SlotsItem::hide() { m_symbol->setVisible(false); }

void SlotsItem::show() { m_symbol->setVisible(true); }
