#include "engine/graphics/RenderGroup.h"

#include "engine/render/Renderer.h"

namespace engine {

RenderGroup* RenderGroup::create() { return createAutoreleased<RenderGroup>(); }

void RenderGroup::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    const uint8_t opacity = getDisplayedOpacity();
    if (opacity == 0 || !isVisible()) {
        return;
    }
    if (opacity == 255) {
        Node::visit(renderer, parentTransform);
        return;
    }
    renderer.beginGroup();
    Node::visit(renderer, parentTransform);
    renderer.endGroup(opacity);
}

}  // namespace engine
