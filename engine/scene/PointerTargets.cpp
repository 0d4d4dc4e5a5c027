#include "engine/scene/PointerTargets.h"

#include <algorithm>

#include "engine/scene/Layer.h"

namespace engine {
namespace {

// Walks the tree in the order visit draws it.
void collectInDrawOrder(Node* node, const Vec2& worldPoint, std::vector<RefPtr<Layer>>& drawOrder) {
    if (!node->isVisible() || node->clipsAwayTouch(worldPoint)) {
        return;
    }
    node->sortAllChildren();
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) {
        collectInDrawOrder(children[i], worldPoint, drawOrder);
    }
    if (auto* layer = dynamic_cast<Layer*>(node); layer && layer->isTouchEnabled()) {
        drawOrder.emplace_back(layer);
    }
    for (; i < children.size(); ++i) {
        collectInDrawOrder(children[i], worldPoint, drawOrder);
    }
}

}  // namespace

std::vector<RefPtr<Layer>> pointerTargetsTopFirst(Node* root, const Vec2& worldPoint) {
    std::vector<RefPtr<Layer>> targets;
    if (root) {
        collectInDrawOrder(root, worldPoint, targets);
    }
    std::reverse(targets.begin(), targets.end());
    return targets;
}

}  // namespace engine
