#include "engine/scene/EngineContext.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

EngineContext::EngineContext() : m_actionManager(ActionManager::create()) {
    scheduleActionManager();
    updateDesignToFrame();
}

void EngineContext::scheduleActionManager() {
    ActionManager* manager = m_actionManager.get();
    m_scheduler.scheduleUpdate(manager, Scheduler::kSystemPriority, [manager](float dt) { manager->update(dt); });
}

void EngineContext::setFrameSize(const Size& pixels) {
    m_frameSize = pixels;
    updateDesignToFrame();
}

void EngineContext::setDesignSize(const Size& points) {
    if (points.width <= 0.0f || points.height <= 0.0f) {
        ENGINE_ASSERT(false, "EngineContext::setDesignSize() - empty design size");
        return;
    }
    m_designSize = points;
    updateDesignToFrame();
}

void EngineContext::updateDesignToFrame() {
    const float scale = std::min(m_frameSize.width / m_designSize.width, m_frameSize.height / m_designSize.height);
    const float offsetX = (m_frameSize.width - m_designSize.width * scale) / 2.0f;
    const float offsetY = (m_frameSize.height - m_designSize.height * scale) / 2.0f;
    m_designToFrame = {scale, 0.0f, 0.0f, scale, offsetX, offsetY};
}

void EngineContext::clear() {
    m_scheduler.unscheduleAll();
    m_actionManager->removeAllActions();
    scheduleActionManager();
    m_keypad.clear();
    m_touch.clear();
    m_hover.clear();
    m_frameSize = kDefaultSize;
    m_designSize = kDefaultSize;
    updateDesignToFrame();
}

}  // namespace engine
