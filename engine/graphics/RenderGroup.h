// A node whose subtree fades as one picture: its opacity applies to the drawn group, so a dialog's
// panel, buttons and labels fade together without showing through each other. Children draw at
// their own opacity inside the group; the group's opacity does not cascade into them.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class RenderGroup : public Node {
public:
    static RenderGroup* create();

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
};

}  // namespace engine
