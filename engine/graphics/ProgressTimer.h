// A progress bar: shows the part of a sprite that a percentage uncovers. The bar grows from
// the midpoint (0-1 in the sprite) along the axes whose change rate is 1; an axis with rate 0
// always shows in full. Progress actions drive the percentage.
#pragma once

#include "engine/actions/ActionTargets.h"
#include "engine/base/Ref.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Node.h"

namespace engine {

class ProgressTimer : public Node, public PercentageTarget {
public:
    enum class Type { Bar };

    static ProgressTimer* create(Sprite* sprite);
    using Node::init;
    bool init(Sprite* sprite);

    void setType(Type type) { m_type = type; }
    Type getType() const { return m_type; }
    void setMidpoint(const Vec2& midpoint) { m_midpoint = midpoint; }
    const Vec2& getMidpoint() const { return m_midpoint; }
    void setBarChangeRate(const Vec2& rate) { m_barChangeRate = rate; }
    const Vec2& getBarChangeRate() const { return m_barChangeRate; }
    Sprite* getSprite() const { return m_sprite.get(); }

    // Clamped to 0-100.
    void setPercentage(float percentage) override;
    float getPercentage() const override { return m_percentage; }

    // The shown part of the sprite, in fractions of its size (for drawing and tests).
    Rect visibleFraction() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    RefPtr<Sprite> m_sprite;
    Type m_type = Type::Bar;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1.0f, 1.0f};
    float m_percentage = 0.0f;
};

}  // namespace engine
