#include "Style.h"

#include <cmath>

#include "Canvas.h"

namespace assetgen {

Stops goldStops() {
    using namespace palette;
    // The colour sinks to dark gold at 0.8 and returns to gold at the end, which reads as a
    // reflection on metal.
    return {{0, goldLight}, {0.35, gold}, {0.55, hex(0xd89a22)}, {0.8, goldDark}, {1, gold}};
}

Stops bodyStops(Colour base) {
    return {{0, lighter(base, 0.25)}, {0.5, base}, {1, darker(base, 0.55)}};
}

void drawGoldRim(cairo_t* cr, const Rect& r, double radius, double width) {
    cairo_save(cr);
    // A stroke lies half on each side of its path, so moving the path in by width / 2 keeps the
    // ring inside r. A rim 4 wide covers the outer 4 pixels, and the thin dark line then marks its
    // inner edge.
    pathRoundedRect(cr, r.inset(width / 2), radius);
    setVertical(cr, r, goldStops());
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    pathRoundedRect(cr, r.inset(width), std::max(0.0, radius - width / 2));
    setColour(cr, withAlpha(palette::goldDark, 0.9));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawPanel(cairo_t* cr, const Rect& r, double radius, Colour base, double rimWidth, Colour innerLine) {
    cairo_save(cr);
    pathRoundedRect(cr, r, radius);
    setVertical(cr, r, bodyStops(base));
    cairo_fill(cr);
    const Rect inner = r.inset(rimWidth);
    pathRoundedRect(cr, r, radius);
    cairo_clip(cr);
    paintGlow(cr, inner.cx(), inner.y + inner.h * 0.2, inner.w * 0.6,
              withAlpha(lighter(base, 0.4), 0.35));
    cairo_reset_clip(cr);
    pathRoundedRect(cr, inner.inset(2), std::max(0.0, radius - rimWidth));
    setColour(cr, withAlpha(innerLine, 0.35));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
    drawGoldRim(cr, r, radius, rimWidth);
}

void drawInset(cairo_t* cr, const Rect& r, double radius) {
    cairo_save(cr);
    pathRoundedRect(cr, r, radius);
    setVertical(cr, r, {{0, hex(0x05010d)}, {0.6, hex(0x1a0a33)}, {1, hex(0x2a1450)}});
    cairo_fill_preserve(cr);
    // Dark at the top edge and light at the bottom, the reverse of a raised body, so the surface
    // looks sunken.
    setLinear(cr, 0, r.y, 0, r.y + r.h, {{0, hex(0x000000, 0.8)}, {1, withAlpha(palette::lilac, 0.6)}});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A lit button first gets a glow stroke 6 wide along r, and the body then moves in by 3 instead of
// 2, to where that stroke ends. The near jump in colour between 0.48 and 0.52 makes the glossy
// horizon.
void drawButtonBody(cairo_t* cr, const Rect& r, double radius, Colour base, bool lit) {
    const Colour body = lit ? lighter(base, 0.3) : base;
    cairo_save(cr);
    if (lit) {
        pathRoundedRect(cr, r, radius);
        setColour(cr, withAlpha(palette::goldLight, 0.55));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
    const Rect inner = r.inset(lit ? 3 : 2);
    pathRoundedRect(cr, inner, radius);
    setVertical(cr, inner, {{0, lighter(body, 0.45)}, {0.48, body}, {0.52, darker(body, 0.15)},
                            {1, darker(body, 0.5)}});
    cairo_fill(cr);
    paintGloss(cr, inner, radius, lit ? 0.6 : 0.45);
    cairo_restore(cr);
    // The rim grows with the height within 2 to 4 pixels: a body 30 high gets 2.1, one 62 high
    // gets 4.
    drawGoldRim(cr, inner, radius, std::max(2.0, std::min(inner.h * 0.07, 4.0)));
}

void drawBulbRow(cairo_t* cr, double x0, double x1, double y, int count, Colour glass) {
    for (int i = 0; i < count; ++i) {
        const double x = x0 + (x1 - x0) * i / (count - 1);
        paintGlow(cr, x, y, 9, withAlpha(lighter(glass, 0.6), 0.7));
        pathCircle(cr, x, y, 3.6);
        setRadial(cr, x - 1, y - 1, 4, {{0, palette::white}, {1, glass}});
        cairo_fill(cr);
    }
}

void drawSparkle(cairo_t* cr, double cx, double cy, double size, Colour colour) {
    cairo_save(cr);
    paintGlow(cr, cx, cy, size * 0.7, withAlpha(colour, 0.6 * colour.a));
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - size);
    // Both control points of each curve lie at a tenth of the size from the centre, which pulls
    // the sides in and leaves four thin points.
    cairo_curve_to(cr, cx + size * 0.1, cy - size * 0.1, cx + size * 0.1, cy - size * 0.1, cx + size, cy);
    cairo_curve_to(cr, cx + size * 0.1, cy + size * 0.1, cx + size * 0.1, cy + size * 0.1, cx, cy + size);
    cairo_curve_to(cr, cx - size * 0.1, cy + size * 0.1, cx - size * 0.1, cy + size * 0.1, cx - size, cy);
    cairo_curve_to(cr, cx - size * 0.1, cy - size * 0.1, cx - size * 0.1, cy - size * 0.1, cx, cy - size);
    cairo_close_path(cr);
    setColour(cr, colour);
    cairo_fill(cr);
    cairo_restore(cr);
}

Lettering goldLettering(double size, Typeface face) {
    Lettering look;
    look.face = face;
    look.size = size;
    look.fill = {{0, palette::goldLight}, {0.45, palette::gold}, {1, hex(0xc47f12)}};
    look.outline = hex(0x3a1a00);
    // Small letters keep an outline of at least one pixel: size 14 would give 0.84, size 50 gives
    // 3.
    look.outlineWidth = std::max(1.0, size * 0.06);
    look.shadow = hex(0x000000, 0.55);
    look.shadowOffset = std::max(1.0, size * 0.06);
    return look;
}

Lettering whiteLettering(double size, Typeface face) {
    Lettering look;
    look.face = face;
    look.size = size;
    look.fill = {{0, palette::white}, {1, hex(0xdcd2ff)}};
    look.outline = hex(0x1a0838, 0.9);
    look.outlineWidth = std::max(1.0, size * 0.05);
    look.shadow = hex(0x000000, 0.45);
    look.shadowOffset = std::max(1.0, size * 0.05);
    return look;
}

void drawFittedLetters(cairo_t* cr, Lettering look, const std::string& text, const Rect& box) {
    look.size = fitTextSize(cr, look.face, look.size, text, box.w, box.h);
    drawLettering(cr, look, text, box.cx(), box.cy());
}

void drawCaption(cairo_t* cr, Lettering look, const std::string& text, const Rect& box) {
    look.size = fitTextSize(cr, look.face, look.size, text, box.w, box.h);
    drawLettering(cr, look, text, box.cx(), box.cy());
    recordCaption(cr, text, look.size);
}

// Everything scales with the height: at 100 the corner radius is 30, the lettering 55 and the
// caption margin 18.
Canvas makeButton(int width, int height, Colour base, const std::string& caption, bool lit) {
    Canvas c(width, height);
    const Rect r{2, 2, width - 4.0, height - 4.0};
    drawButtonBody(c.cr(), r, height * 0.3, base, lit);
    Lettering look = whiteLettering(height * 0.55);
    if (lit) {
        look.fill = {{0, palette::white}, {1, palette::goldLight}};
    }
    drawCaption(c.cr(), look, caption, r.inset(height * 0.18));
    return c;
}

}  // namespace assetgen
