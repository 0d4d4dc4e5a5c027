// One colour value boxed in an engine object, so that a colour can travel in the engine's
// dictionaries and arrays (the "color" entry of a coloured text run).
#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

template <class ColorValue>
class GGColorBox : public engine::Ref {
public:
    static GGColorBox* create(const ColorValue& color) { return engine::createAutoreleased<GGColorBox>(color); }
    bool init(const ColorValue& color) {
        m_color = color;
        return true;
    }
    const ColorValue& getColor() const { return m_color; }

private:
    ColorValue m_color{};
};

using GGColor3B = GGColorBox<engine::Color3B>;
using GGColor4B = GGColorBox<engine::Color4B>;
using GGColor4F = GGColorBox<engine::Color4F>;
