// Pieces the dialogs share: picture buttons, and the panel of the
// message-style dialogs (background, title, divider, text, buttons along the bottom).
#pragma once

#include <functional>
#include <string>

#include "engine/graphics/Label.h"
#include "engine/graphics/Sprite.h"
#include "Widget/GGButton.h"

namespace dialog_parts {

// Button rows of the message-style dialogs.
inline constexpr float kButtonY = 155.0f;
inline constexpr float kSingleButtonX = 480.0f;
inline constexpr float kLeftButtonX = 330.0f;
inline constexpr float kRightButtonX = 630.0f;

// A button of a sheet frame with an empty "Arial" title; `action` runs on a touch that ends
// inside it.
GGButton* createFrameButton(const std::string& frameName, float titleFontSize, std::function<void()> action);

// Background, title frame, divider and the text of a message-style dialog; returns the text.
engine::Label* addMessagePanel(engine::Node* content, const std::string& titleFrame, const std::string& text,
                               engine::TextHAlignment alignment);

// One of the bottom buttons of a message-style dialog: at (x, kButtonY), scaled 0.9.
GGButton* addMessageButton(engine::Node* content, const std::string& frameName, float x, std::function<void()> action);

}  // namespace dialog_parts
