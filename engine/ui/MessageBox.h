// The message box: a title and a text for the player. It is always logged (the headless mode's
// only trace of it); while a window is open, it shows the oldest waiting box as an overlay
// until the player dismisses it.
#pragma once

#include <deque>
#include <optional>
#include <string>

namespace engine {

struct MessageBoxContent {
    std::string title;
    std::string text;
};

class MessageBox {
public:
    static MessageBox& shared();

    void show(const std::string& text, const std::string& title);
    // The window switches the overlay on while it is open; without it boxes are only logged.
    void setOverlayEnabled(bool enabled);
    bool isOverlayEnabled() const { return m_overlayEnabled; }
    // The box on screen now, if any.
    const MessageBoxContent* current() const { return m_waiting.empty() ? nullptr : &m_waiting.front(); }
    void dismiss();

private:
    std::deque<MessageBoxContent> m_waiting;
    bool m_overlayEnabled = false;
};

}  // namespace engine
