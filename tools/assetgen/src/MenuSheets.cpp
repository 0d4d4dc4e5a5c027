// The side menu's items and the remote-control guide.
#include <cmath>
#include <functional>

#include "Icons.h"
#include "ScreenSheets.h"
#include "SpriteSheet.h"
#include "Style.h"

namespace assetgen {

namespace {

using namespace palette;

using IconPainter = std::function<void(cairo_t*, double cx, double cy, Colour)>;

// Paints one state of a menu item, back to front: body, icon, caption. The icon comes as a
// callback that receives its centre and the ink colour of this state, so the layout is written
// once for all items.
Canvas makeMenuItem(const std::string& caption, const IconPainter& icon, bool highlighted) {
    Canvas c(153, 80);
    cairo_t* cr = c.cr();
    const Rect r{3, 3, 147, 74};
    if (highlighted) {
        // Must come before the button body, which then covers its middle. The radius of 90 exceeds
        // the 86 pixels from the centre to a corner, so the halo reaches the whole margin and is
        // cut by the canvas.
        paintGlow(cr, r.cx(), r.cy(), 90, hex(0xffd86a, 0.35));
        drawButtonBody(cr, r, 16, hex(0xb8860b), true);
    } else {
        pathRoundedRect(cr, r, 16);
        setVertical(cr, r, {{0, hex(0x2a0e52, 0.9)}, {1, hex(0x12052b, 0.9)}});
        cairo_fill(cr);
        pathRoundedRect(cr, r.inset(1), 15);
        setColour(cr, withAlpha(lilac, 0.5));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    const Colour ink = highlighted ? white : hex(0xe0d4ff);
    icon(cr, 36, 40, ink);
    Lettering look = whiteLettering(30);
    if (highlighted) {
        look.fill = {{0, white}, {1, goldLight}};
    }
    drawCaption(cr, look, caption, {62, 22, 84, 36});
    return c;
}

// Adds both states under one stem: "shop" gives shop_normal.png and shop_highlight.png. Sharing
// caption and icon keeps the two from drifting apart.
void addMenuItem(SpriteSheet& sheet, const std::string& stem, const std::string& caption,
                 const IconPainter& icon) {
    sheet.add(stem + "_normal.png", makeMenuItem(caption, icon, false));
    sheet.add(stem + "_highlight.png", makeMenuItem(caption, icon, true));
}

Canvas makeControllerPad() {
    Canvas c(360, 360);
    cairo_t* cr = c.cr();
    pathCircle(cr, 180, 180, 176);
    // The gradient is centred up and to the left of the disc's own centre, which makes the pad
    // look lit from there. The farthest point of the disc is about 234 away, inside the radius of
    // 260, so the last stop is approached but not reached.
    setRadial(cr, 150, 130, 260, {{0, hex(0x4a2288)}, {0.7, plum}, {1, night}});
    cairo_fill(cr);
    pathCircle(cr, 180, 180, 172);
    setVertical(cr, {0, 0, 360, 360}, goldStops());
    // A 7-pixel stroke at radius 172 covers 168.5 to 175.5, which stays just within the disc of
    // radius 176.
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    // The cross of the direction pad under the key sprites.
    cairo_new_path(cr);
    // Both bars go into one path and are filled once. Two separate fills with this translucent
    // colour would darken the square where the bars cross.
    pathRoundedRect(cr, {135, 20, 90, 320}, 24);
    pathRoundedRect(cr, {20, 135, 320, 90}, 24);
    setColour(cr, hex(0x0a0218, 0.75));
    cairo_fill(cr);
    return c;
}

Canvas makeGuideKey(double angle, bool lit) {
    Canvas c(84, 84);
    cairo_t* cr = c.cr();
    if (lit) {
        // The halo's radius equals half the canvas, so it fades to nothing right at the edge. The
        // 10-pixel margin around the key is where it shows.
        paintGlow(cr, 42, 42, 42, hex(0xffe070, 0.85));
    }
    pathRoundedRect(cr, {10, 10, 64, 64}, 16);
    // The type is spelled out because the branches of a conditional expression cannot be bare
    // brace lists.
    setVertical(cr, {10, 10, 64, 64}, lit ? Stops{{0, goldLight}, {1, hex(0xe09a1a)}}
                                          : Stops{{0, hex(0x5a3a9a)}, {1, hex(0x2a1050)}});
    cairo_fill(cr);
    drawGoldRim(cr, {10, 10, 64, 64}, 16, 2.5);
    drawArrowHead(cr, 42, 42, 34, angle, lit ? ruby : white);
    return c;
}

// The guide shows the remote at under a third of its size: the key is large enough for its
// "OK" to read there.
Canvas makeGuideCentre(bool lit) {
    Canvas c(128, 128);
    cairo_t* cr = c.cr();
    if (lit) {
        paintGlow(cr, 64, 64, 64, hex(0xffe070, 0.85));
    }
    drawRoundGlyph(cr, 64, 64, 50, lit ? hex(0xff9a1a) : emerald, "OK");
    return c;
}

}  // namespace

// Painters that ignore the colour argument look the same in both states; for those items the
// highlight shows only in the body, glow and caption. The two sound items differ in caption and in
// the last flag given to the speaker icon.
void writeTvMenuSheet(const OutputDir& out) {
    SpriteSheet sheet("ui/tv_menu");
    addMenuItem(sheet, "menu", "MENU", [](cairo_t* cr, double x, double y, Colour c) { drawLinesIcon(cr, x, y, 34, c); });
    addMenuItem(sheet, "shop", "SHOP", [](cairo_t* cr, double x, double y, Colour c) { drawCartIcon(cr, x, y, 40, c); });
    addMenuItem(sheet, "bonus", "BONUS", [](cairo_t* cr, double x, double y, Colour) { drawGiftIcon(cr, x, y, 40); });
    addMenuItem(sheet, "autospin", "AUTO", [](cairo_t* cr, double x, double y, Colour c) { drawCycleIcon(cr, x, y, 40, c); });
    addMenuItem(sheet, "sound_open", "SOUND", [](cairo_t* cr, double x, double y, Colour c) { drawSpeakerIcon(cr, x, y, 40, c, false); });
    addMenuItem(sheet, "sound_close", "MUTED", [](cairo_t* cr, double x, double y, Colour c) { drawSpeakerIcon(cr, x, y, 40, c, true); });
    addMenuItem(sheet, "help", "HELP", [](cairo_t* cr, double x, double y, Colour) { drawRoundGlyph(cr, x, y, 18, royal, "?"); });
    addMenuItem(sheet, "about_us", "ABOUT", [](cairo_t* cr, double x, double y, Colour) { drawRoundGlyph(cr, x, y, 18, violet, "i", Typeface::Sans); });
    sheet.write(out, nullptr);
}

void writeControllerGuideSheet(const OutputDir& out) {
    SpriteSheet sheet("ui/controller_guide");
    sheet.add("controller_pan.png", makeControllerPad());
    struct Key {
        const char* stem;
        double angle;
    };
    // Angles are in radians. With y growing downwards cairo's angles run clockwise, so 0 is right,
    // M_PI left, -M_PI / 2 up and M_PI / 2 down.
    for (const Key& key : {Key{"prev", M_PI}, Key{"next", 0}, Key{"bet_add", -M_PI / 2}, Key{"bet_reduce", M_PI / 2}}) {
        sheet.add(std::string(key.stem) + "_normal.png", makeGuideKey(key.angle, false));
        sheet.add(std::string(key.stem) + "_light.png", makeGuideKey(key.angle, true));
    }
    sheet.add("spin_normal.png", makeGuideCentre(false));
    sheet.add("spin_light.png", makeGuideCentre(true));
    sheet.write(out, nullptr);
}

}  // namespace assetgen
