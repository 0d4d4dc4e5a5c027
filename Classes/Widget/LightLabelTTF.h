// A text drawn twice: the plain label and, on top, the same text added to what lies beneath it
// (additive blending), which makes it glow.
#pragma once

#include <string>

#include "engine/graphics/Label.h"
#include "engine/graphics/TextLayout.h"
#include "engine/scene/Node.h"

class LightLabelTTF : public engine::Node {
public:
    using Node::init;
    static LightLabelTTF* create(const std::string& text, const std::string& font, float size);
    bool init(const std::string& text, const std::string& font, float size);

    void setString(const std::string& text);
    const std::string& getString() const { return m_string; }
    void setHorizontalAlignment(engine::TextHAlignment alignment);
    void setOpacity(uint8_t opacity) override;
    void setColor(const engine::Color3B& color) override;

    engine::Label* getLabel() const { return m_label; }
    engine::Label* getLightLabel() const { return m_lightLabel; }

private:
    // Content size from the plain label, both labels centred in it, the glow additive.
    void relayout();

    engine::Label* m_label = nullptr;       // child
    engine::Label* m_lightLabel = nullptr;  // child
    std::string m_string;
};
