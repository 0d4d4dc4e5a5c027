#include "engine/scene/KeypadDispatcher.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {

void KeypadDispatcher::addLayer(Layer* layer) {
    if (std::find(m_layers.begin(), m_layers.end(), layer) == m_layers.end()) {
        m_layers.push_back(layer);
    }
}

void KeypadDispatcher::removeLayer(Layer* layer) { std::erase(m_layers, layer); }

void KeypadDispatcher::queueKey(int keyCode) { m_queue.push_back(keyCode); }

void KeypadDispatcher::dispatchQueuedKeys(const Scene* runningScene) {
    std::vector<int> keys;
    keys.swap(m_queue);
    for (const int key : keys) {
        dispatchKey(runningScene, key);
    }
}

void KeypadDispatcher::dispatchKey(const Scene* runningScene, int keyCode) {
    // During a cross-fade the outgoing scene's layers are still registered; keys belong to the
    // scene that is coming.
    if (!runningScene) {
        return;
    }
    std::vector<RefPtr<Layer>> snapshot;
    for (Layer* layer : m_layers) {
        if (layer->getScene() == runningScene) {
            snapshot.emplace_back(layer);
        }
    }
    for (const RefPtr<Layer>& layer : snapshot) {
        // A layer that left the scene during this delivery hears nothing more.
        if (std::find(m_layers.begin(), m_layers.end(), layer.get()) != m_layers.end()) {
            layer->keypadPress(keyCode);
        }
    }
}

void KeypadDispatcher::clear() {
    m_layers.clear();
    m_queue.clear();
}

}  // namespace engine
