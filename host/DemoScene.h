// What the host runs until the game's own scenes take over: a row of cards to pick with the
// remote (left/right), raise and lower (up/down) and flip (centre); play/pause fades to a fresh
// copy of the scene; back ends the run. It logs everything it does, so a headless run shows the
// engine at work.
#pragma once

#include <vector>

#include "engine/director/Application.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace host {

class DemoScene : public engine::Layer {
public:
    static engine::Scene* scene();
    static DemoScene* create();

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void keypadPress(int keyCode) override;

private:
    void selectCard(int index);
    void flipCard(int index);

    std::vector<engine::Node*> m_cards;  // children of this layer
    engine::Node* m_cursor = nullptr;
    int m_selected = 0;
};

// Runs the demo scene in the design area the game uses.
class DemoApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace host
