/*
 * Draws a node's subtree through a mask made by a second node, the stencil. The stencil is held
 * outside the child list, so this class passes on enter, exit and visit to it by hand.
 */
#include "engine/graphics/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create(Node* stencil) { return createAutoreleased<ClippingNode>(stencil); }

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    // The stencil is no child, but lives in the scene with this node (its actions run).
    if (m_stencil && isRunning()) {
        // The old stencil must exit before the assignment below, which may drop the last reference
        // to it.
        m_stencil->onExit();
    }
    m_stencil = stencil;
    if (m_stencil && isRunning()) {
        m_stencil->onEnter();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (m_stencil) {
        m_stencil->onEnter();
    }
}

void ClippingNode::onExit() {
    if (m_stencil) {
        m_stencil->onExit();
    }
    Node::onExit();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) {
        return;
    }
    if (!m_stencil) {
        Node::visit(renderer, parentTransform);
        return;
    }
    // The order matters to the renderer: content first, then the mask, then endStencil combines
    // them. The early returns above come before this call, so each begin meets its end.
    renderer.beginStencilContent();
    Node::visit(renderer, parentTransform);
    renderer.beginStencilMask();
    // Node::visit applies this node's own transform for the children; the stencil needs it
    // concatenated here to line up with them.
    m_stencil->visit(renderer, parentTransform.concat(getNodeToParentTransform()));
    renderer.endStencil(m_alphaThreshold, m_inverted);
}

}  // namespace engine
