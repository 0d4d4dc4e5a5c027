// A TrueType text label: font file by name, size, text, alignment in an optional dimensions
// box, colour, opacity, drop shadow. Its content size comes from the font's real metrics at
// once (headless too); the picture is set only when drawn, and again only after a change of
// text, font, size, box or shadow (colour and opacity are applied while drawing). A picture of
// the same size is drawn anew in place while nothing else holds it.
#pragma once

#include <memory>
#include <string>

#include "engine/graphics/TextLayout.h"
#include "engine/graphics/TextPainter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class Label : public Node {
public:
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions = Size(), TextHAlignment horizontal = TextHAlignment::Left,
                         TextVAlignment vertical = TextVAlignment::Top);

    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
              TextHAlignment horizontal, TextVAlignment vertical);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return m_style.fontName; }
    void setFontSize(float fontSize);
    float getFontSize() const { return m_style.fontSize; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return m_style.dimensions; }
    // The set lines' extent, in points: the widest line by the lines' height. Wider than the
    // dimensions when a word does not fit them.
    Size getTextSize() const;
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return m_style.horizontal; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return m_style.vertical; }

    // Offset in points (y up), opacity 0-1, blur radius in points.
    void enableShadow(const Vec2& offset, float opacity, float blur);
    void disableShadow();

    void setBlendFunc(BlendMode blend) { m_blend = blend; }
    BlendMode getBlendFunc() const { return m_blend; }

    // The picture of the current text, made now if needed; null for empty text or no font.
    Texture* getTexture();

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    void setStyle(const TextStyle& style);
    void relayout();

    std::string m_text;
    TextStyle m_style;
    Font* m_font = nullptr;  // FontCache's, for m_style
    TextLayout m_layout;
    BlendMode m_blend = BlendMode::Normal;
    RefPtr<Texture> m_texture;
    // Once the picture has been drawn anew in place: kept to redo only what changed next time.
    std::unique_ptr<TextPainter> m_painter;
    Vec2 m_textureOrigin;
    bool m_textureDirty = true;
};

}  // namespace engine
