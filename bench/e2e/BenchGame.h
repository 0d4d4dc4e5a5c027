// What the whole-game benchmarks share: the game pointed at a lanterna-server's account service,
// its art, a player past the first-run guide and a frame of the given size, set up before the
// loading scene runs; and finding a node of the running game.
#pragma once

#include <string>

#include "engine/scene/Node.h"

// `folder` ends in "/"; the settings file and the player's data go there.
void prepareBenchPlayer(const std::string& folder, const std::string& accountUrl, int width, int height);

template <class Wanted>
Wanted* findNode(engine::Node* node) {
    if (auto* wanted = dynamic_cast<Wanted*>(node)) {
        return wanted;
    }
    for (engine::Node* child : node->getChildren()) {
        if (Wanted* found = findNode<Wanted>(child)) {
            return found;
        }
    }
    return nullptr;
}
