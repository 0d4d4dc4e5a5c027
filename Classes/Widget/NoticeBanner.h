// A short notice on a dark strip that shows for a few seconds and goes: "Next free coins in
// 01:02:03", a wrong key in the guide. A new notice replaces the one showing. Anchored at its
// centre; hidden while it has nothing to say.
#pragma once

#include <string>

#include "engine/graphics/ColorLayer.h"
#include "engine/graphics/Label.h"
#include "engine/scene/Node.h"

class NoticeBanner : public engine::Node {
public:
    static constexpr float kShownSeconds = 2.5f;

    static NoticeBanner* create(float fontSize);
    bool init(float fontSize);

    // Shows `text` for `seconds`, then hides.
    void showNotice(const std::string& text, float seconds = kShownSeconds);
    bool isShowing() const { return isVisible(); }
    std::string getText() const { return m_text->getString(); }

private:
    engine::ColorLayer* m_strip = nullptr;
    engine::Label* m_text = nullptr;
};
