#include "engine/scene/Scene.h"

#include "engine/scene/EngineContext.h"

namespace engine {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Scene::attachContext(EngineContext& context) {
    adoptContext(&context);
    setContentSize(context.designSize());
}

}  // namespace engine
