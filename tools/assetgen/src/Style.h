// The house look of the game's art: deep purple and blue grounds, metallic gold trims, glossy
// gradients and soft glows. Every picture family builds from these pieces.
#pragma once

#include <string>

#include "Canvas.h"
#include "Paint.h"

namespace assetgen {

namespace palette {
inline constexpr Colour night = hex(0x12052b);
inline constexpr Colour plum = hex(0x34105e);
inline constexpr Colour violet = hex(0x6b2fc0);
inline constexpr Colour lilac = hex(0xb48cff);
inline constexpr Colour navy = hex(0x0b1450);
inline constexpr Colour royal = hex(0x2443b8);
inline constexpr Colour sky = hex(0x58c8ff);
inline constexpr Colour gold = hex(0xf6c445);
inline constexpr Colour goldLight = hex(0xfff3b0);
inline constexpr Colour goldDark = hex(0x8a5a0c);
inline constexpr Colour ruby = hex(0xe3193c);
inline constexpr Colour emerald = hex(0x1ec45f);
inline constexpr Colour orange = hex(0xff8a1f);
inline constexpr Colour ivory = hex(0xfff8e6);
inline constexpr Colour silver = hex(0xd9dde8);
inline constexpr Colour white = hex(0xffffff);
}  // namespace palette

// Polished gold, top to bottom.
Stops goldStops();
// A coloured body, light at the top, deep at the bottom.
Stops bodyStops(Colour base);

// A metallic gold ring along a rounded rectangle.
void drawGoldRim(cairo_t* cr, const Rect& r, double radius, double width);
// A panel: deep gradient body, gold rim, inner glow line, faint gloss.
void drawPanel(cairo_t* cr, const Rect& r, double radius, Colour base, double rimWidth,
               Colour innerLine = palette::lilac);
// A recessed dark display window (counters, labels).
void drawInset(cairo_t* cr, const Rect& r, double radius);
// A glossy button body; lit buttons glow and are brighter.
void drawButtonBody(cairo_t* cr, const Rect& r, double radius, Colour base, bool lit);
// A row of glowing light bulbs from x0 to x1.
void drawBulbRow(cairo_t* cr, double x0, double x1, double y, int count, Colour glass = hex(0xffc640));
// A four-pointed sparkle.
void drawSparkle(cairo_t* cr, double cx, double cy, double size, Colour colour);

// Letters in gold with a dark outline and a drop shadow.
Lettering goldLettering(double size, Typeface face = Typeface::Display);
// White letters with a soft dark outline.
Lettering whiteLettering(double size, Typeface face = Typeface::Display);
// A caption fitted into the box and centred in it, noted on the picture as text to be read.
void drawCaption(cairo_t* cr, Lettering look, const std::string& text, const Rect& box);
// Letters fitted into the box that belong to a picture's shape (a symbol's "BAR") rather than
// being read: not noted as a caption.
void drawFittedLetters(cairo_t* cr, Lettering look, const std::string& text, const Rect& box);

// A button picture of the given size with its caption, normal or lit.
Canvas makeButton(int width, int height, Colour base, const std::string& caption, bool lit);

}  // namespace assetgen
