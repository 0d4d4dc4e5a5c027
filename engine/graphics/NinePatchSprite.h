// A stretchable picture cut in thirds: the corners keep their size, the edges stretch along one
// axis and the centre along both, so a small button or panel picture fills any size.
#pragma once

#include <string>

#include "engine/graphics/SpriteFrame.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class NinePatchSprite : public Node {
public:
    // Null, with a log line, when the picture does not exist.
    static NinePatchSprite* create(const std::string& fileName);
    static NinePatchSprite* createWithSpriteFrameName(const std::string& frameName);
    static NinePatchSprite* createWithSpriteFrame(SpriteFrame* frame);
    // No picture: draws nothing.
    static NinePatchSprite* create();

    bool init() override;
    bool initWithSpriteFrame(SpriteFrame* frame);

    SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    // The picture's own size; the preferred size starts as this.
    Size getOriginalSize() const;
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }

    // Lights the picture up: drawn once more, added onto itself at `strength` opacity (a
    // hovered button). 0, the default, draws it once.
    void setGlow(uint8_t strength) { m_glow = strength; }
    uint8_t getGlow() const { return m_glow; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    RefPtr<SpriteFrame> m_frame;
    uint8_t m_glow = 0;
};

}  // namespace engine
