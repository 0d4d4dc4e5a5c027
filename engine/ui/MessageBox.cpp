/*
 * Keeps boxes in a first-in, first-out queue on one shared instance: show() appends while the
 * overlay is on, dismiss() drops the front one, and switching the overlay off discards all.
 */
#include "engine/ui/MessageBox.h"

#include "engine/base/Log.h"

namespace engine {

MessageBox& MessageBox::shared() {
    static MessageBox box;
    return box;
}

void MessageBox::show(const std::string& text, const std::string& title) {
    log("MessageBox: %s: %s", title.c_str(), text.c_str());
    if (m_overlayEnabled) {
        m_waiting.push_back({title, text});
    }
}

void MessageBox::setOverlayEnabled(bool enabled) {
    m_overlayEnabled = enabled;
    if (!enabled) {
        m_waiting.clear();
    }
}

void MessageBox::dismiss() {
    if (!m_waiting.empty()) {
        m_waiting.pop_front();
    }
}

}  // namespace engine
