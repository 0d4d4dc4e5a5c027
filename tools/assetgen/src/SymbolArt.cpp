#include "SymbolArt.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Style.h"

namespace assetgen {

namespace {

using palette::gold;
using palette::goldDark;
using palette::goldLight;

// Fills the current path with a shaded body of the colour and outlines it darkly.
void fillShaded(cairo_t* cr, const Rect& bounds, Colour base, double outline = 2.0) {
    // The bounds place the gradient and do not clip, so they should match the height of the path.
    // The fill preserves the path for the outline, and the stroke then clears it for the next
    // shape.
    setVertical(cr, bounds, {{0, lighter(base, 0.45)}, {0.5, base}, {1, darker(base, 0.45)}});
    cairo_fill_preserve(cr);
    setColour(cr, darker(base, 0.7));
    cairo_set_line_width(cr, outline);
    cairo_stroke(cr);
}

// The light comes from the upper left. The gradient starts 0.35 r left and up of the centre, so
// the farthest point of the edge is about 1.495 r away, just inside the gradient radius of 1.5 r.
// The small white spot is added last so that it lies over the outline and the shading.
void fillBall(cairo_t* cr, double cx, double cy, double r, Colour base) {
    pathCircle(cr, cx, cy, r);
    setRadial(cr, cx - r * 0.35, cy - r * 0.35, r * 1.5,
              {{0, lighter(base, 0.6)}, {0.4, base}, {1, darker(base, 0.6)}});
    cairo_fill_preserve(cr);
    setColour(cr, darker(base, 0.7));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    pathCircle(cr, cx - r * 0.35, cy - r * 0.4, r * 0.22);
    setColour(cr, {1, 1, 1, 0.7});
    cairo_fill(cr);
}

void paintLeaf(cairo_t* cr, double x, double y, double length, double angle, Colour colour) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, length * 0.3, -length * 0.35, length * 0.75, -length * 0.3, length, 0);
    cairo_curve_to(cr, length * 0.75, length * 0.3, length * 0.3, length * 0.35, 0, 0);
    cairo_close_path(cr);
    fillShaded(cr, {0, -length * 0.35, length, length * 0.7}, colour, 1.2);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, length * 0.9, 0);
    setColour(cr, darker(colour, 0.5));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The figure is lettered twice. The first pass has a wide gold outline and a shadow; the second
// lies over it with a thin dark outline, 0.015 of the height against 0.05, so gold remains visible
// around the dark line.
void paintSeven(cairo_t* cr, const Symbol& s, const Rect& b) {
    Lettering look;
    look.face = Typeface::Display;
    look.size = b.h * 1.22;
    look.fill = {{0, lighter(s.tint, 0.55)}, {0.45, s.tint}, {1, darker(s.tint, 0.55)}};
    look.outline = gold;
    look.outlineWidth = b.h * 0.05;
    look.shadow = hex(0x000000, 0.5);
    look.shadowOffset = b.h * 0.04;
    // The cast is reached for counts above one, so a zero or negative count gives a single 7 and
    // never a huge length.
    const std::string glyph = s.count > 1 ? std::string(static_cast<size_t>(s.count), '7') : "7";
    // The condensed face drawn wider reads as a chunky slot-machine seven.
    cairo_save(cr);
    cairo_translate(cr, b.cx(), b.cy());
    // Scaling between the two translations stretches the figure about the middle of the box. A row
    // of several sevens is wide already and keeps its normal width.
    cairo_scale(cr, s.count > 1 ? 1.0 : 1.5, 1.0);
    cairo_translate(cr, -b.cx(), -b.cy());
    drawLettering(cr, look, glyph, b.cx(), b.cy());
    Lettering inner = look;
    inner.outline = darker(s.tint, 0.7);
    inner.outlineWidth = b.h * 0.015;
    inner.shadow = {};
    drawLettering(cr, inner, glyph, b.cx(), b.cy());
    cairo_restore(cr);
}

void paintBar(cairo_t* cr, const Symbol& s, const Rect& b) {
    const int n = std::clamp(s.count, 1, 3);
    const double gap = 3;
    const double barH = std::min(b.h * 0.42, (b.h - 6 - gap * (n - 1)) / n);
    const double barW = std::min(b.w * 0.86, b.h * 1.6);
    const double top = b.cy() - (barH * n + gap * (n - 1)) / 2;
    for (int i = 0; i < n; ++i) {
        const Rect bar{b.cx() - barW / 2, top + i * (barH + gap), barW, barH};
        pathRoundedRect(cr, bar, barH * 0.25);
        setVertical(cr, bar, {{0, lighter(s.tint, 0.4)}, {0.5, s.tint}, {1, darker(s.tint, 0.5)}});
        cairo_fill(cr);
        drawGoldRim(cr, bar, barH * 0.25, std::max(1.5, barH * 0.1));
        Lettering look = whiteLettering(barH * 0.8);
        look.fill = {{0, palette::white}, {1, palette::ivory}};
        drawFittedLetters(cr, look, s.text.empty() ? "BAR" : s.text, bar.inset(barH * 0.12));
    }
}

// Both stalks form one path and meet at the same point, where the leaf is attached. The cherries
// come last so that they cover the lower stalk ends: the left stalk stops at 0.12 h and its cherry
// begins at 0.02 h. Their centres are 2.2 r apart, which leaves a narrow gap between them.
void paintCherryPair(cairo_t* cr, double cx, double cy, double h) {
    const double r = h * 0.2;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx - r * 1.1, cy + h * 0.12);
    cairo_curve_to(cr, cx - r, cy - h * 0.15, cx, cy - h * 0.3, cx + r * 0.4, cy - h * 0.4);
    cairo_move_to(cr, cx + r * 1.1, cy + h * 0.16);
    cairo_curve_to(cr, cx + r * 0.9, cy - h * 0.1, cx + r * 0.6, cy - h * 0.25, cx + r * 0.4, cy - h * 0.4);
    setColour(cr, hex(0x2f7d1c));
    cairo_set_line_width(cr, h * 0.045);
    cairo_stroke(cr);
    paintLeaf(cr, cx + r * 0.4, cy - h * 0.4, h * 0.32, -0.3, hex(0x3fb12c));
    fillBall(cr, cx - r * 1.1, cy + h * 0.22, r, hex(0xd8102c));
    fillBall(cr, cx + r * 1.1, cy + h * 0.26, r, hex(0xe51a35));
}

void paintCherry(cairo_t* cr, const Symbol& s, const Rect& b) {
    const int n = std::clamp(s.count, 1, 3);
    // Several pairs are drawn smaller than a single one so that they fit side by side.
    const double h = n == 1 ? b.h * 0.95 : b.h * 0.8;
    const double step = h * 0.72;
    for (int i = 0; i < n; ++i) {
        // The offsets are centred on the box: -0.5 and 0.5 for two pairs, -1, 0 and 1 for three.
        // Dividing by 2.0 keeps the halves that integer division would drop. A pair is about 0.84
        // h wide and the step is 0.72 h, so neighbours overlap a little.
        paintCherryPair(cr, b.cx() + (i - (n - 1) / 2.0) * step, b.cy() + 2, h);
    }
}

void paintBell(cairo_t* cr, const Symbol& s, const Rect& b) {
    const double h = b.h * 0.9;
    const double cx = b.cx();
    const double top = b.cy() - h / 2;
    // A tint with zero opacity counts as not set and falls back to gold. Several other painters
    // use the same test with their own default.
    const Colour body = s.tint.a > 0 ? s.tint : gold;
    pathCircle(cr, cx, top + h * 0.08, h * 0.07);
    fillShaded(cr, {cx - 5, top, 10, h * 0.16}, body, 1.2);
    cairo_move_to(cr, cx - h * 0.46, top + h * 0.8);
    cairo_curve_to(cr, cx - h * 0.3, top + h * 0.7, cx - h * 0.34, top + h * 0.12, cx, top + h * 0.12);
    cairo_curve_to(cr, cx + h * 0.34, top + h * 0.12, cx + h * 0.3, top + h * 0.7, cx + h * 0.46, top + h * 0.8);
    cairo_close_path(cr);
    // The gradient runs from side to side, with its brightest stop left of the middle, so the body
    // looks round. The lip and the clapper follow the body because each has to cover the lower
    // part of what came before.
    setLinear(cr, cx - h * 0.45, 0, cx + h * 0.45, 0,
              {{0, darker(body, 0.4)}, {0.3, lighter(body, 0.6)}, {0.6, body}, {1, darker(body, 0.5)}});
    cairo_fill_preserve(cr);
    setColour(cr, darker(body, 0.7));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    pathRoundedRect(cr, {cx - h * 0.5, top + h * 0.76, h, h * 0.1}, h * 0.05);
    fillShaded(cr, {cx - h * 0.5, top + h * 0.76, h, h * 0.1}, darker(body, 0.1), 1.2);
    // Centre 0.92 h plus radius 0.08 h ends exactly at the bottom of the drawing height.
    pathCircle(cr, cx, top + h * 0.92, h * 0.08);
    fillShaded(cr, {cx - 6, top + h * 0.84, 12, h * 0.16}, darker(body, 0.2), 1.2);
}

// The stone is 1.15 times as wide as it is high, and its widest line, the girdle, lies 0.32 of the
// way down. Three facets above that line and three below share their corner points, so a corner
// that moves must move in every polygon that uses it.
void paintGem(cairo_t* cr, const Symbol& s, const Rect& b) {
    const double h = b.h * 0.9;
    const double w = h * 1.15;
    const double cx = b.cx();
    const double top = b.cy() - h * 0.45;
    const double girdle = top + h * 0.32;
    const double bottom = top + h;
    const Colour c = s.tint;
    // The whole outline is filled first, so the antialiased seams between the facets show a shade
    // of the stone and not the background.
    pathPolygon(cr, {cx - w * 0.3, top, cx + w * 0.3, top, cx + w / 2, girdle, cx, bottom, cx - w / 2, girdle});
    setColour(cr, darker(c, 0.3));
    cairo_fill(cr);
    // Facets: crown light, pavilion alternating.
    pathPolygon(cr, {cx - w * 0.3, top, cx + w * 0.3, top, cx + w * 0.18, girdle, cx - w * 0.18, girdle});
    setColour(cr, lighter(c, 0.55));
    cairo_fill(cr);
    // The left facets are lighter than the right ones, as if lit from the left.
    pathPolygon(cr, {cx - w * 0.3, top, cx - w * 0.18, girdle, cx - w / 2, girdle});
    setColour(cr, lighter(c, 0.25));
    cairo_fill(cr);
    pathPolygon(cr, {cx + w * 0.3, top, cx + w * 0.18, girdle, cx + w / 2, girdle});
    setColour(cr, c);
    cairo_fill(cr);
    pathPolygon(cr, {cx - w / 2, girdle, cx - w * 0.18, girdle, cx, bottom});
    setColour(cr, lighter(c, 0.1));
    cairo_fill(cr);
    pathPolygon(cr, {cx - w * 0.18, girdle, cx + w * 0.18, girdle, cx, bottom});
    setColour(cr, lighter(c, 0.4));
    cairo_fill(cr);
    pathPolygon(cr, {cx + w * 0.18, girdle, cx + w / 2, girdle, cx, bottom});
    setColour(cr, darker(c, 0.35));
    cairo_fill(cr);
    // Each fill has used up its path, so the outline is built once more for the white edge.
    pathPolygon(cr, {cx - w * 0.3, top, cx + w * 0.3, top, cx + w / 2, girdle, cx, bottom, cx - w / 2, girdle});
    setColour(cr, withAlpha(palette::white, 0.85));
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    drawSparkle(cr, cx - w * 0.2, top + h * 0.12, h * 0.16, palette::white);
}

void paintClover(cairo_t* cr, const Symbol& s, const Rect& b) {
    const double h = b.h * 0.9;
    const double cx = b.cx();
    const double cy = b.cy() - h * 0.06;
    const Colour leaf = s.tint.a > 0 ? s.tint : palette::emerald;
    // The stem goes down first so that the leaves cover its upper end.
    cairo_move_to(cr, cx, cy);
    cairo_curve_to(cr, cx + h * 0.05, cy + h * 0.25, cx + h * 0.12, cy + h * 0.4, cx + h * 0.22, cy + h * 0.5);
    setColour(cr, darker(leaf, 0.3));
    cairo_set_line_width(cr, h * 0.06);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // A leaf is drawn pointing straight up and turned by 45 degrees plus a quarter turn for
        // each step, which puts the four on the diagonals. Saving and restoring inside the loop
        // stops the turns from adding up.
        cairo_rotate(cr, M_PI / 4 + i * M_PI / 2);
        const double r = h * 0.17;
        // A heart-shaped leaf pointing outwards.
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, -r * 0.2, -r * 0.8, -r * 1.6, -r * 1.2, -r * 1.1, -r * 2.2);
        cairo_curve_to(cr, -r * 0.8, -r * 2.8, -r * 0.1, -r * 2.6, 0, -r * 2.0);
        cairo_curve_to(cr, r * 0.1, -r * 2.6, r * 0.8, -r * 2.8, r * 1.1, -r * 2.2);
        cairo_curve_to(cr, r * 1.6, -r * 1.2, r * 0.2, -r * 0.8, 0, 0);
        cairo_close_path(cr);
        setRadial(cr, 0, -r * 1.6, r * 2.2, {{0, lighter(leaf, 0.5)}, {0.6, leaf}, {1, darker(leaf, 0.4)}});
        cairo_fill_preserve(cr);
        setColour(cr, darker(leaf, 0.6));
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void paintHorseshoe(cairo_t* cr, const Symbol& s, const Rect& b) {
    const double h = b.h * 0.85;
    const double cx = b.cx();
    const double cy = b.cy() - h * 0.05;
    const Colour metal = s.tint.a > 0 ? s.tint : palette::gold;
    // An arc is joined by a line to a point left in the current path, so the path is emptied
    // first.
    cairo_new_path(cr);
    // The outer arc runs over the top from 0.85 to 2.15 pi, which leaves the opening at the
    // bottom. The inner arc returns the opposite way, and closing the path joins the two into one
    // band.
    cairo_arc(cr, cx, cy, h * 0.42, M_PI * 0.85, M_PI * 2.15);
    cairo_arc_negative(cr, cx, cy, h * 0.22, M_PI * 2.15, M_PI * 0.85);
    cairo_close_path(cr);
    setLinear(cr, cx - h / 2, 0, cx + h / 2, 0,
              {{0, darker(metal, 0.3)}, {0.35, lighter(metal, 0.6)}, {0.7, metal}, {1, darker(metal, 0.4)}});
    cairo_fill_preserve(cr);
    setColour(cr, darker(metal, 0.6));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (int i = 0; i < 7; ++i) {
        // Seven holes from 0.95 to about 2.05 pi, with the fourth at the very top. Their radius of
        // 0.32 h is midway between the edges at 0.22 h and 0.42 h.
        const double a = M_PI * (0.95 + i * 0.183);
        pathCircle(cr, cx + std::cos(a) * h * 0.32, cy + std::sin(a) * h * 0.32, h * 0.035);
        setColour(cr, darker(metal, 0.65));
        cairo_fill(cr);
    }
}

// The inner disc uses the same gold stops in the opposite direction. Rim and face therefore catch
// the light on opposite sides, which makes the edge look raised. paintPotOfGold uses this for its
// small coins too.
void paintCoinAt(cairo_t* cr, double cx, double cy, double r) {
    pathCircle(cr, cx, cy, r);
    setLinear(cr, cx - r, cy - r, cx + r, cy + r, goldStops());
    cairo_fill(cr);
    pathCircle(cr, cx, cy, r * 0.78);
    setLinear(cr, cx + r, cy + r, cx - r, cy - r, goldStops());
    cairo_fill_preserve(cr);
    setColour(cr, withAlpha(goldDark, 0.8));
    cairo_set_line_width(cr, std::max(1.0, r * 0.06));
    cairo_stroke(cr);
    Lettering look = goldLettering(r * 1.25);
    look.fill = {{0, hex(0xffe07a)}, {1, hex(0xb87510)}};
    look.shadow = {};
    drawLettering(cr, look, "$", cx, cy);
}

void paintCoin(cairo_t* cr, const Symbol&, const Rect& b) {
    paintCoinAt(cr, b.cx(), b.cy(), b.h * 0.42);
    // The sparkle is 0.28 of the height right and up, about 0.4 from the centre, so it sits just
    // inside the rim at 0.42.
    drawSparkle(cr, b.cx() + b.h * 0.28, b.cy() - b.h * 0.28, b.h * 0.12, palette::white);
}

void paintPotOfGold(cairo_t* cr, const Symbol&, const Rect& b) {
    const double h = b.h * 0.92;
    const double cx = b.cx();
    const double top = b.cy() - h / 2;
    for (int i = 0; i < 5; ++i) {
        // Five overlapping coins spread evenly around the centre, the second and fourth raised by
        // 0.08 h. They are drawn before the pot, whose rim starts at 0.36 h and hides the foot of
        // the lower coins, which reach 0.43 h.
        paintCoinAt(cr, cx + (i - 2) * h * 0.14, top + h * 0.3 - (i % 2) * h * 0.08, h * 0.13);
    }
    cairo_move_to(cr, cx - h * 0.42, top + h * 0.42);
    cairo_curve_to(cr, cx - h * 0.6, top + h * 0.95, cx + h * 0.6, top + h * 0.95, cx + h * 0.42, top + h * 0.42);
    cairo_close_path(cr);
    fillShaded(cr, {cx - h / 2, top + h * 0.4, h, h * 0.55}, hex(0x2a2a35), 1.5);
    pathRoundedRect(cr, {cx - h * 0.48, top + h * 0.36, h * 0.96, h * 0.11}, h * 0.05);
    fillShaded(cr, {cx - h / 2, top + h * 0.36, h, h * 0.11}, hex(0x3d3d4a), 1.2);
}

void paintDie(cairo_t* cr, const Symbol& s, const Rect& b) {
    const double size = b.h * 0.86;
    const Rect face{b.cx() - size / 2, b.cy() - size / 2, size, size};
    const Colour body = s.tint.a > 0 ? s.tint : palette::ivory;
    pathRoundedRect(cr, face, size * 0.18);
    setRadial(cr, face.x + size * 0.3, face.y + size * 0.25, size,
              {{0, lighter(body, 0.7)}, {0.6, body}, {1, darker(body, 0.35)}});
    cairo_fill_preserve(cr);
    setColour(cr, darker(body, 0.6));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // One row per face, indexed by the number of pips; row 0 keeps the index direct and is not
    // reached after the clamp. The nine entries are the cells of a three by three grid, row by
    // row, so in the row for six the left and right columns are set.
    static const int layouts[7][9] = {
        {0}, {0, 0, 0, 0, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1},
        {1, 0, 1, 0, 0, 0, 1, 0, 1}, {1, 0, 1, 0, 1, 0, 1, 0, 1}, {1, 0, 1, 1, 0, 1, 1, 0, 1}};
    const int pips = std::clamp(s.count, 1, 6);
    // One and four have red pips and the others dark ones, as long as the body is pale. On a
    // darker body all pips are white.
    const Colour pip = (pips == 1 || pips == 4) ? palette::ruby : hex(0x1b1030);
    // A weighted brightness in which green counts most. The default ivory comes to about 0.97,
    // while a blue such as palette::royal gives about 0.28 and gets white pips.
    const bool paleBody = 0.3 * body.r + 0.59 * body.g + 0.11 * body.b > 0.6;
    const Colour pipColour = paleBody ? pip : palette::white;
    for (int i = 0; i < 9; ++i) {
        if (layouts[pips][i]) {
            // The grid cells lie at 0.24, 0.5 and 0.76 of the face, symmetrical about its middle.
            // The remainder of i gives the column and the quotient the row.
            const double px = face.x + size * (0.24 + 0.26 * (i % 3));
            const double py = face.y + size * (0.24 + 0.26 * (i / 3));
            pathCircle(cr, px, py, size * 0.085);
            setRadial(cr, px - size * 0.02, py - size * 0.02, size * 0.1,
                      {{0, lighter(pipColour, 0.3)}, {1, darker(pipColour, 0.3)}});
            cairo_fill(cr);
        }
    }
}

// The fuse and its collar come before the ball, which covers the lower corner of the collar. Glow
// and sparkle are last and sit at the end of the fuse, 0.44 h right of and 0.5 h above the centre.
void paintBombAt(cairo_t* cr, double cx, double cy, double h) {
    cairo_move_to(cr, cx + h * 0.2, cy - h * 0.28);
    cairo_curve_to(cr, cx + h * 0.3, cy - h * 0.45, cx + h * 0.42, cy - h * 0.42, cx + h * 0.44, cy - h * 0.5);
    setColour(cr, hex(0xc9a36a));
    cairo_set_line_width(cr, h * 0.05);
    cairo_stroke(cr);
    pathRoundedRect(cr, {cx + h * 0.1, cy - h * 0.34, h * 0.18, h * 0.12}, 2);
    setColour(cr, hex(0x555566));
    cairo_fill(cr);
    fillBall(cr, cx, cy + h * 0.06, h * 0.36, hex(0x2b2d3a));
    paintGlow(cr, cx + h * 0.45, cy - h * 0.5, h * 0.2, hex(0xffd34d, 0.9));
    drawSparkle(cr, cx + h * 0.45, cy - h * 0.5, h * 0.14, hex(0xfff4a0));
}

// The fuse sticks out to the upper right, so the bomb is moved a little left and down to balance
// the picture in its box.
void paintBomb(cairo_t* cr, const Symbol&, const Rect& b) { paintBombAt(cr, b.cx() - b.h * 0.05, b.cy() + b.h * 0.05, b.h * 0.9); }

void paintDynamite(cairo_t* cr, const Symbol&, const Rect& b) {
    const double h = b.h * 0.8;
    for (int i = 0; i < 3; ++i) {
        // The sticks are 0.24 h apart and 0.22 h wide, leaving slim gaps. Together they span from
        // -0.36 h to 0.34 h, and the gold band from -0.4 h to 0.4 h reaches past both sides.
        const Rect stick{b.cx() - h * 0.36 + i * h * 0.24, b.cy() - h * 0.32, h * 0.22, h * 0.78};
        pathRoundedRect(cr, stick, 3);
        // Dark, bright, dark across the width makes each flat strip look like a round stick.
        setLinear(cr, stick.x, 0, stick.x + stick.w, 0,
                  {{0, hex(0x8a0c14)}, {0.4, hex(0xff4a4a)}, {1, hex(0x7a0a10)}});
        cairo_fill(cr);
    }
    const Rect band{b.cx() - h * 0.4, b.cy() + h * 0.05, h * 0.8, h * 0.12};
    pathRoundedRect(cr, band, 2);
    setVertical(cr, band, goldStops());
    cairo_fill(cr);
    cairo_move_to(cr, b.cx(), b.cy() - h * 0.32);
    cairo_curve_to(cr, b.cx() + h * 0.1, b.cy() - h * 0.5, b.cx() + h * 0.3, b.cy() - h * 0.45, b.cx() + h * 0.35, b.cy() - h * 0.55);
    setColour(cr, hex(0xe8d3a0));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    drawSparkle(cr, b.cx() + h * 0.36, b.cy() - h * 0.56, h * 0.16, hex(0xfff080));
}

void paintExplosion(cairo_t* cr, const Symbol& s, const Rect& b) {
    const double h = b.h * 0.5;
    pathStar(cr, b.cx(), b.cy(), h * 1.3, h * 0.75, 12);
    setRadial(cr, b.cx(), b.cy(), h * 1.3, {{0, hex(0xfff6a0)}, {0.5, hex(0xffa01e)}, {1, hex(0xd1261a)}});
    cairo_fill_preserve(cr);
    setColour(cr, hex(0x6a0f08));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    pathStar(cr, b.cx(), b.cy(), h * 0.85, h * 0.5, 10, 0.2);
    setColour(cr, hex(0xfff4b0, 0.9));
    cairo_fill(cr);
    Lettering look = goldLettering(h * 0.9);
    look.fill = {{0, hex(0xff3020)}, {1, hex(0x8a0606)}};
    look.outline = palette::white;
    drawFittedLetters(cr, look, s.text.empty() ? "BOOM" : s.text, {b.cx() - h * 0.95, b.cy() - h * 0.45, h * 1.9, h * 0.9});
}

void paintChip(cairo_t* cr, const Symbol& s, const Rect& b) {
    const double r = b.h * 0.44;
    const double cx = b.cx();
    const double cy = b.cy();
    pathCircle(cr, cx, cy + 3, r);
    setColour(cr, darker(s.tint, 0.6));
    cairo_fill(cr);
    pathCircle(cr, cx, cy, r);
    setRadial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.6, {{0, lighter(s.tint, 0.35)}, {1, darker(s.tint, 0.35)}});
    cairo_fill(cr);
    for (int i = 0; i < 8; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, i * M_PI / 4);
        cairo_rectangle(cr, -r * 0.12, -r, r * 0.24, r * 0.28);
        setColour(cr, palette::white);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    pathCircle(cr, cx, cy, r * 0.64);
    setColour(cr, lighter(s.tint, 0.15));
    cairo_fill_preserve(cr);
    setColour(cr, withAlpha(palette::white, 0.9));
    cairo_set_line_width(cr, 1.4);
    cairo_set_dash(cr, std::array<double, 2>{3, 2}.data(), 2, 0);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    Lettering look = whiteLettering(r * 0.75);
    drawFittedLetters(cr, look, s.text, {cx - r * 0.5, cy - r * 0.35, r, r * 0.7});
}

void paintWatermelon(cairo_t* cr, const Symbol&, const Rect& b) {
    const double r = b.h * 0.52;
    const double cx = b.cx();
    const double cy = b.cy() - r * 0.3;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r, cy);
    // Going from pi down to 0 with y pointing down passes through the bottom, so this is the lower
    // half of the disc with the cut side on top. Two smaller halves follow, at 0.9 r and 0.82 r,
    // and leave a green rind 0.1 r thick and a pale layer of 0.08 r.
    cairo_arc_negative(cr, cx, cy, r, M_PI, 0);
    cairo_close_path(cr);
    setColour(cr, hex(0x1f7a2a));
    cairo_fill(cr);
    cairo_move_to(cr, cx - r * 0.9, cy);
    cairo_arc_negative(cr, cx, cy, r * 0.9, M_PI, 0);
    cairo_close_path(cr);
    setColour(cr, hex(0xd9f5b0));
    cairo_fill(cr);
    cairo_move_to(cr, cx - r * 0.82, cy);
    cairo_arc_negative(cr, cx, cy, r * 0.82, M_PI, 0);
    cairo_close_path(cr);
    setRadial(cr, cx, cy, r, {{0, hex(0xff6a7a)}, {1, hex(0xe0193a)}});
    cairo_fill(cr);
    for (int i = 0; i < 7; ++i) {
        // Seven seeds at half the radius, from 0.15 to about 0.85 pi, which keeps them below the
        // cut edge and clear of its corners.
        const double a = M_PI * (0.15 + i * 0.117);
        const double px = cx + std::cos(a) * r * 0.5;
        const double py = cy + std::sin(a) * r * 0.5;
        cairo_save(cr);
        cairo_translate(cr, px, py);
        cairo_rotate(cr, a);
        // The circle is squashed across the direction it points in, giving an oval aimed at the
        // centre. Restoring the state before the fill leaves the path as it was built, because
        // cairo stores points already transformed.
        cairo_scale(cr, 1, 0.6);
        pathCircle(cr, 0, 0, r * 0.06);
        cairo_restore(cr);
        setColour(cr, hex(0x1a0a0a));
        cairo_fill(cr);
    }
}

void paintGrapes(cairo_t* cr, const Symbol&, const Rect& b) {
    const double r = b.h * 0.11;
    const double cx = b.cx();
    const double top = b.cy() - b.h * 0.28;
    paintLeaf(cr, cx, top - r * 0.8, b.h * 0.3, -2.6, hex(0x3fa12c));
    static const int rows[] = {4, 3, 2, 1};
    for (int row = 0; row < 4; ++row) {
        for (int i = 0; i < rows[row]; ++i) {
            // Each row is centred and has one grape fewer than the row above, so its grapes sit
            // between those. Steps of 1.8 r across and 1.6 r down are less than a grape's width of
            // 2 r, so they overlap into a bunch.
            const double x = cx + (i - (rows[row] - 1) / 2.0) * r * 1.8;
            fillBall(cr, x, top + row * r * 1.6, r, hex(0x7b2fbf));
        }
    }
}

void paintOrange(cairo_t* cr, const Symbol&, const Rect& b) {
    const double r = b.h * 0.4;
    fillBall(cr, b.cx(), b.cy() + 2, r, hex(0xff8c1a));
    for (int i = 0; i < 14; ++i) {
        // Steps of 2.4 radians are close to the golden angle, so the dots do not fall into visible
        // spokes. Their distance from the centre cycles through seven values from 0.3 r to 0.6 r.
        const double a = i * 2.4;
        pathCircle(cr, b.cx() + std::cos(a) * r * (0.3 + 0.05 * (i % 7)), b.cy() + 2 + std::sin(a) * r * (0.3 + 0.05 * (i % 7)), 1.1);
        setColour(cr, hex(0xc25a00, 0.6));
        cairo_fill(cr);
    }
    paintLeaf(cr, b.cx(), b.cy() - r + 2, b.h * 0.3, -0.5, hex(0x3fa12c));
}

void paintLemon(cairo_t* cr, const Symbol&, const Rect& b) {
    const double w = b.h * 1.0;
    const double h = b.h * 0.66;
    const double cx = b.cx();
    const double cy = b.cy();
    cairo_move_to(cr, cx - w / 2, cy);
    // The two curves meet at the left and right ends, which gives the lemon its pointed tips. A
    // curve of this kind reaches three quarters of its control height, so 0.75 h gives about 0.56
    // h above and below the centre.
    cairo_curve_to(cr, cx - w * 0.4, cy - h * 0.75, cx + w * 0.4, cy - h * 0.75, cx + w / 2, cy);
    cairo_curve_to(cr, cx + w * 0.4, cy + h * 0.75, cx - w * 0.4, cy + h * 0.75, cx - w / 2, cy);
    cairo_close_path(cr);
    setRadial(cr, cx - w * 0.15, cy - h * 0.2, w * 0.6, {{0, hex(0xfffbb0)}, {0.5, hex(0xffe020)}, {1, hex(0xc9a000)}});
    cairo_fill_preserve(cr);
    setColour(cr, hex(0x8a6d00));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    paintLeaf(cr, cx + w * 0.35, cy - h * 0.3, b.h * 0.26, -0.9, hex(0x3fa12c));
}

void paintPlum(cairo_t* cr, const Symbol&, const Rect& b) {
    const double r = b.h * 0.38;
    cairo_save(cr);
    cairo_translate(cr, b.cx(), b.cy() + 3);
    // The ball is drawn at the origin under a vertical stretch, so its shading, highlight and
    // outline all become taller with it. The crease follows after the restore, in normal box
    // coordinates.
    cairo_scale(cr, 1.0, 1.1);
    fillBall(cr, 0, 0, r, hex(0x8e2a8f));
    cairo_restore(cr);
    cairo_move_to(cr, b.cx(), b.cy() - r * 0.9);
    cairo_curve_to(cr, b.cx() + r * 0.2, b.cy() + r * 0.2, b.cx() - r * 0.1, b.cy() + r * 0.7, b.cx() + r * 0.1, b.cy() + r);
    setColour(cr, hex(0x5a1560, 0.6));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    paintLeaf(cr, b.cx(), b.cy() - r * 1.05, b.h * 0.28, -0.4, hex(0x3fa12c));
}

void paintCrown(cairo_t* cr, const Symbol& s, const Rect& b) {
    const double h = b.h * 0.8;
    const double w = h * 1.35;
    const double x = b.cx() - w / 2;
    const double y = b.cy() - h / 2;
    // Starts at the left tip and runs over two valleys and the middle tip to the right one, then
    // back along the narrower base. The three tips are at heights 0.3 h, 0 and 0.3 h, and the
    // balls at the end of this function use the same numbers.
    pathPolygon(cr, {x, y + h * 0.3, x + w * 0.25, y + h * 0.55, x + w * 0.5, y, x + w * 0.75, y + h * 0.55,
                     x + w, y + h * 0.3, x + w * 0.88, y + h * 0.85, x + w * 0.12, y + h * 0.85});
    setVertical(cr, {x, y, w, h}, goldStops());
    cairo_fill_preserve(cr);
    setColour(cr, goldDark);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    const Rect band{x + w * 0.1, y + h * 0.78, w * 0.8, h * 0.2};
    pathRoundedRect(cr, band, 3);
    setVertical(cr, band, goldStops());
    cairo_fill_preserve(cr);
    setColour(cr, goldDark);
    // The line width of 1.6 set for the crown still applies to the band.
    cairo_stroke(cr);
    const Colour jewel = s.tint.a > 0 ? s.tint : palette::ruby;
    // Only the middle jewel takes the symbol's tint; the blue and green ones beside it are fixed.
    fillBall(cr, b.cx(), y + h * 0.88, h * 0.07, jewel);
    fillBall(cr, x + w * 0.3, y + h * 0.88, h * 0.055, palette::royal);
    fillBall(cr, x + w * 0.7, y + h * 0.88, h * 0.055, palette::emerald);
    for (const double px : {0.0, 0.5, 1.0}) {
        fillBall(cr, x + w * px, y + h * (px == 0.5 ? 0.0 : 0.3), h * 0.07, gold);
    }
}

// A heart, or a spade (a heart upside down on a stem), centred on (cx, cy).
void paintSuit(cairo_t* cr, double cx, double cy, double size, bool heart, Colour colour) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    if (!heart) {
        // Mirroring y turns the heart's tip upwards. The stem added below is given with negative y
        // for the same reason and so ends up at the bottom.
        cairo_scale(cr, 1, -1);
    }
    const double r = size * 0.27;
    cairo_new_path(cr);
    // The left lobe ends and the right one begins at the same point, (0, -0.4 r), which forms the
    // notch. The line to the tip and the closing line make the two straight sides.
    cairo_arc(cr, -r, -r * 0.4, r, M_PI * 0.75, M_PI * 2);
    cairo_arc(cr, r, -r * 0.4, r, M_PI, M_PI * 2.25);
    cairo_line_to(cr, 0, size * 0.5);
    cairo_close_path(cr);
    if (!heart) {
        cairo_move_to(cr, 0, -r * 0.2);
        cairo_line_to(cr, size * 0.18, -size * 0.55);
        cairo_line_to(cr, -size * 0.18, -size * 0.55);
        cairo_close_path(cr);
    }
    setColour(cr, colour);
    cairo_fill(cr);
    cairo_restore(cr);
}

void paintCard(cairo_t* cr, const Symbol& s, const Rect& b) {
    const double h = b.h * 0.98;
    const double w = h * 0.74;
    const Rect card{b.cx() - w / 2, b.cy() - h / 2, w, h};
    pathRoundedRect(cr, card, w * 0.12);
    setVertical(cr, card, {{0, palette::white}, {1, hex(0xe6e0f0)}});
    cairo_fill(cr);
    drawGoldRim(cr, card, w * 0.12, 2.5);
    Lettering look;
    look.face = Typeface::Display;
    look.size = h * 0.75;
    look.fill = {{0, lighter(s.tint, 0.3)}, {1, darker(s.tint, 0.3)}};
    look.outline = darker(s.tint, 0.6);
    look.outlineWidth = 1;
    drawFittedLetters(cr, look, s.text, {card.x + w * 0.12, card.y + h * 0.08, w * 0.76, h * 0.62});
    const bool red = s.tint.r > 0.5;
    paintSuit(cr, card.cx(), card.y + h * 0.82, h * 0.2, red, s.tint);
}

void paintBolt(cairo_t* cr, const Symbol& s, const Rect& b) {
    const double h = b.h * 0.95;
    const double x = b.cx() - h * 0.3;
    const double y = b.cy() - h / 2;
    const Colour c = s.tint.a > 0 ? s.tint : hex(0xffe640);
    paintGlow(cr, b.cx(), b.cy(), h * 0.55, withAlpha(c, 0.45));
    // Seven corners, given as fractions of the height from the left edge x. They span from 0.05 h
    // to 0.58 h, so starting 0.3 h left of the centre keeps the bolt near the middle.
    pathPolygon(cr, {x + h * 0.36, y, x + h * 0.05, y + h * 0.55, x + h * 0.3, y + h * 0.55,
                     x + h * 0.14, y + h, x + h * 0.58, y + h * 0.38, x + h * 0.33, y + h * 0.38, x + h * 0.55, y});
    setLinear(cr, x, y, x + h * 0.6, y + h, {{0, lighter(c, 0.7)}, {0.5, c}, {1, darker(c, 0.35)}});
    cairo_fill_preserve(cr);
    setColour(cr, darker(c, 0.65));
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// This is also what painterFor falls back on. The pale inner star has the same centre and nearly
// the same proportions, 0.25 to 0.55 against 0.45 to 1, so it looks like a raised face.
void paintStar(cairo_t* cr, const Symbol& s, const Rect& b) {
    const double r = b.h * 0.48;
    const Colour c = s.tint.a > 0 ? s.tint : gold;
    pathStar(cr, b.cx(), b.cy() + r * 0.06, r, r * 0.45, 5);
    setRadial(cr, b.cx() - r * 0.2, b.cy() - r * 0.3, r * 1.4, {{0, lighter(c, 0.7)}, {0.5, c}, {1, darker(c, 0.45)}});
    cairo_fill_preserve(cr);
    setColour(cr, darker(c, 0.65));
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    pathStar(cr, b.cx(), b.cy() + r * 0.06, r * 0.55, r * 0.25, 5);
    setColour(cr, withAlpha(palette::white, 0.35));
    cairo_fill(cr);
}

void paintHand(cairo_t* cr, const Symbol& s, const Rect& b) {
    const double h = b.h * 0.92;
    const double cx = b.cx();
    const double top = b.cy() - h / 2;
    const Colour skin = s.tint.a > 0 ? s.tint : hex(0xffc98f);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Each entry holds a finger's sideways offset, its top and its visible length, all as
    // fractions of h.
    static const double fingers[4][3] = {{-0.2, 0.1, 0.42}, {-0.065, 0.0, 0.5}, {0.07, 0.03, 0.46}, {0.2, 0.12, 0.36}};
    for (const auto& f : fingers) {
        // The extra 0.2 h pushes the finger's lower end under the palm. The first one ends at 0.1
        // + 0.42 + 0.2 = 0.72 h, while the palm begins at 0.42 h.
        const Rect finger{cx + f[0] * h - h * 0.06, top + f[1] * h, h * 0.12, f[2] * h + h * 0.2};
        pathRoundedRect(cr, finger, h * 0.06);
        fillShaded(cr, finger, skin, 1.3);
    }
    cairo_save(cr);
    cairo_translate(cr, cx - h * 0.26, top + h * 0.58);
    cairo_rotate(cr, -0.7);
    const Rect thumb{-h * 0.06, -h * 0.3, h * 0.12, h * 0.34};
    pathRoundedRect(cr, thumb, h * 0.06);
    fillShaded(cr, thumb, skin, 1.3);
    cairo_restore(cr);
    // Painted after the fingers and the thumb so that it hides their lower ends and outlines.
    const Rect palm{cx - h * 0.27, top + h * 0.42, h * 0.54, h * 0.52};
    pathRoundedRect(cr, palm, h * 0.16);
    fillShaded(cr, palm, skin, 1.3);
    Lettering look = goldLettering(h * 0.32);
    drawLettering(cr, look, "5", cx, top + h * 0.7);
}

void paintWheel(cairo_t* cr, const Symbol&, const Rect& b) {
    const double r = b.h * 0.45;
    const double cx = b.cx();
    const double cy = b.cy();
    pathCircle(cr, cx, cy, r);
    setVertical(cr, {cx - r, cy - r, 2 * r, 2 * r}, goldStops());
    cairo_fill(cr);
    static const unsigned colours[] = {0xe3193c, 0x2443b8, 0xf6c445, 0x1ec45f, 0x8a2be2, 0xff8a1f, 0xe3193c, 0x2443b8};
    for (int i = 0; i < 8; ++i) {
        cairo_move_to(cr, cx, cy);
        // The path already holds the centre, so the arc first draws a line out to its start;
        // closing it gives the second side of the slice. Here that joining line is wanted.
        cairo_arc(cr, cx, cy, r * 0.86, i * M_PI / 4, (i + 1) * M_PI / 4);
        cairo_close_path(cr);
        setColour(cr, hex(colours[i]));
        cairo_fill_preserve(cr);
        setColour(cr, withAlpha(palette::white, 0.8));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        // The studs lie at 0.93 r, in the middle of the gold ring between the slices at 0.86 r and
        // the edge.
        pathCircle(cr, cx + std::cos(a) * r * 0.93, cy + std::sin(a) * r * 0.93, r * 0.04);
        setColour(cr, palette::white);
        cairo_fill(cr);
    }
    // The hub covers the point where all slices meet. The red pointer comes last and reaches from
    // just above the wheel down to 0.7 r.
    fillBall(cr, cx, cy, r * 0.2, gold);
    pathPolygon(cr, {cx - r * 0.14, cy - r * 1.05, cx + r * 0.14, cy - r * 1.05, cx, cy - r * 0.7});
    setColour(cr, palette::ruby);
    cairo_fill(cr);
}

void paintMoneyBag(cairo_t* cr, const Symbol&, const Rect& b) {
    const double h = b.h * 0.92;
    const double cx = b.cx();
    const double top = b.cy() - h / 2;
    const Colour sack = hex(0xc8a064);
    // The sack is open at the top between -0.12 h and 0.12 h, and the gathered cloth starts from
    // the same two points. The gold tie, from 0.22 h to 0.29 h, is painted last to cover the seam
    // at 0.25 h.
    cairo_move_to(cr, cx - h * 0.12, top + h * 0.25);
    cairo_curve_to(cr, cx - h * 0.55, top + h * 0.45, cx - h * 0.5, top + h, cx, top + h);
    cairo_curve_to(cr, cx + h * 0.5, top + h, cx + h * 0.55, top + h * 0.45, cx + h * 0.12, top + h * 0.25);
    cairo_close_path(cr);
    fillShaded(cr, {cx - h / 2, top + h * 0.2, h, h * 0.8}, sack, 1.5);
    pathPolygon(cr, {cx - h * 0.12, top + h * 0.25, cx - h * 0.22, top + h * 0.02, cx, top + h * 0.1,
                     cx + h * 0.22, top + h * 0.02, cx + h * 0.12, top + h * 0.25});
    fillShaded(cr, {cx - h * 0.22, top, h * 0.44, h * 0.25}, sack, 1.3);
    const Rect tie{cx - h * 0.16, top + h * 0.22, h * 0.32, h * 0.07};
    pathRoundedRect(cr, tie, 2);
    setVertical(cr, tie, goldStops());
    cairo_fill(cr);
    Lettering look = goldLettering(h * 0.45);
    look.fill = {{0, hex(0x3fd46a)}, {1, hex(0x0c6b2a)}};
    look.outline = hex(0x083a16);
    drawLettering(cr, look, "$", cx, top + h * 0.64);
}

void paintBills(cairo_t* cr, const Symbol&, const Rect& b) {
    const double h = b.h * 0.7;
    const double w = h * 1.7;
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        // The notes are fanned out: turned by -0.12, 0 and 0.12 and placed 4 pixels below, on and
        // above the centre. Each one is drawn around the origin in its own saved state, so the
        // turns do not build up.
        cairo_translate(cr, b.cx(), b.cy() + (1 - i) * 4);
        cairo_rotate(cr, (i - 1) * 0.12);
        const Rect note{-w / 2, -h * 0.35, w, h * 0.7};
        pathRoundedRect(cr, note, 3);
        setVertical(cr, note, {{0, hex(0xbff0c0)}, {1, hex(0x4fa860)}});
        cairo_fill_preserve(cr);
        setColour(cr, hex(0x1d5a2a));
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
        pathRoundedRect(cr, note.inset(4), 2);
        setColour(cr, hex(0x2c7a3a, 0.7));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        pathCircle(cr, 0, 0, h * 0.22);
        setColour(cr, hex(0xe8fbe0));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    Lettering look = goldLettering(h * 0.42);
    look.fill = {{0, hex(0x2fa850)}, {1, hex(0x0c5a22)}};
    look.outline = palette::white;
    look.shadow = {};
    // Drawn once after the loop, so it stands upright over the topmost note.
    drawLettering(cr, look, "$", b.cx(), b.cy());
}

void paintGoldBar(cairo_t* cr, const Symbol&, const Rect& b) {
    const double h = b.h * 0.34;
    const double w = h * 2.6;
    // Draws one ingot around a centre point: a body that is narrower at the top, then a pale strip
    // for the light on its upper part. Two lie below, 1.04 w apart and so just not touching, and
    // the third goes on top in the middle.
    auto ingot = [&](double cx, double cy) {
        pathPolygon(cr, {cx - w * 0.38, cy - h / 2, cx + w * 0.38, cy - h / 2, cx + w / 2, cy + h / 2, cx - w / 2, cy + h / 2});
        setVertical(cr, {cx - w / 2, cy - h / 2, w, h}, goldStops());
        cairo_fill_preserve(cr);
        setColour(cr, goldDark);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        pathPolygon(cr, {cx - w * 0.3, cy - h * 0.3, cx + w * 0.3, cy - h * 0.3, cx + w * 0.34, cy - h * 0.05, cx - w * 0.34, cy - h * 0.05});
        setColour(cr, withAlpha(palette::goldLight, 0.7));
        cairo_fill(cr);
    };
    ingot(b.cx() - w * 0.52, b.cy() + h * 0.55);
    ingot(b.cx() + w * 0.52, b.cy() + h * 0.55);
    ingot(b.cx(), b.cy() - h * 0.5);
    drawSparkle(cr, b.cx() + w * 0.3, b.cy() - h, h * 0.35, palette::white);
}

void paintBadge(cairo_t* cr, const Symbol& s, const Rect& b) {
    const double h = b.h * 0.78;
    const double w = std::min(b.w * 0.9, std::max(h * 1.1, h * 0.42 * s.text.size() + h * 0.5));
    const Rect badge{b.cx() - w / 2, b.cy() - h / 2, w, h};
    paintGlow(cr, b.cx(), b.cy(), w * 0.6, withAlpha(s.tint, 0.4));
    pathRoundedRect(cr, badge, h * 0.3);
    setVertical(cr, badge, {{0, lighter(s.tint, 0.45)}, {0.5, s.tint}, {1, darker(s.tint, 0.45)}});
    cairo_fill(cr);
    paintGloss(cr, badge, h * 0.3, 0.45);
    drawGoldRim(cr, badge, h * 0.3, 3);
    drawFittedLetters(cr, goldLettering(h * 0.75), s.text, badge.inset(h * 0.14));
}

void paintTile(cairo_t* cr, const Symbol& s, const Rect& b) {
    const double h = b.h * 0.86;
    const Rect tile{b.cx() - h / 2, b.cy() - h / 2, h, h};
    pathRoundedRect(cr, tile, h * 0.2);
    setVertical(cr, tile, {{0, lighter(s.tint, 0.5)}, {0.5, s.tint}, {1, darker(s.tint, 0.5)}});
    cairo_fill(cr);
    paintGloss(cr, tile, h * 0.2, 0.4);
    drawGoldRim(cr, tile, h * 0.2, 2.5);
    drawFittedLetters(cr, whiteLettering(h * 0.8), s.text, tile.inset(h * 0.14));
}

void paintFlame(cairo_t* cr, const Symbol& s, const Rect& b) {
    const double h = b.h * 0.95;
    const double cx = b.cx();
    const double bottom = b.cy() + h / 2;
    auto tongue = [&](double scale, Stops stops) {
        const double w = h * 0.6 * scale;
        const double t = h * scale;
        cairo_move_to(cr, cx, bottom - t);
        cairo_curve_to(cr, cx + w * 0.2, bottom - t * 0.75, cx + w * 0.9, bottom - t * 0.55, cx + w * 0.6, bottom - t * 0.2);
        cairo_curve_to(cr, cx + w * 0.5, bottom, cx - w * 0.5, bottom, cx - w * 0.6, bottom - t * 0.2);
        cairo_curve_to(cr, cx - w * 0.9, bottom - t * 0.5, cx - w * 0.1, bottom - t * 0.6, cx, bottom - t);
        cairo_close_path(cr);
        setVertical(cr, {cx - w, bottom - t, 2 * w, t}, stops);
        cairo_fill(cr);
    };
    tongue(1.0, {{0, hex(0xff5a1a)}, {1, hex(0xb3100c)}});
    tongue(0.72, {{0, hex(0xffa21e)}, {1, hex(0xff4a10)}});
    tongue(0.45, {{0, hex(0xfff38a)}, {1, hex(0xffb020)}});
    if (!s.text.empty()) {
        drawFittedLetters(cr, goldLettering(h * 0.5), s.text, {cx - h * 0.4, bottom - h * 0.55, h * 0.8, h * 0.45});
    }
}

using Painter = void (*)(cairo_t*, const Symbol&, const Rect&);

// A new Icon needs a case here. The switch has no default label, which lets a compiler warn about
// a value without a case; a value that matches none still gets a painter, the star.
Painter painterFor(Icon icon) {
    switch (icon) {
        case Icon::Seven: return paintSeven;
        case Icon::Bar: return paintBar;
        case Icon::Cherry: return paintCherry;
        case Icon::Bell: return paintBell;
        case Icon::Gem: return paintGem;
        case Icon::Clover: return paintClover;
        case Icon::Horseshoe: return paintHorseshoe;
        case Icon::PotOfGold: return paintPotOfGold;
        case Icon::Coin: return paintCoin;
        case Icon::Die: return paintDie;
        case Icon::Bomb: return paintBomb;
        case Icon::Dynamite: return paintDynamite;
        case Icon::Explosion: return paintExplosion;
        case Icon::Chip: return paintChip;
        case Icon::Watermelon: return paintWatermelon;
        case Icon::Grapes: return paintGrapes;
        case Icon::Orange: return paintOrange;
        case Icon::Lemon: return paintLemon;
        case Icon::Plum: return paintPlum;
        case Icon::Crown: return paintCrown;
        case Icon::Card: return paintCard;
        case Icon::Bolt: return paintBolt;
        case Icon::Star: return paintStar;
        case Icon::Hand: return paintHand;
        case Icon::Wheel: return paintWheel;
        case Icon::MoneyBag: return paintMoneyBag;
        case Icon::Bills: return paintBills;
        case Icon::GoldBar: return paintGoldBar;
        case Icon::Badge: return paintBadge;
        case Icon::Tile: return paintTile;
        case Icon::Flame: return paintFlame;
    }
    return paintStar;
}

}  // namespace

void drawSymbol(cairo_t* cr, const Symbol& symbol, const Rect& box) {
    cairo_save(cr);
    // Round joins keep sharp corners from growing long spikes in painters that do not choose a
    // join themselves. The restore undoes this along with caps, widths and colours left by the
    // painter, so one symbol does not affect the next.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    painterFor(symbol.icon)(cr, symbol, box);
    cairo_restore(cr);
}

// Returns a new picture of the same size and leaves the given one unchanged. Glow and border go
// down first so that the symbol lies over them, and a pale tint finishes it.
Canvas makeLitSymbol(const Canvas& symbol) {
    Canvas lit(symbol.width(), symbol.height());
    cairo_t* cr = lit.cr();
    const Rect all{0, 0, static_cast<double>(symbol.width()), static_cast<double>(symbol.height())};
    cairo_save(cr);
    cairo_translate(cr, all.cx(), all.cy());
    // Stretches the round glow into an oval with the proportions of the picture: at 120 by 80 its
    // radius is 49.6 upwards and 74.4 sideways.
    cairo_scale(cr, all.w / all.h, 1.0);
    paintGlow(cr, 0, 0, all.h * 0.62, hex(0xfff0a0, 0.95));
    cairo_restore(cr);
    // Moving in by 1.5, half the line width of 3, makes the border end exactly at the edge of the
    // canvas.
    pathRoundedRect(cr, all.inset(1.5), 10);
    setColour(cr, withAlpha(palette::goldLight, 0.9));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_set_source_surface(cr, symbol.surface(), 0, 0);
    cairo_paint(cr);
    // Brighten the picture itself, only where it is drawn.
    cairo_set_source_rgba(cr, 1, 1, 0.85, 0.28);
    // The mask takes the symbol's own opacity, so transparent parts keep the glow as it is and
    // solid parts receive 28 percent of the pale yellow.
    cairo_mask_surface(cr, symbol.surface(), 0, 0);
    return lit;
}

}  // namespace assetgen
