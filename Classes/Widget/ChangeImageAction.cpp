/*
 * Keeps a picture name until the action is reached, then loads it into the target sprite, so the
 * picture is looked up at that moment and not when the sequence is built.
 */
#include "Widget/ChangeImageAction.h"

#include <utility>

#include "engine/graphics/Sprite.h"

ChangeImageAction* ChangeImageAction::create(std::string name, bool fromAtlas) {
    return engine::createAutoreleased<ChangeImageAction>(std::move(name), fromAtlas);
}

bool ChangeImageAction::init(std::string name, bool fromAtlas) {
    m_name = std::move(name);
    m_fromAtlas = fromAtlas;
    return true;
}

void ChangeImageAction::update(float) {
    auto* sprite = dynamic_cast<engine::Sprite*>(m_target);
    if (!sprite) {
        return;
    }
    if (m_fromAtlas) {
        sprite->initWithSpriteFrameName(m_name);
    } else {
        sprite->initWithFile(m_name);
    }
}
