// The dialog boards and buttons, the daily cup board and the coin store.
#include <utility>

#include "Icons.h"
#include "ScreenSheets.h"
#include "SpriteSheet.h"
#include "Style.h"

namespace assetgen {

namespace {

using namespace palette;

// Draws the base of the message, daily bonus, collect and store boards. The 6-point inset leaves
// room around the panel: at a width of 700 it spans 6 to 694, and the shadow reaches 698.
Canvas makeBoard(int width, int height, Colour base) {
    Canvas c(width, height);
    cairo_t* cr = c.cr();
    const Rect r{6, 6, width - 12.0, height - 12.0};
    // The shadow is painted first, shifted 4 right and 8 down, so the panel covers all but its
    // right and bottom edges.
    pathRoundedRect(cr, {r.x + 4, r.y + 8, r.w, r.h}, 34);
    setColour(cr, hex(0x000000, 0.4));
    cairo_fill(cr);
    drawPanel(cr, r, 34, base, 8);
    for (const double x : {r.x + 26, r.x + r.w - 26}) {
        for (const double y : {r.y + 26, r.y + r.h - 26}) {
            drawSparkle(cr, x, y, 7, goldLight);
        }
    }
    return c;
}

// Paints the tails before the band, then gloss, rim and lettering on top. The caller picks the
// width to suit the title; the height is fixed.
Canvas makeTitleBanner(const std::string& title, int width) {
    Canvas c(width, 76);
    cairo_t* cr = c.cr();
    const double w = width;
    // The inner edge at x 40 lies beneath the band, which starts at 26, so no gap shows between
    // them. The point at x 18 cuts the notch, and the second polygon mirrors this one.
    pathPolygon(cr, {4, 18, 40, 18, 40, 66, 4, 66, 18, 42});
    pathPolygon(cr, {w - 4, 18, w - 40, 18, w - 40, 66, w - 4, 66, w - 18, 42});
    setColour(cr, hex(0x8a0c24));
    cairo_fill(cr);
    const Rect band{26, 6, w - 52, 60};
    pathRoundedRect(cr, band, 12);
    setVertical(cr, band, {{0, hex(0xff4a64)}, {0.5, ruby}, {1, hex(0x8a0c24)}});
    cairo_fill(cr);
    paintGloss(cr, band, 12, 0.35);
    drawGoldRim(cr, band, 12, 3.5);
    drawCaption(cr, goldLettering(46), title, band.inset(8));
    return c;
}

Canvas makeDivider(int width) {
    Canvas c(width, 8);
    // The gold fades to nothing over the outer fifth at both ends, which is 120 points each at a
    // width of 600.
    setLinear(c.cr(), 0, 0, width, 0, {{0, withAlpha(gold, 0)}, {0.2, gold}, {0.5, goldLight}, {0.8, gold}, {1, withAlpha(gold, 0)}});
    cairo_rectangle(c.cr(), 0, 2, width, 4);
    cairo_fill(c.cr());
    return c;
}

Canvas makeCloseCross() {
    Canvas c(64, 64);
    cairo_t* cr = c.cr();
    pathCircle(cr, 32, 32, 27);
    setRadial(cr, 24, 22, 40, {{0, hex(0xff5a6a)}, {1, hex(0x8a0c24)}});
    cairo_fill(cr);
    // Filling used up the path, so the circle is laid down again for its gold outline.
    pathCircle(cr, 32, 32, 27);
    setVertical(cr, {0, 0, 64, 64}, goldStops());
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Round caps have to be set before the stroke; the two lines are one path and are stroked
    // together.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 6);
    cairo_move_to(cr, 22, 22);
    cairo_line_to(cr, 42, 42);
    cairo_move_to(cr, 42, 22);
    cairo_line_to(cr, 22, 42);
    setColour(cr, white);
    cairo_stroke(cr);
    return c;
}

// The remote's focus around a button: a bright rim with a soft glow and a clear middle, drawn
// in thirds so it stretches to any button.
Canvas makeFocusFrame() {
    Canvas c(96, 96);
    cairo_t* cr = c.cr();
    for (const auto& [width, alpha] : {std::pair{14.0, 0.18}, std::pair{10.0, 0.3}}) {
        pathRoundedRect(cr, {8, 8, 80, 80}, 22);
        setColour(cr, hex(0xfff3a0, alpha));
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    }
    pathRoundedRect(cr, {8, 8, 80, 80}, 22);
    setColour(cr, hex(0xfffbe0));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    return c;
}

// A translucent plate that gets darker towards the bottom, from 0.55 to 0.8 opacity, so the board
// still shows through it.
Canvas makeShadowPlate(int width, int height) {
    Canvas c(width, height);
    pathRoundedRect(c.cr(), {2, 2, width - 4.0, height - 4.0}, 22);
    setVertical(c.cr(), {0, 0, static_cast<double>(width), static_cast<double>(height)},
                {{0, hex(0x05010d, 0.55)}, {1, hex(0x05010d, 0.8)}});
    cairo_fill(c.cr());
    return c;
}

// Both cups share one position and size, so one can replace the other without a jump. The glow has
// to come before the cup and the sparkle after it.
Canvas makeCupPicture(bool golden) {
    Canvas c(100, 96);
    cairo_t* cr = c.cr();
    if (golden) {
        paintGlow(cr, 50, 44, 50, hex(0xffe070, 0.6));
    }
    drawCup(cr, 50, 44, 82, golden ? gold : silver);
    if (golden) {
        drawSparkle(cr, 72, 18, 7, white);
    }
    return c;
}

// Room for "$ 100,000" in letters that read from across the room.
Canvas makeResultBox() {
    Canvas c(108, 32);
    drawInset(c.cr(), {1, 1, 106, 30}, 9);
    drawGoldRim(c.cr(), {1, 1, 106, 30}, 9, 1.5);
    return c;
}

// The plain and the highlighted row have the same size and the same wells, so swapping the
// pictures moves nothing on the row.
Canvas makeStoreRow(bool highlighted) {
    Canvas c(820, 66);
    cairo_t* cr = c.cr();
    const Rect r{2, 2, 816, 62};
    if (highlighted) {
        drawButtonBody(cr, r, 16, hex(0xf2b01e), true);
    } else {
        pathRoundedRect(cr, r, 16);
        setVertical(cr, r, {{0, hex(0x3a1670)}, {1, hex(0x1e0840)}});
        cairo_fill(cr);
        drawGoldRim(cr, r, 16, 2);
    }
    // Dark wells behind the bonus percentage and the price, whose light lettering must read on
    // the gold of the focused row too.
    for (const Rect well : {Rect{243, 12, 120, 44}, Rect{672, 12, 136, 44}}) {
        pathRoundedRect(cr, well, 12);
        // The well colour follows the row: reddish brown on the gold of the focused row, deep
        // purple on the plain one.
        setVertical(cr, well, {{0, hex(highlighted ? 0x3a0f08 : 0x1a0634)}, {1, hex(highlighted ? 0x5a1c0a : 0x2a0c50)}});
        cairo_fill(cr);
    }
    return c;
}

// A tab on the row's top-left corner; the lower part of the picture stays clear for the coin.
Canvas makeCornerFlag(const std::string& text, Colour base) {
    Canvas c(76, 54);
    cairo_t* cr = c.cr();
    const Rect tab{2, 2, 72, 26};
    pathRoundedRect(cr, tab, 9);
    setVertical(cr, tab, {{0, lighter(base, 0.35)}, {1, darker(base, 0.35)}});
    cairo_fill(cr);
    drawGoldRim(cr, tab, 9, 1.5);
    drawCaption(cr, whiteLettering(22), text, {6, 3, 64, 22});
    return c;
}

Canvas makeStoreCoin() {
    Canvas c(46, 46);
    drawCoinIcon(c.cr(), 19, 26, 15);
    // Drawn second, so this coin lies over the first one, 8 points to the right and 6 higher.
    drawCoinIcon(c.cr(), 27, 20, 15);
    return c;
}

Canvas makeStoreBoard() {
    Canvas c = makeBoard(900, 600, plum);
    // The caption box is centred: 250 points are left on either side of its 400 in a width of 900.
    drawCaption(c.cr(), goldLettering(56), "COIN STORE", {250, 22, 400, 60});
    return c;
}

Canvas makeFreeRibbon() {
    Canvas c(300, 44);
    cairo_t* cr = c.cr();
    // Both ends are notched by 14 points, at x 16 and x 284. The caption box runs from 26 to 274
    // and so stays clear of the notches.
    pathPolygon(cr, {2, 4, 298, 4, 284, 22, 298, 40, 2, 40, 16, 22});
    setVertical(cr, {0, 4, 300, 36}, {{0, hex(0x4aff8a)}, {0.5, emerald}, {1, hex(0x0a7a34)}});
    cairo_fill(cr);
    drawCaption(cr, whiteLettering(28), "MORE COINS, MORE FUN!", {26, 8, 248, 28});
    return c;
}

}  // namespace

void writeDialogSheet(const OutputDir& out) {
    SpriteSheet sheet("ui/dialog");
    sheet.add("dlg_bg.png", makeBoard(700, 480, plum));
    sheet.add("dlg_message_title.png", makeTitleBanner("MESSAGE", 380));
    sheet.add("dlg_upgrade_title.png", makeTitleBanner("NEW VERSION", 420));
    sheet.add("dlg_tournament_title.png", makeTitleBanner("TOURNAMENT", 440));
    sheet.add("dlg_line.png", makeDivider(600));
    // Placed at y 173 of the 640-point panel: 164 points tall keeps it inside the board's rim.
    sheet.add("dlg_tournament_shadow.png", makeShadowPlate(620, 164));
    sheet.add("dlg_x_btn.png", makeCloseCross());
    sheet.add("dlg_focus_frame.png", makeFocusFrame());
    struct Button {
        const char* frame;
        const char* caption;
        Colour base;
    };
    for (const Button& b : {Button{"dlg_retry_btn.png", "RETRY", royal}, Button{"dlg_confirm_btn.png", "OK", emerald},
                            Button{"dlg_close_confirm_btn.png", "CLOSE", emerald}, Button{"dlg_exit_btn.png", "EXIT", ruby},
                            Button{"dlg_resume_btn.png", "RESUME", emerald}, Button{"dlg_later_btn.png", "LATER", royal},
                            Button{"dlg_upgrade_btn.png", "UPDATE", orange}}) {
        sheet.add(b.frame, makeButton(240, 80, b.base, b.caption, false));
    }
    sheet.write(out, nullptr);
}

void writeDailyBonusSheet(const OutputDir& out) {
    SpriteSheet sheet("ui/daily_bonus");
    sheet.add("daily_bonus_bg.png", makeBoard(820, 590, plum));
    sheet.add("dailycollect_title.png", makeTitleBanner("DAILY BONUS", 460));
    sheet.add("silver_cup.png", makeCupPicture(false));
    sheet.add("golden_cup.png", makeCupPicture(true));
    sheet.add("result_box.png", makeResultBox());
    // This board is finished here because its heading has to be painted over the panel before the
    // picture goes into the sheet.
    Canvas collect = makeBoard(600, 400, navy);
    drawCaption(collect.cr(), goldLettering(48), "CONGRATULATIONS!", {100, 40, 400, 56});
    // A Canvas owns its cairo objects through unique pointers and cannot be copied, so it is moved
    // and must not be drawn on afterwards.
    sheet.add("daily_bonus_collect_bg.png", std::move(collect));
    sheet.add("daily_collect_btn.png", makeButton(240, 80, emerald, "COLLECT", false));
    sheet.write(out, nullptr);
}

// Pairs the plain and highlighted versions of the row with the flags, coin and ribbon as separate
// frames, so they can be combined without a picture for each combination.
void writeStoreSheet(const OutputDir& out) {
    SpriteSheet sheet("ui/store_dialog");
    sheet.add("store_bg.png", makeStoreBoard());
    sheet.add("store_cell.png", makeStoreRow(false));
    sheet.add("store_cell_highlight.png", makeStoreRow(true));
    sheet.add("store_popular_flag.png", makeCornerFlag("HOT", ruby));
    sheet.add("store_best_flag.png", makeCornerFlag("BEST", royal));
    sheet.add("store_coin.png", makeStoreCoin());
    sheet.add("store_free_flag.png", makeFreeRibbon());
    sheet.write(out, nullptr);
}

}  // namespace assetgen
