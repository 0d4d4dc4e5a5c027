/*
 * Builds the common pieces of the dialogs out of sheet frames. Positions are in the 960 x 640
 * space of the content node, which becomes the parent of what the two message functions add, so
 * callers keep the returned pointers only to adjust the pieces.
 */
#include "Dialog/DialogParts.h"

#include "Widget/SheetFrames.h"
#include "engine/base/Log.h"

using namespace engine;

namespace dialog_parts {

// The button comes back without a parent: the caller must place it and add it to a node. Null when
// the button can't be created.
GGButton* createFrameButton(const std::string& frameName, float titleFontSize, std::function<void()> action) {
    GGButton* button = GGButton::create("", "Arial", titleFontSize, frameName, true);
    if (!button) {
        return nullptr;
    }
    button->addHandler(ControlEvent::TouchUpInside, [action = std::move(action)](ButtonControl*, ControlEvent) { action(); });
    return button;
}

Label* addMessagePanel(Node* content, const std::string& titleFrame, const std::string& text, TextHAlignment alignment) {
    sheet_frames::addFrame(content, "dlg_bg.png", {480, 320});
    sheet_frames::addFrame(content, titleFrame, {480, 506});
    sheet_frames::addFrame(content, "dlg_line.png", {480, 461});
    Label* label = Label::create(text, "Arial", 35, {520, 200}, alignment, TextVAlignment::Center);
    label->setPosition(480, 316);
    content->addChild(label);
    return label;
}

GGButton* addMessageButton(Node* content, const std::string& frameName, float x, std::function<void()> action) {
    GGButton* button = createFrameButton(frameName, 35, std::move(action));
    // Without a button nothing is added to the content, and the caller gets the null.
    if (!button) {
        return nullptr;
    }
    button->setScale(0.9f);
    button->setPosition(x, kButtonY);
    content->addChild(button);
    return button;
}

}  // namespace dialog_parts
