// The message box: a title and a text for the player. It is always logged (the headless mode's
// only trace of it); a window shows the oldest waiting one as an overlay until dismissed.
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
    // The box on screen now, if any.
    const MessageBoxContent* current() const { return m_waiting.empty() ? nullptr : &m_waiting.front(); }
    void dismiss();

private:
    std::deque<MessageBoxContent> m_waiting;
};

}  // namespace engine
