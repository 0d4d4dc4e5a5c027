#include "Scene/GameScene/GameScene.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Scene.h"

engine::Scene* GameScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (GameScene* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

GameScene* GameScene::create() { return engine::createAutoreleased<GameScene>(); }

bool GameScene::init() {
    if (!Layer::init()) {
        return false;
    }
    const engine::Size win = engine::Director::shared().getWinSize();
    if (engine::Sprite* background = engine::Sprite::create("ui/bg.jpg")) {
        background->setPosition(win.width / 2, win.height / 2);
        addChild(background);
    }
    setKeypadEnabled(true);
    return true;
}
