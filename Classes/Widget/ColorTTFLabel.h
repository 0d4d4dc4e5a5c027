// One line of text made of differently coloured pieces, laid side by side from the left.
#pragma once

#include <string>

#include "engine/base/Array.h"
#include "engine/math/Geometry.h"
#include "engine/scene/Node.h"

class ColorTTFLabel : public engine::Node {
public:
    using Node::init;
    static ColorTTFLabel* create(const std::string& font, float size);
    bool init(const std::string& font, float size);

    // Each element a dictionary: "content" (a string object) and "color" (a GGColor3B, white
    // when absent). Pieces add to those already shown.
    void setString(engine::Array* pieces);
    void appendString(const engine::Color3B& color, const std::string& text);
    void resetString();

    float getTextWidth() const { return m_width; }

private:
    std::string m_font;
    float m_fontSize = 0.0f;
    float m_width = 0.0f;
};
