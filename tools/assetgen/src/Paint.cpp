/*
 * Builds pictures from cairo calls in three layers. The set functions choose the source colour or
 * gradient, the path functions append closed shapes without painting, and the paint and lettering
 * functions combine both and fill. The caller keeps control between the first two, so several
 * shapes can share one fill. Functions that change more of the context than source and path wrap
 * themselves in save and restore.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Blends all four channels, opacity included: t = 0 gives a and t = 1 gives b. The factor is not
// clamped, so keep it between 0 and 1.
Colour mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
Colour lighter(Colour c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
Colour darker(Colour c, double t) { return mix(c, {0, 0, 0, c.a}, t); }
Colour withAlpha(Colour c, double alpha) { return {c.r, c.g, c.b, alpha}; }

void setColour(cairo_t* cr, Colour c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

namespace {

// Takes over the pattern. The context holds its own reference once it is the source, so the one
// from creation is dropped here and callers must not use the pattern again.
void applyPattern(cairo_t* cr, cairo_pattern_t* pattern, const Stops& stops) {
    for (const Stop& s : stops) {
        cairo_pattern_add_color_stop_rgba(pattern, s.at, s.colour.r, s.colour.g, s.colour.b,
                                          s.colour.a);
    }
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

}  // namespace

void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, const Stops& stops) {
    applyPattern(cr, cairo_pattern_create_linear(x0, y0, x1, y1), stops);
}

// Only y and h matter. The gradient may cover a different area than the shape being filled; beyond
// its ends cairo continues the end colours.
void setVertical(cairo_t* cr, const Rect& r, const Stops& stops) {
    setLinear(cr, 0, r.y, 0, r.y + r.h, stops);
}

void setRadial(cairo_t* cr, double cx, double cy, double radius, const Stops& stops) {
    applyPattern(cr, cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius), stops);
}

void pathRoundedRect(cairo_t* cr, const Rect& r, double radius) {
    // Limits the corners to half the shorter side: a 60 x 20 rectangle asked for radius 16 gets 10
    // and becomes a pill. Larger arcs would cross each other.
    const double rad = std::min({radius, r.w / 2, r.h / 2});
    // Starts a separate outline, so no line is drawn from wherever the path stood. Earlier shapes
    // stay in the path, which lets callers fill several together.
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.x + r.w - rad, r.y + rad, rad, -M_PI / 2, 0);
    cairo_arc(cr, r.x + r.w - rad, r.y + r.h - rad, rad, 0, M_PI / 2);
    cairo_arc(cr, r.x + rad, r.y + r.h - rad, rad, M_PI / 2, M_PI);
    cairo_arc(cr, r.x + rad, r.y + rad, rad, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void pathCircle(cairo_t* cr, double cx, double cy, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void pathStar(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double radius = (i % 2 == 0) ? outer : inner;
        // Tips and notches alternate at half a tip's spacing, starting straight up. With 5 points
        // there are 10 corners, 36 degrees apart; turn is added in radians.
        const double angle = -M_PI / 2 + turn + i * M_PI / points;
        const double x = cx + radius * std::cos(angle);
        const double y = cy + radius * std::sin(angle);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

void pathPolygon(cairo_t* cr, std::initializer_list<double> xy) {
    cairo_new_sub_path(cr);
    const double* p = xy.begin();
    cairo_move_to(cr, p[0], p[1]);
    // Needs at least one full pair, read above without a check. A leftover single number at the
    // end is ignored.
    for (size_t i = 2; i + 1 < xy.size(); i += 2) {
        cairo_line_to(cr, p[i], p[i + 1]);
    }
    cairo_close_path(cr);
}

void paintGlow(cairo_t* cr, double cx, double cy, double radius, Colour colour) {
    cairo_save(cr);
    // The middle stop makes the light fall off quickly and then trail away: opacity 0.8 drops to
    // 0.36 at 45% of the radius, then to 0. Save and restore protect the source but not the path,
    // so call this with no shape pending.
    setRadial(cr, cx, cy, radius,
              {{0, colour}, {0.45, withAlpha(colour, colour.a * 0.45)}, {1, withAlpha(colour, 0)}});
    pathCircle(cr, cx, cy, radius);
    cairo_fill(cr);
    cairo_restore(cr);
}

void paintGloss(cairo_t* cr, const Rect& r, double radius, double strength) {
    cairo_save(cr);
    // For a 520 x 70 rectangle the sheen is 478.4 wide and 31.5 tall, starting 3.5 below the top.
    // It ends at half height, where the gradient ends too.
    pathRoundedRect(cr, {r.x + r.w * 0.04, r.y + r.h * 0.05, r.w * 0.92, r.h * 0.45}, radius);
    setVertical(cr, {r.x, r.y, r.w, r.h * 0.5},
                {{0, {1, 1, 1, strength}}, {1, {1, 1, 1, strength * 0.08}}});
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace {

void selectFace(cairo_t* cr, Typeface face, double size) {
    cairo_set_font_face(cr, fontFace(face));
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // Hinting is off so that letter sizes are not snapped to whole pixels. fitTextSize relies on
    // this when it scales a measured size in proportion.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

}  // namespace

TextBox measureText(cairo_t* cr, Typeface face, double size, const std::string& text) {
    cairo_save(cr);
    selectFace(cr, face, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_restore(cr);
    return {ext.width, ext.height};
}

double fitTextSize(cairo_t* cr, Typeface face, double size, const std::string& text,
                   double maxWidth, double maxHeight) {
    const TextBox box = measureText(cr, face, size, text);
    double scale = 1.0;
    if (box.width > maxWidth) {
        // The tighter side wins. Ink of 200 x 30 at size 40 in a box of 100 x 20 gives 0.5 and
        // 0.67, so the result is 20. Text that already fits is not enlarged.
        scale = std::min(scale, maxWidth / box.width);
    }
    if (box.height > maxHeight) {
        scale = std::min(scale, maxHeight / box.height);
    }
    return size * scale;
}

void drawLettering(cairo_t* cr, const Lettering& look, const std::string& text, double cx,
                   double cy) {
    cairo_save(cr);
    selectFace(cr, look.face, look.size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Cairo places text by its origin, not its ink, so the bearing is taken out. With bearing 2,
    // width 20 and cx = 50, x is 38 and the ink runs from 40 to 60.
    const double x = cx - (ext.x_bearing + ext.width / 2);
    const double y = cy - (ext.y_bearing + ext.height / 2);
    const Rect ink{cx - ext.width / 2, cy - ext.height / 2, ext.width, ext.height};
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (look.shadow.a > 0) {
        cairo_move_to(cr, x + look.shadowOffset, y + look.shadowOffset);
        cairo_text_path(cr, text.c_str());
        setColour(cr, look.shadow);
        if (look.outlineWidth > 0) {
            // The shadow is widened by the same outline as the letters, otherwise it would be
            // thinner than the shape casting it.
            cairo_set_line_width(cr, look.outlineWidth * 2);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    if (look.outline.a > 0 && look.outlineWidth > 0) {
        setColour(cr, look.outline);
        // The stroke is centred on the letter's edge and the later fill covers its inner half.
        // Doubling it leaves the requested width visible outside, so the fill has to come last.
        cairo_set_line_width(cr, look.outlineWidth * 2);
        cairo_stroke_preserve(cr);
    }
    setVertical(cr, ink, look.fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace assetgen
