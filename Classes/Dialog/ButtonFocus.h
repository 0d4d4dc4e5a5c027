// Which of a dialog's buttons the remote's centre key presses: a lit frame around that button,
// moved along the row by left and right, and to the button the mouse comes over or presses, so
// the remote and the mouse never mark two different buttons. With a single button the frame
// still marks it, so the player sees what centre does.
#pragma once

#include <vector>

#include "engine/graphics/NinePatchSprite.h"
#include "engine/scene/Node.h"

class GGButton;

class ButtonFocus {
public:
    // The frame joins the buttons' parent (they share one), over them: its middle is clear; `focused` indexes `buttons`.
    // The owner keeps this object where it is while the buttons live (their handlers point here).
    void attach(std::vector<GGButton*> buttons, int focused);
    // Left and right move the focus and answer true; other keys answer false.
    bool moveFocus(int keyCode);
    // Presses the focused button as a touch would: its flash, then its actions. False when there
    // is no button to press.
    bool pressFocused() const;

    GGButton* getFocusedButton() const;
    const std::vector<GGButton*>& getButtons() const { return m_buttons; }
    int getFocusedIndex() const { return m_focused; }
    void setFocusedIndex(int index);
    engine::Node* getFrame() const { return m_frame; }

private:
    void placeFrame();

    std::vector<GGButton*> m_buttons;  // children of the dialog's content
    engine::NinePatchSprite* m_frame = nullptr;
    int m_focused = 0;
};
