// A plain node that cuts the drawing of its children to one rectangle of its own coordinates
// (the machine screen's sliding bet list). Without a region it shows nothing.
#pragma once

#include "engine/math/Geometry.h"
#include "engine/scene/Node.h"

class CCClippingRegionNode : public engine::Node {
public:
    static CCClippingRegionNode* create();
    static CCClippingRegionNode* create(const engine::Rect& region);

    // Also makes the region's size the node's content size.
    void setClippingRegion(const engine::Rect& region);
    const engine::Rect& getClippingRegion() const { return m_clippingRegion; }

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;

private:
    engine::Rect m_clippingRegion;
    bool m_clippingEnabled = true;
};
