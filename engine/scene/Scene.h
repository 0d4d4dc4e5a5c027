// The root of a tree the director runs: as large as the design area, placed by its lower-left
// corner. The director hands it its context before it enters; its nodes take it from there.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    // Runs the scene in `context` from its next entrance on, sized to the context's design area.
    void attachContext(EngineContext& context);
};

}  // namespace engine
