/*
 * Draws the pictures of the bar at the top of the screen, each on a canvas of its own, and packs
 * them into the sheet "ui/topbar". The make functions do not depend on each other;
 * writeTopBarSheet() calls them, gives each picture its frame name and writes the sheet once all
 * are added. Coordinates are canvas pixels with y pointing down.
 */
#include <cmath>

#include "Icons.h"
#include "ScreenSheets.h"
#include "SpriteSheet.h"
#include "Style.h"

namespace assetgen {

namespace {

using namespace palette;

constexpr int kBarWidth = 1136;  // the widest design area
constexpr int kBarHeight = 66;

Canvas makeBar() {
    Canvas c(kBarWidth, kBarHeight);
    cairo_t* cr = c.cr();
    // The body stops at y = 62, leaving the last 4 rows for the gold strip drawn below.
    const Rect r{0, 0, static_cast<double>(kBarWidth), kBarHeight - 4.0};
    setVertical(cr, r, {{0, hex(0x4a1a86)}, {0.55, plum}, {1, hex(0x1a0638)}});
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_fill(cr);
    paintGloss(cr, r, 0, 0.18);
    setVertical(cr, {0, r.h, r.w, 4}, goldStops());
    cairo_rectangle(cr, 0, r.h, r.w, 4);
    cairo_fill(cr);
    return c;
}

Canvas makeBalanceBox() {
    Canvas c(232, 46);
    drawInset(c.cr(), {1, 1, 230, 44}, 22);
    drawGoldRim(c.cr(), {1, 1, 230, 44}, 22, 2.5);
    return c;
}

Canvas makeCoin() {
    Canvas c(40, 40);
    drawCoinIcon(c.cr(), 20, 19, 17);
    return c;
}

Canvas makeExperienceBox() {
    Canvas c(272, 40);
    drawInset(c.cr(), {8, 4, 262, 32}, 16);
    drawGoldRim(c.cr(), {8, 4, 262, 32}, 16, 2);
    return c;
}

Canvas makeExperienceFill() {
    Canvas c(202, 18);
    cairo_t* cr = c.cr();
    // The corner radius of 8 is half the height of 16, so the ends are half circles.
    const Rect r{1, 1, 200, 16};
    pathRoundedRect(cr, r, 8);
    setVertical(cr, r, {{0, hex(0xb8ffd0)}, {0.45, hex(0x2ee07a)}, {1, hex(0x0a8a3a)}});
    cairo_fill(cr);
    paintGloss(cr, r, 8, 0.5);
    return c;
}

Canvas makeLevelHat() {
    Canvas c(56, 52);
    cairo_t* cr = c.cr();
    pathStar(cr, 28, 27, 25, 17, 8, 0.2);
    setVertical(cr, {0, 2, 56, 50}, goldStops());
    // Keeps the star's path, so the dark outline follows the same shape.
    cairo_fill_preserve(cr);
    setColour(cr, goldDark);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    pathCircle(cr, 28, 27, 15);
    // The gradient is centred up and left of the disc's own centre (28, 27), which puts the
    // highlight off-centre. The disc is drawn last to cover the middle of the star.
    setRadial(cr, 24, 22, 20, {{0, hex(0xfff6c8)}, {1, hex(0xf0b838)}});
    cairo_fill(cr);
    return c;
}

Canvas makeBonusBox() {
    Canvas c(232, 50);
    drawInset(c.cr(), {1, 1, 230, 48}, 24);
    drawGoldRim(c.cr(), {1, 1, 230, 48}, 24, 2.5);
    return c;
}

// Both states share size, body and icon position and differ only in colour and the lit flag, so
// swapping one for the other does not shift the picture.
Canvas makeBonusButton(bool lit) {
    Canvas c(216, 42);
    cairo_t* cr = c.cr();
    drawButtonBody(cr, {2, 2, 212, 38}, 19, lit ? hex(0xff7a1a) : hex(0xd8501a), lit);
    drawGiftIcon(cr, 24, 21, 26);
    return c;
}

Canvas makeMenuButton() {
    Canvas c(86, 46);
    cairo_t* cr = c.cr();
    drawButtonBody(cr, {2, 2, 82, 42}, 14, violet, false);
    // The play/pause key opens the menu.
    drawArrowHead(cr, 22, 23, 16, 0, white);
    // The two bars run from y = 15 to 31, centred on 23 like the arrow head and the canvas itself.
    cairo_rectangle(cr, 31, 15, 4, 16);
    cairo_rectangle(cr, 38, 15, 4, 16);
    setColour(cr, white);
    cairo_fill(cr);
    drawCaption(cr, whiteLettering(20), "MENU", {46, 13, 34, 20});
    return c;
}

// The winner ticker hanging below the bar: avatar slot at the left, the line beside it.
Canvas makePromptBox() {
    Canvas c(500, 80);
    cairo_t* cr = c.cr();
    // The margins of 2 at the sides and bottom leave room for the outer half of the 3-wide
    // outline. At the top that half falls outside the canvas, where the box meets the bar.
    const Rect r{2, 0, 496, 78};
    cairo_new_path(cr);
    cairo_move_to(cr, r.x, r.y);
    cairo_line_to(cr, r.x + r.w, r.y);
    cairo_line_to(cr, r.x + r.w, r.y + r.h - 24);
    // With y pointing down, this arc turns from the right side to the bottom and the next from the
    // bottom to the left side. Cairo joins them with a straight line, and closing the path adds
    // the left edge; the top corners stay square.
    cairo_arc(cr, r.x + r.w - 24, r.y + r.h - 24, 24, 0, M_PI / 2);
    cairo_arc(cr, r.x + 24, r.y + r.h - 24, 24, M_PI / 2, M_PI);
    cairo_close_path(cr);
    setVertical(cr, r, {{0, hex(0x12052b)}, {1, hex(0x3a1370)}});
    cairo_fill_preserve(cr);
    setVertical(cr, r, goldStops());
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Avatar frame centred at (90, 33) measured from the bottom.
    pathRoundedRect(cr, {69, 80 - 33 - 21, 42, 42}, 6);
    // The gradient starts at 26 because 80 - 33 - 21 = 26 is the top of the frame.
    setVertical(cr, {69, 26, 42, 42}, goldStops());
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    drawSparkle(cr, 30, 40, 8, gold);
    return c;
}

}  // namespace

void writeTopBarSheet(const OutputDir& out) {
    SpriteSheet sheet("ui/topbar");
    sheet.add("topbar_bg.png", makeBar());
    sheet.add("sale_label_bg.png", makeBalanceBox());
    sheet.add("coin.png", makeCoin());
    sheet.add("exp_bg.png", makeExperienceBox());
    sheet.add("exp_progress.png", makeExperienceFill());
    sheet.add("exp_lv_hat.png", makeLevelHat());
    sheet.add("free_bonus_btn_bg.png", makeBonusBox());
    sheet.add("free_bonus_btn_dark.png", makeBonusButton(false));
    sheet.add("free_bonus_btn_light.png", makeBonusButton(true));
    sheet.add("menu_btn.png", makeMenuButton());
    sheet.add("prompt_bg.png", makePromptBox());
    sheet.write(out, nullptr);
}

}  // namespace assetgen
