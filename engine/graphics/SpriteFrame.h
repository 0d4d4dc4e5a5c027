// A named rectangle of a texture: where a sprite's picture lies in its sheet, how much of the
// original picture was trimmed away (offset and original size), in points.
#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // `rect` in texture pixels from the top-left, upright. `offset` moves the trimmed rectangle's
    // centre from the original's centre (y up).
    static SpriteFrame* create(Texture* texture, const Rect& rect, Vec2 offset, Size originalSize);
    // The whole texture.
    static SpriteFrame* create(Texture* texture);
    bool init(Texture* texture, const Rect& rect, Vec2 offset, Size originalSize);

    Texture* texture() const { return m_texture.get(); }
    const Rect& rect() const { return m_rect; }
    Vec2 offset() const { return m_offset; }
    Size originalSize() const { return m_originalSize; }

private:
    RefPtr<Texture> m_texture;
    Rect m_rect;
    Vec2 m_offset;
    Size m_originalSize;
};

}  // namespace engine
