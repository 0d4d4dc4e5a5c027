#include "Widget/CCClippingRegionNode.h"

#include "engine/graphics/ScissorBox.h"
#include "engine/render/Renderer.h"

CCClippingRegionNode* CCClippingRegionNode::create() { return engine::createAutoreleased<CCClippingRegionNode>(); }

CCClippingRegionNode* CCClippingRegionNode::create(const engine::Rect& region) {
    CCClippingRegionNode* node = create();
    if (node) {
        node->setClippingRegion(region);
    }
    return node;
}

void CCClippingRegionNode::setClippingRegion(const engine::Rect& region) {
    m_clippingRegion = region;
    setContentSize(region.size);
}

void CCClippingRegionNode::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) {
    if (!isVisible()) {
        return;
    }
    if (!m_clippingEnabled) {
        Node::visit(renderer, parentTransform);
        return;
    }
    // The box follows the node's own transform, so it lands where the children are drawn; it
    // nests inside any box an ancestor set.
    const engine::AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    engine::pushScissorBox(renderer, m_clippingRegion, transform);
    Node::visit(renderer, parentTransform);
    engine::popScissorBox(renderer);
}
