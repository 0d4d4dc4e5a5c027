// Remote-control keys as Android key codes, delivered to every keypad-enabled layer of the
// running scene (the caller names it). A key goes to the layers registered when it arrives: a
// dialog opened by a key does not receive that same key. The shell queues keys; the director
// delivers them at the start of a frame.
#pragma once

#include <vector>

namespace engine {

class Layer;
class Scene;

namespace keys {
inline constexpr int kBack = 4;
inline constexpr int kUp = 19;
inline constexpr int kDown = 20;
inline constexpr int kLeft = 21;
inline constexpr int kRight = 22;
inline constexpr int kCenter = 23;
inline constexpr int kMenu = 82;
inline constexpr int kPlayPause = 85;
}  // namespace keys

class KeypadDispatcher {
public:
    // Layers register themselves while they are in a running scene (see Layer).
    void addLayer(Layer* layer);
    void removeLayer(Layer* layer);

    void queueKey(int keyCode);
    // What the next dispatchQueuedKeys() delivers, in order.
    const std::vector<int>& queuedKeys() const { return m_queue; }
    void dispatchQueuedKeys(const Scene* runningScene);
    void dispatchKey(const Scene* runningScene, int keyCode);

    void clear();

private:
    std::vector<Layer*> m_layers;  // in order of registration
    std::vector<int> m_queue;
};

}  // namespace engine
