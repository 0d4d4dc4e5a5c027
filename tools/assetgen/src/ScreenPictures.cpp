#include "ScreenPictures.h"

#include <cmath>

#include "Icons.h"
#include "ImageFiles.h"
#include "Style.h"

namespace assetgen {

namespace {

using namespace palette;

// Covers every design area the game picks (up to 1136 x 640 and 1024 x 768).
Canvas makeBackdrop() {
    Canvas c(1136, 768);
    cairo_t* cr = c.cr();
    const double cx = 568, cy = 384;
    setRadial(cr, cx, cy * 0.8, 760, {{0, hex(0x4a1c8c)}, {0.45, hex(0x24094e)}, {1, hex(0x07021a)}});
    cairo_paint(cr);
    for (int i = 0; i < 36; ++i) {
        // 36 rays, 10 degrees apart and about 3.4 degrees wide. Their length of 1200 exceeds the
        // 686 pixels from the centre to a corner, so their outer ends lie off the canvas.
        const double a = i * M_PI / 18;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a) * 1200, cy + std::sin(a) * 1200);
        cairo_line_to(cr, cx + std::cos(a + 0.06) * 1200, cy + std::sin(a + 0.06) * 1200);
        cairo_close_path(cr);
    }
    setColour(cr, hex(0xb48cff, 0.05));
    cairo_fill(cr);
    // Soft bokeh lights, placed by a fixed sequence.
    unsigned seed = 12345;
    // A small generator in place of a library one, so that each run starts from the same seed. The
    // unsigned product wraps by design, and 15 of the upper bits are scaled to 0 to 1, both ends
    // included.
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 16) & 0x7fff) / 32767.0;
    };
    for (int i = 0; i < 60; ++i) {
        const double x = next() * 1136;
        const double y = next() * 768;
        const double r = 8 + next() * 40;
        // The draws share one sequence, so adding or removing a call to next() moves all lights
        // and sparkles after it.
        const Colour colour = next() < 0.5 ? hex(0xffd86a, 0.10 + next() * 0.12) : hex(0x9a7aff, 0.08 + next() * 0.1);
        paintGlow(cr, x, y, r, colour);
    }
    for (int i = 0; i < 40; ++i) {
        drawSparkle(cr, next() * 1136, next() * 768, 2 + next() * 5, hex(0xffffff, 0.5 + next() * 0.4));
    }
    return c;
}

Canvas makeLogo() {
    Canvas c(600, 240);
    cairo_t* cr = c.cr();
    // The glow goes under the plate, the gloss over its fill and the rim over both; the title
    // comes later, so it can lie across the halo.
    paintGlow(cr, 300, 110, 260, hex(0xffd86a, 0.35));
    const Rect plate{40, 150, 520, 70};
    pathRoundedRect(cr, plate, 35);
    setVertical(cr, plate, {{0, hex(0xff4a64)}, {0.5, ruby}, {1, hex(0x7a0a20)}});
    cairo_fill(cr);
    paintGloss(cr, plate, 35, 0.35);
    drawGoldRim(cr, plate, 35, 4);
    Lettering title = goldLettering(150);
    title.outlineWidth = 7;
    drawCaption(cr, title, "LANTERNA", {30, 8, 540, 140});
    drawCaption(cr, whiteLettering(56), "CASINO  SLOTS", plate.inset(10));
    drawSparkle(cr, 70, 40, 14, white);
    drawSparkle(cr, 535, 120, 11, white);
    return c;
}

Canvas makeSpinner() {
    Canvas c(72, 72);
    cairo_t* cr = c.cr();
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        // Twelve dots, 30 degrees apart, grow along the circle from opacity 0.15 and radius 3 to
        // opacity 1 and radius 6.5. Dividing by 11 makes the last dot reach the full values.
        const double alpha = 0.15 + 0.85 * i / 11.0;
        pathCircle(cr, 36 + std::cos(a) * 26, 36 + std::sin(a) * 26, 3 + 3.5 * i / 11.0);
        setColour(cr, withAlpha(mix(goldLight, gold, i / 11.0), alpha));
        cairo_fill(cr);
    }
    return c;
}

Canvas makeAboutBox() {
    Canvas c(700, 480);
    cairo_t* cr = c.cr();
    const Rect r{6, 6, 688, 468};
    drawPanel(cr, r, 34, plum, 8);
    drawCaption(cr, goldLettering(60), "ABOUT US", {200, 30, 300, 64});
    // The gold line fades to clear at both ends; the gradient runs over the same 100 to 600 as the
    // rectangle.
    setLinear(cr, 100, 0, 600, 0, {{0, withAlpha(gold, 0)}, {0.5, gold}, {1, withAlpha(gold, 0)}});
    cairo_rectangle(cr, 100, 110, 500, 3);
    cairo_fill(cr);
    static const char* lines[] = {"LANTERNA CASINO SLOTS", "EIGHTEEN MACHINES FOR YOUR TV",
                                  "PLAY WITH THE REMOTE: ARROWS, OK, BACK, PLAY/PAUSE",
                                  "COINS HAVE NO CASH VALUE. FOR FUN ONLY.", "VERSION 3.7.6"};
    for (size_t i = 0; i < std::size(lines); ++i) {
        Lettering look = i == 0 ? goldLettering(40) : whiteLettering(30);
        // Rows start at 140 and are 56 apart, so the fifth ends at 364 + 44 = 408, above the hint
        // at 430. A sixth row would run into it.
        drawCaption(cr, look, lines[i], {60, 140 + i * 56.0, 580, 44});
    }
    drawCaption(cr, whiteLettering(22), "PRESS BACK TO CLOSE", {220, 430, 260, 26});
    return c;
}

Canvas makeDefaultAvatar() {
    Canvas c(120, 120);
    cairo_t* cr = c.cr();
    setVertical(cr, {0, 0, 120, 120}, {{0, hex(0x6b4ab8)}, {1, hex(0x2a1060)}});
    // Paints the whole canvas, corners included, because this picture is stored as JPEG, which has
    // no transparency.
    cairo_paint(cr);
    drawPersonIcon(cr, 60, 66, 90, hex(0xd8ccf4));
    return c;
}

Canvas makeConnectButton() {
    Canvas c(280, 70);
    cairo_t* cr = c.cr();
    drawButtonBody(cr, {2, 2, 276, 66}, 20, hex(0x3b5bb8), false);
    drawRoundGlyph(cr, 40, 35, 20, hex(0x2a4aa0), "f", Typeface::Sans);
    drawCaption(cr, whiteLettering(36), "CONNECT", {74, 16, 190, 38});
    return c;
}

}  // namespace

void writeScreenPictures(const OutputDir& out) {
    out.write("ui/bg.jpg", encodeJpeg(makeBackdrop(), 90));
    out.write("ui/loading.png", encodePng(makeSpinner()));
    out.write("ui/avatar_default.jpg", encodeJpeg(makeDefaultAvatar(), 92));
    const Canvas logo = makeLogo();
    const Canvas aboutBox = makeAboutBox();
    const Canvas connectButton = makeConnectButton();
    out.write("ui/logo.png", encodePng(logo));
    out.write("ui/about_us_dialog.png", encodePng(aboutBox));
    out.write("ui/facebook_connect_btn.png", encodePng(connectButton));
    out.write("ui/pictures.captions", encodeCaptionList({{"ui/logo.png", "", &logo.captions()},
                                                        {"ui/about_us_dialog.png", "", &aboutBox.captions()},
                                                        {"ui/facebook_connect_btn.png", "", &connectButton.captions()}}));
}

}  // namespace assetgen
