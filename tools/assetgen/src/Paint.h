// Drawing verbs shared by every picture: colours, gradients, rounded shapes, glows and lettering.
// Coordinates are cairo's: pixels, origin top-left, y downwards.
#pragma once

#include <cairo.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Fonts.h"

namespace assetgen {

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with an opacity.
constexpr Colour hex(unsigned rgb, double alpha = 1.0) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}
Colour mix(Colour a, Colour b, double t);
Colour lighter(Colour c, double t);  // towards white
Colour darker(Colour c, double t);   // towards black
Colour withAlpha(Colour c, double alpha);

struct Stop {
    double at;
    Colour colour;
};
using Stops = std::vector<Stop>;

struct Rect {
    double x, y, w, h;
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
    Rect inset(double d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
};

void setColour(cairo_t* cr, Colour c);
void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, const Stops& stops);
void setVertical(cairo_t* cr, const Rect& r, const Stops& stops);
void setRadial(cairo_t* cr, double cx, double cy, double radius, const Stops& stops);

void pathRoundedRect(cairo_t* cr, const Rect& r, double radius);
void pathCircle(cairo_t* cr, double cx, double cy, double radius);
void pathStar(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double turn = 0);
// A closed polygon through the given x, y pairs.
void pathPolygon(cairo_t* cr, std::initializer_list<double> xy);

// A round halo fading from the colour at the centre to nothing at the radius.
void paintGlow(cairo_t* cr, double cx, double cy, double radius, Colour colour);
// A glossy white sheen over the upper part of the current clip-free rectangle.
void paintGloss(cairo_t* cr, const Rect& r, double radius, double strength);

struct Lettering {
    Typeface face = Typeface::Display;
    double size = 32;
    Stops fill;                    // vertical over the letters' ink
    Colour outline{0, 0, 0, 0};    // no outline when transparent
    double outlineWidth = 0;
    Colour shadow{0, 0, 0, 0};     // no shadow when transparent
    double shadowOffset = 0;
};

// Size of the ink of a text (width, height) in the given face and size.
struct TextBox {
    double width, height;
};
TextBox measureText(cairo_t* cr, Typeface face, double size, const std::string& text);
// The largest size up to `size` at which the text fits into the box.
double fitTextSize(cairo_t* cr, Typeface face, double size, const std::string& text,
                   double maxWidth, double maxHeight);
// Draws the text with its ink centred on (cx, cy).
void drawLettering(cairo_t* cr, const Lettering& look, const std::string& text, double cx,
                   double cy);

}  // namespace assetgen
