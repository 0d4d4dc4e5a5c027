#include "engine/graphics/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/FontCache.h"
#include "engine/render/Surface.h"

namespace engine {
namespace {

// Rounds to the nearest whole pixel, halves away from zero: 12.4 asks for 12 and 12.5 for 13.
int pixelSizeOf(float fontSize) { return static_cast<int>(std::lround(fontSize)); }

// Paints the first pictures of labels, which keep nothing for the next one.
TextPainter& firstPainter() {
    // Built on the first call and shared by labels that have no painter of their own.
    static TextPainter painter;
    return painter;
}

}  // namespace

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                     TextHAlignment horizontal, TextVAlignment vertical) {
    return createAutoreleased<Label>(text, fontName, fontSize, dimensions, horizontal, vertical);
}

bool Label::init() { return init("", "Arial", 12.0f, Size(), TextHAlignment::Left, TextVAlignment::Top); }

bool Label::init(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                 TextHAlignment horizontal, TextVAlignment vertical) {
    // The fields are set directly, not through the setters, so the text is laid out once at the
    // end and not once for each property.
    setAnchorPoint({0.5f, 0.5f});
    m_text = text;
    m_style.fontName = fontName;
    m_style.fontSize = fontSize;
    m_style.dimensions = dimensions;
    m_style.horizontal = horizontal;
    m_style.vertical = vertical;
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text != m_text) {
        m_text = text;
        relayout();
    }
}

void Label::setStyle(const TextStyle& style) {
    if (!(style == m_style)) {
        // Compared before m_style is overwritten. Without the reset relayout would keep measuring
        // with the old font; a change of box, alignment or shadow keeps it and spares the lookup.
        if (style.fontName != m_style.fontName || style.fontSize != m_style.fontSize) {
            m_font = nullptr;
        }
        m_style = style;
        relayout();
    }
}

// Like the other style setters, changes one field of a copy and hands it to setStyle, which
// compares the whole style, so setting the present value again costs no layout or picture.
void Label::setFontName(const std::string& fontName) {
    TextStyle style = m_style;
    style.fontName = fontName;
    setStyle(style);
}

void Label::setFontSize(float fontSize) {
    TextStyle style = m_style;
    style.fontSize = fontSize;
    setStyle(style);
}

void Label::setDimensions(const Size& dimensions) {
    TextStyle style = m_style;
    style.dimensions = dimensions;
    setStyle(style);
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    TextStyle style = m_style;
    style.horizontal = alignment;
    setStyle(style);
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    TextStyle style = m_style;
    style.vertical = alignment;
    setStyle(style);
}

void Label::enableShadow(const Vec2& offset, float opacity, float blur) {
    TextStyle style = m_style;
    style.shadow = {true, offset, opacity, blur};
    setStyle(style);
}

void Label::disableShadow() {
    TextStyle style = m_style;
    // A default TextShadow also clears offset, opacity and blur, so enabling the shadow again
    // needs all three anew.
    style.shadow = TextShadow();
    setStyle(style);
}

Size Label::getTextSize() const {
    const auto widest = std::max_element(m_layout.lineWidths.begin(), m_layout.lineWidths.end());
    const float width = widest == m_layout.lineWidths.end() ? 0.0f : static_cast<float>(*widest);
    return {width, static_cast<float>(m_layout.lineSkip * static_cast<int>(m_layout.lines.size()))};
}

void Label::relayout() {
    // Only marks the texture: several changes before the next draw cost several layouts but one
    // picture.
    m_textureDirty = true;
    if (!m_font) {
        m_font = FontCache::shared().font(m_style.fontName, pixelSizeOf(m_style.fontSize));
    }
    // Without a font the layout is empty and the content size follows it. m_font then stays null,
    // so the next relayout asks the cache again.
    m_layout = m_font ? layoutText(*m_font, m_text, m_style) : TextLayout();
    setContentSize(m_layout.contentSize);
}

Texture* Label::getTexture() {
    if (!m_textureDirty) {
        return m_texture.get();
    }
    // Cleared before the attempt, so a null result is remembered too: an empty or failed picture
    // is not tried again each frame, only after the next relayout.
    m_textureDirty = false;
    const TextPicture picture = m_font && !m_text.empty() ? measureText(m_layout, m_style) : TextPicture();
    if (picture.width <= 0) {
        m_texture.reset();
        return nullptr;
    }
    std::string name = "label \"" + m_text.substr(0, 32) + "\"";
    m_textureOrigin = picture.origin;
    // A count of 1 means m_texture is the sole holder, so nobody else sees the pixels change. Both
    // sides must match, as the new picture goes into the existing pixels.
    if (m_texture && m_texture->referenceCount() == 1 && m_texture->pixelsWide() == picture.width &&
        m_texture->pixelsHigh() == picture.height) {
        // Made at the first repaint in place, so a label whose text never changes carries no
        // painter.
        if (!m_painter) {
            m_painter = std::make_unique<TextPainter>();
        }
        m_texture->repaint(std::move(name), [this](SDL_Surface& surface) { m_painter->paint(*m_font, m_layout, m_style, surface, true); });
        return m_texture.get();
    }
    SurfacePtr surface = createSurface(picture.width, picture.height);
    if (!surface) {
        m_texture.reset();
        return nullptr;
    }
    (m_painter ? *m_painter : firstPainter()).paint(*m_font, m_layout, m_style, *surface, false);
    m_texture = Texture::create(std::move(surface), std::move(name));
    return m_texture.get();
}

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    const Texture* texture = getTexture();
    if (!texture) {
        return;
    }
    TexturedQuad quad;
    quad.texture = texture;
    quad.source = Rect({0, 0}, texture->contentSize());
    // The picture starts at its own origin, which need not be the node's, and keeps the texture's
    // size, so it is not stretched here.
    quad.destination = Rect(m_textureOrigin, texture->contentSize());
    quad.transform = transform;
    const Color3B color = getDisplayedColor();
    quad.color = {color.r, color.g, color.b, getDisplayedOpacity()};
    quad.blend = m_blend;
    renderer.drawTexturedQuad(quad);
}

}  // namespace engine
