// The one screen of play.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class GameScene : public engine::Layer {
public:
    static engine::Scene* scene();
    static GameScene* create();
    bool init() override;
};
