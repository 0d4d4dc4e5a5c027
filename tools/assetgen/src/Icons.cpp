/*
 * Draws small vector pictures straight onto a cairo context, with coordinates given as shares of a
 * size or radius around a centre, so they scale with one number. Each shape is built as a path,
 * coloured, then filled or stroked, later layers covering earlier ones. Most leave their colour
 * and line settings behind in the context; the arrow head restores them, which the cycle icon
 * relies on. The trophy is the cup with lettering on top.
 */
#include "Icons.h"

#include <cmath>

#include "Style.h"

namespace assetgen {

// The triangle is laid out around the origin pointing along positive x, and the transform then
// moves and turns it. With size 20 the tip lies 11 units ahead of the centre and the back edge 8
// behind it.
void drawArrowHead(cairo_t* cr, double cx, double cy, double size, double angle, Colour colour) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    pathPolygon(cr, {size * 0.55, 0, -size * 0.4, -size * 0.55, -size * 0.4, size * 0.55});
    setColour(cr, colour);
    // Keeps the path so that the same triangle can be outlined in the darker shade.
    cairo_fill_preserve(cr);
    setColour(cr, darker(colour, 0.6));
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Three stacked discs: a dark one set 8% of the radius lower, which shows as a rim at the bottom,
// the gold face, and an inner disc of 76%. The inner gradient runs from the opposite corner, so
// the centre looks sunk into the face.
void drawCoinIcon(cairo_t* cr, double cx, double cy, double radius) {
    pathCircle(cr, cx, cy + radius * 0.08, radius);
    setColour(cr, palette::goldDark);
    cairo_fill(cr);
    pathCircle(cr, cx, cy, radius);
    setLinear(cr, cx - radius, cy - radius, cx + radius, cy + radius, goldStops());
    cairo_fill(cr);
    pathCircle(cr, cx, cy, radius * 0.76);
    setLinear(cr, cx + radius, cy + radius, cx - radius, cy - radius, goldStops());
    cairo_fill(cr);
    // Starts from the gold look and overrides its fill, shadow and outline so the sign stands out
    // from the gold behind it.
    Lettering look = goldLettering(radius * 1.3);
    look.fill = {{0, hex(0xfff0a0)}, {1, hex(0xc98a16)}};
    look.shadow = {};
    look.outline = hex(0x7a4a06);
    drawLettering(cr, look, "$", cx, cy);
}

// The head ends 0.02 of the size below the centre and the shoulders begin at 0.03, so a thin gap
// parts them: one unit at size 100.
void drawPersonIcon(cairo_t* cr, double cx, double cy, double size, Colour colour) {
    pathCircle(cr, cx, cy - size * 0.2, size * 0.22);
    setColour(cr, colour);
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    // With y growing downward, the arc from pi to two pi is the upper half of the circle; closing
    // it draws the flat base.
    cairo_arc(cr, cx, cy + size * 0.45, size * 0.42, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The body is one polygon; to its right goes either a ruby cross or two sound waves. The waves
// reuse the source colour set for the body.
void drawSpeakerIcon(cairo_t* cr, double cx, double cy, double size, Colour colour, bool muted) {
    const double s = size;
    pathPolygon(cr, {cx - s * 0.45, cy - s * 0.15, cx - s * 0.25, cy - s * 0.15, cx, cy - s * 0.4,
                     cx, cy + s * 0.4, cx - s * 0.25, cy + s * 0.15, cx - s * 0.45, cy + s * 0.15});
    setColour(cr, colour);
    cairo_fill(cr);
    cairo_set_line_width(cr, s * 0.08);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (muted) {
        cairo_move_to(cr, cx + s * 0.12, cy - s * 0.18);
        cairo_line_to(cr, cx + s * 0.45, cy + s * 0.18);
        cairo_move_to(cr, cx + s * 0.45, cy - s * 0.18);
        cairo_line_to(cr, cx + s * 0.12, cy + s * 0.18);
        setColour(cr, palette::ruby);
        cairo_stroke(cr);
        return;
    }
    for (int i = 1; i <= 2; ++i) {
        cairo_new_sub_path(cr);
        // The radii come to 0.38 and 0.56 of the size, and each arc spans 0.7 radians either side
        // of straight right.
        cairo_arc(cr, cx, cy, s * (0.2 + 0.18 * i), -0.7, 0.7);
        cairo_stroke(cr);
    }
}

// Painted from back to front: box, wider lid, gold ribbon, then the two loops of the bow.
void drawGiftIcon(cairo_t* cr, double cx, double cy, double size) {
    const Rect box{cx - size * 0.4, cy - size * 0.1, size * 0.8, size * 0.5};
    pathRoundedRect(cr, box, 3);
    setVertical(cr, box, {{0, hex(0xff5a7a)}, {1, hex(0xb01040)}});
    cairo_fill(cr);
    const Rect lid{cx - size * 0.46, cy - size * 0.25, size * 0.92, size * 0.17};
    pathRoundedRect(cr, lid, 3);
    setVertical(cr, lid, {{0, hex(0xff7a95)}, {1, hex(0xd01a50)}});
    cairo_fill(cr);
    // The ribbon runs from the top of the lid, at -0.25 of the size, to the bottom of the box, at
    // +0.4, hence the height of 0.65.
    cairo_rectangle(cr, cx - size * 0.07, cy - size * 0.25, size * 0.14, size * 0.65);
    setVertical(cr, {cx, cy - size * 0.25, 1, size * 0.65}, goldStops());
    cairo_fill(cr);
    for (const double side : {-1.0, 1.0}) {
        // The circle is built under a stretched scale to make an ellipse, and the scale is undone
        // before stroking. The path survives the restore, while the pen stays round and the line
        // keeps an even width.
        cairo_save(cr);
        cairo_translate(cr, cx + side * size * 0.13, cy - size * 0.33);
        cairo_scale(cr, 1.6, 1.0);
        pathCircle(cr, 0, 0, size * 0.08);
        cairo_restore(cr);
        setColour(cr, palette::gold);
        cairo_set_line_width(cr, size * 0.06);
        cairo_stroke(cr);
    }
}

// One open line draws the handle, the basket's bottom and side, and returns along its top edge.
// The wheels are filled with the colour already set for that line.
void drawCartIcon(cairo_t* cr, double cx, double cy, double size, Colour colour) {
    cairo_set_line_width(cr, size * 0.08);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx - size * 0.5, cy - size * 0.35);
    cairo_line_to(cr, cx - size * 0.32, cy - size * 0.35);
    cairo_line_to(cr, cx - size * 0.18, cy + size * 0.18);
    cairo_line_to(cr, cx + size * 0.38, cy + size * 0.18);
    cairo_line_to(cr, cx + size * 0.48, cy - size * 0.2);
    cairo_line_to(cr, cx - size * 0.27, cy - size * 0.2);
    setColour(cr, colour);
    cairo_stroke(cr);
    pathCircle(cr, cx - size * 0.12, cy + size * 0.34, size * 0.08);
    pathCircle(cr, cx + size * 0.3, cy + size * 0.34, size * 0.08);
    cairo_fill(cr);
}

void drawLinesIcon(cairo_t* cr, double cx, double cy, double size, Colour colour) {
    for (int i = -1; i <= 1; ++i) {
        // The corner radius is half the bar height, so the ends are round. At size 100 the bars
        // are 14 high and 28 apart, leaving gaps of 14.
        pathRoundedRect(cr, {cx - size * 0.4, cy + i * size * 0.28 - size * 0.07, size * 0.8, size * 0.14}, size * 0.07);
    }
    setColour(cr, colour);
    cairo_fill(cr);
}

// Two arcs on opposite sides, each ending in an arrow head, chase each other clockwise.
void drawCycleIcon(cairo_t* cr, double cx, double cy, double size, Colour colour) {
    setColour(cr, colour);
    cairo_set_line_width(cr, size * 0.1);
    for (int i = 0; i < 2; ++i) {
        // Starting 0.3 radians late and sweeping 0.6 less than a half turn leaves a 0.6 radian gap
        // between the arcs, where the heads fit.
        const double start = i * M_PI + 0.3;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, size * 0.34, start, start + M_PI - 0.6);
        cairo_stroke(cr);
        const double end = start + M_PI - 0.6;
        // A quarter turn past the end angle is the tangent in the drawing direction, so the head
        // continues the arc. The head restores line width and colour, which the second arc still
        // needs.
        drawArrowHead(cr, cx + std::cos(end) * size * 0.34, cy + std::sin(end) * size * 0.34, size * 0.3,
                      end + M_PI / 2, colour);
    }
}

void drawRoundGlyph(cairo_t* cr, double cx, double cy, double radius, Colour colour,
                    const char* glyph, Typeface face) {
    pathCircle(cr, cx, cy, radius);
    setRadial(cr, cx - radius * 0.3, cy - radius * 0.3, radius * 1.5,
              {{0, lighter(colour, 0.4)}, {1, darker(colour, 0.4)}});
    cairo_fill(cr);
    pathCircle(cr, cx, cy, radius);
    setVertical(cr, {cx - radius, cy - radius, 2 * radius, 2 * radius}, goldStops());
    // The rim keeps at least 1.5 units on small badges: radius 10 would give 1.2 and is raised,
    // radius 20 gives 2.4.
    cairo_set_line_width(cr, std::max(1.5, radius * 0.12));
    cairo_stroke(cr);
    drawCaption(cr, whiteLettering(radius * 1.3, face), glyph,
                {cx - radius * 0.6, cy - radius * 0.6, radius * 1.2, radius * 1.2});
}

// The handles are stroked first so that the bowl covers their inner ends. Bowl and stem form one
// closed outline, and the base is a separate rounded bar below it.
void drawCup(cairo_t* cr, double cx, double cy, double size, Colour metal) {
    const double s = size;
    // The bright band lies at 30% of the width, which makes the flat shape look round and
    // polished.
    const Stops shine = {{0, darker(metal, 0.35)}, {0.3, lighter(metal, 0.65)}, {0.55, metal}, {1, darker(metal, 0.5)}};
    cairo_set_line_width(cr, s * 0.07);
    for (const double side : {-1.0, 1.0}) {
        cairo_new_sub_path(cr);
        // The left handle sweeps from 90 to 270 degrees and the right one from -90 to 90, so both
        // bulge outward.
        cairo_arc(cr, cx + side * s * 0.33, cy - s * 0.2, s * 0.14, side < 0 ? M_PI * 0.5 : -M_PI * 0.5,
                  side < 0 ? M_PI * 1.5 : M_PI * 0.5);
        setColour(cr, darker(metal, 0.2));
        cairo_stroke(cr);
    }
    cairo_move_to(cr, cx - s * 0.34, cy - s * 0.4);
    cairo_line_to(cr, cx + s * 0.34, cy - s * 0.4);
    cairo_curve_to(cr, cx + s * 0.34, cy + s * 0.05, cx + s * 0.15, cy + s * 0.12, cx + s * 0.06, cy + s * 0.14);
    cairo_line_to(cr, cx + s * 0.06, cy + s * 0.28);
    cairo_line_to(cr, cx - s * 0.06, cy + s * 0.28);
    cairo_line_to(cr, cx - s * 0.06, cy + s * 0.14);
    cairo_curve_to(cr, cx - s * 0.15, cy + s * 0.12, cx - s * 0.34, cy + s * 0.05, cx - s * 0.34, cy - s * 0.4);
    cairo_close_path(cr);
    // Both gradient points share the same y, so the shine changes only from left to right.
    setLinear(cr, cx - s * 0.34, 0, cx + s * 0.34, 0, shine);
    cairo_fill_preserve(cr);
    setColour(cr, darker(metal, 0.6));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    const Rect base{cx - s * 0.24, cy + s * 0.28, s * 0.48, s * 0.12};
    pathRoundedRect(cr, base, 2);
    setLinear(cr, base.x, 0, base.x + base.w, 0, shine);
    cairo_fill_preserve(cr);
    setColour(cr, darker(metal, 0.6));
    cairo_stroke(cr);
}

// The place text is centred 0.18 of the size above the middle, within the bowl, which spans from
// -0.4 to about +0.14. Its fill and outline are shades of the same metal.
void drawTrophy(cairo_t* cr, double cx, double cy, double size, Colour metal, const char* place) {
    drawCup(cr, cx, cy, size, metal);
    Lettering look = whiteLettering(size * 0.3);
    look.fill = {{0, lighter(metal, 0.8)}, {1, lighter(metal, 0.3)}};
    look.outline = darker(metal, 0.7);
    drawLettering(cr, look, place, cx, cy - size * 0.18);
}

}  // namespace assetgen
