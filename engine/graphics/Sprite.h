// A picture on screen: a sprite frame (from a sheet or a whole picture file), drawn at its
// untrimmed size with tint, opacity and blending. It can be pointed at another frame or file at
// any time, and frame animations drive it.
#pragma once

#include <string>

#include "engine/actions/ActionTargets.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node, public AnimationFrameTarget {
public:
    // Null, with a log line, when the file or frame does not exist.
    static Sprite* create(const std::string& fileName);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture* texture);
    // No picture: draws nothing until given one.
    static Sprite* create();

    bool init() override;
    // These re-point an existing sprite too; on failure (with a log line) it keeps its picture.
    bool initWithFile(const std::string& fileName);
    bool initWithSpriteFrameName(const std::string& frameName);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithTexture(Texture* texture);

    // Null clears the picture.
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    Texture* getTexture() const { return m_frame ? m_frame->texture() : nullptr; }
    // Shows part of the current texture (texture pixels, top-left origin), untrimmed.
    void setTextureRect(const Rect& rect);

    void setBlendFunc(BlendMode blend) { m_blend = blend; }
    BlendMode getBlendFunc() const { return m_blend; }
    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }

    void setAnimationFrame(Ref* frame) override;
    Ref* getAnimationFrame() const override { return m_frame.get(); }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    // The quad the current frame covers, in node coordinates, before flipping.
    TexturedQuad makeQuad(const AffineTransform& transform) const;

private:
    RefPtr<SpriteFrame> m_frame;
    BlendMode m_blend = BlendMode::Normal;
    bool m_flippedX = false;
    bool m_flippedY = false;
};

}  // namespace engine
