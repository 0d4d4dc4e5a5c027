// Clips its children to the shape of a stencil node: children show where the stencil's alpha
// exceeds the threshold, or, inverted, everywhere except there (a spotlight mask).
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    // Without a stencil the children draw unclipped.
    static ClippingNode* create(Node* stencil = nullptr);
    bool init() override;
    bool init(Node* stencil);

    void setStencil(Node* stencil);
    Node* getStencil() const { return m_stencil.get(); }
    void setInverted(bool inverted) { m_inverted = inverted; }
    bool isInverted() const { return m_inverted; }
    // 1 (the default) counts every covered stencil pixel; lower values only the more opaque.
    void setAlphaThreshold(float threshold) { m_alphaThreshold = threshold; }
    float getAlphaThreshold() const { return m_alphaThreshold; }

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

private:
    RefPtr<Node> m_stencil;
    bool m_inverted = false;
    float m_alphaThreshold = 1.0f;
};

}  // namespace engine
