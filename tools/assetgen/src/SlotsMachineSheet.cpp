#include <cmath>

#include "Cabinet.h"
#include "Icons.h"
#include "PanelGeometry.h"
#include "ScreenSheets.h"
#include "SpriteSheet.h"
#include "Style.h"

namespace assetgen {

namespace {

using namespace palette;

// The shadow stays put while a pressed face sinks 3 pixels, so the strip of shadow below it
// narrows. The pressed state is shown by a darker body and gold letters; drawButtonBody is never
// asked for its lit look here.
Canvas makeBigButton(Colour base, const std::string& caption, bool pressed) {
    Canvas c(168, 80);
    cairo_t* cr = c.cr();
    const double sink = pressed ? 3 : 0;
    pathRoundedRect(cr, {6, 10, 156, 66}, 30);
    setColour(cr, hex(0x000000, 0.45));
    cairo_fill(cr);
    const Rect face{6, 4 + sink, 156, 66};
    drawButtonBody(cr, face, 30, pressed ? darker(base, 0.25) : base, false);
    Lettering look = whiteLettering(44);
    if (pressed) {
        look.fill = {{0, goldLight}, {1, gold}};
    }
    drawCaption(cr, look, caption, face.inset(12));
    return c;
}

// A pressed arrow uses the lit look, whose glow reaches 3 pixels beyond the face. The canvas
// leaves exactly that room: 3 + 68 + 3 is the width of 74, and a pressed face ends at 5 + 44, so
// its glow ends at 52.
Canvas makeArrowButton(bool pointsLeft, bool pressed) {
    Canvas c(74, 52);
    cairo_t* cr = c.cr();
    const Rect face{3, 3 + (pressed ? 2.0 : 0.0), 68, 44};
    drawButtonBody(cr, face, 14, pressed ? hex(0x7a3ad0) : royal, pressed);
    drawArrowHead(cr, face.cx(), face.cy(), 26, pointsLeft ? M_PI : 0, pressed ? goldLight : white);
    return c;
}

Canvas makeSelectorBackground() {
    Canvas c(238, 62);
    cairo_t* cr = c.cr();
    const Rect plate{1, 1, 236, 60};
    drawInset(cr, plate, 18);
    drawGoldRim(cr, plate, 18, 2.5);
    // Between the arrow buttons, as large as the gap allows: the machine is drawn at four fifths.
    drawCaption(cr, goldLettering(30), "MACHINE", {83, 12, 72, 38});
    return c;
}

// Has the size of the counter boxes in makePanel, 168 by 42. The one-pixel margin holds the outer
// half of the 2-pixel edge that drawInset strokes.
Canvas makeLabelBackground() {
    Canvas c(168, 42);
    drawInset(c.cr(), {1, 1, 166, 40}, 10);
    return c;
}

// A corner radius of 17 is half the 34-pixel side, which makes the button round. The arrow points
// up when open is true and down otherwise.
Canvas makeBetSelectButton(bool open, bool lit) {
    Canvas c(38, 38);
    cairo_t* cr = c.cr();
    drawButtonBody(cr, {2, 2, 34, 34}, 17, lit ? orange : violet, lit);
    drawArrowHead(cr, 19, 19, 16, open ? -M_PI / 2 : M_PI / 2, white);
    return c;
}

Canvas makeMessageBackground() {
    Canvas c(720, 56);
    cairo_t* cr = c.cr();
    const Rect r{2, 2, 716, 52};
    pathRoundedRect(cr, r, 14);
    setVertical(cr, r, {{0, hex(0x050008)}, {0.5, hex(0x140412)}, {1, hex(0x05000a)}});
    cairo_fill(cr);
    // LED dot grid.
    for (double y = 8; y < 50; y += 6) {
        // All dots go into one path and are filled together below. The bounds give 7 rows, y from
        // 8 to 44, and 117 columns, x from 10 to 706.
        for (double x = 10; x < 712; x += 6) {
            cairo_rectangle(cr, x, y, 2, 2);
        }
    }
    setColour(cr, hex(0xff2040, 0.08));
    cairo_fill(cr);
    drawGoldRim(cr, r, 14, 3);
    return c;
}

// Framing the widest reel, so every machine's reels sit inside it.
Canvas makeWheelBackground() {
    Canvas c(panel::kWideReelWidth + 4, panel::kReelHeight + 14);
    cairo_t* cr = c.cr();
    // A margin of one pixel on each side keeps the rim's antialiased edge inside the canvas.
    const Rect r{1, 1, c.width() - 2.0, c.height() - 2.0};
    pathRoundedRect(cr, r, 12);
    setVertical(cr, r, {{0, hex(0x2a0d4f)}, {1, hex(0x12052b)}});
    cairo_fill(cr);
    drawGoldRim(cr, r, 12, 4);
    return c;
}

// Two transparent-to-black gradients are painted over each other, the first darkening top and
// bottom, the second the sides. Where they meet they add up: in a corner 0.62 and 0.3 leave 0.38 *
// 0.7 of the light, an opacity of about 0.73. The middle stays fully clear.
Canvas makeWheelShadow() {
    Canvas c(panel::kReelWidth, panel::kReelHeight);
    cairo_t* cr = c.cr();
    setVertical(cr, {0, 0, static_cast<double>(c.width()), static_cast<double>(c.height())},
                {{0, hex(0x000000, 0.62)}, {0.16, hex(0x000000, 0.18)}, {0.32, hex(0x000000, 0)},
                 {0.68, hex(0x000000, 0)}, {0.84, hex(0x000000, 0.18)}, {1, hex(0x000000, 0.62)}});
    cairo_paint(cr);
    setLinear(cr, 0, 0, c.width(), 0,
              {{0, hex(0x000000, 0.3)}, {0.1, hex(0x000000, 0)}, {0.9, hex(0x000000, 0)}, {1, hex(0x000000, 0.3)}});
    cairo_paint(cr);
    return c;
}

// A red band 8 pixels high with a pale core of 2, both centred on y = 7. Each fades over the first
// and last 4 percent, 24 of 600 pixels, and keeps its colour at zero opacity so that the fade does
// not change hue.
Canvas makePayline() {
    Canvas c(600, 14);
    cairo_t* cr = c.cr();
    setLinear(cr, 0, 0, 600, 0, {{0, hex(0xff2a40, 0)}, {0.04, hex(0xff2a40, 0.9)}, {0.96, hex(0xff2a40, 0.9)},
                                 {1, hex(0xff2a40, 0)}});
    cairo_rectangle(cr, 0, 3, 600, 8);
    cairo_fill(cr);
    setLinear(cr, 0, 0, 600, 0, {{0, hex(0xfff4c0, 0)}, {0.04, hex(0xfff4c0, 0.95)}, {0.96, hex(0xfff4c0, 0.95)},
                                 {1, hex(0xfff4c0, 0)}});
    cairo_rectangle(cr, 0, 6, 600, 2);
    cairo_fill(cr);
    return c;
}

// The pop-up bet list: ten rows 31 points apart, the lowest at 22 points from the bottom.
Canvas makeBetRangeBackground() {
    Canvas c(210, 330);
    cairo_t* cr = c.cr();
    drawPanel(cr, {2, 2, 206, 326}, 18, navy, 4);
    for (int m = 0; m < 10; ++m) {
        // Turns the list's upward count into pixels: row 0 is centred at 308 and row 9 at 29. Rows
        // are 28 high and 31 apart, which leaves gaps of 3.
        const double cy = 330 - (22 + 31 * m);
        const Rect row{10, cy - 14, 190, 28};
        pathRoundedRect(cr, row, 8);
        setColour(cr, m % 2 == 0 ? hex(0xffffff, 0.07) : hex(0x000000, 0.18));
        cairo_fill(cr);
    }
    return c;
}

Canvas makeBadgeRibbon(const std::string& text, Colour base) {
    Canvas c(150, 46);
    cairo_t* cr = c.cr();
    // Both ends are notched 10 pixels deep, to x = 12 and x = 138. The caption box runs from 18 to
    // 132 and so stays clear of the notches.
    pathPolygon(cr, {2, 4, 148, 4, 138, 23, 148, 42, 2, 42, 12, 23});
    setVertical(cr, {0, 4, 150, 38}, {{0, lighter(base, 0.35)}, {0.5, base}, {1, darker(base, 0.4)}});
    cairo_fill_preserve(cr);
    setVertical(cr, {0, 4, 150, 38}, goldStops());
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    drawCaption(cr, whiteLettering(28), text, {18, 9, 114, 28});
    return c;
}

}  // namespace

void writeSlotsMachineSheet(const OutputDir& out) {
    SpriteSheet sheet("ui/slotsmachine");
    sheet.add("slots_bg.png", makeCabinet(houseCabinetLook()));
    sheet.add("spin_btn_normal.png", makeBigButton(emerald, "SPIN", false));
    sheet.add("spin_btn_push.png", makeBigButton(emerald, "SPIN", true));
    sheet.add("autospin_btn_normal.png", makeBigButton(royal, "AUTO", false));
    sheet.add("autospin_btn_normal_press.png", makeBigButton(royal, "AUTO", true));
    sheet.add("autospin_btn_on.png", makeBigButton(ruby, "STOP", false));
    sheet.add("autospin_btn_on_press.png", makeBigButton(ruby, "STOP", true));
    sheet.add("slots_sel_bg.png", makeSelectorBackground());
    sheet.add("slots_sel_prev_normal.png", makeArrowButton(true, false));
    sheet.add("slots_sel_prev_push.png", makeArrowButton(true, true));
    sheet.add("slots_sel_next_normal.png", makeArrowButton(false, false));
    sheet.add("slots_sel_next_push.png", makeArrowButton(false, true));
    sheet.add("label_bg.png", makeLabelBackground());
    sheet.add("bet_select_open_btn_dark.png", makeBetSelectButton(true, false));
    sheet.add("bet_select_open_btn_light.png", makeBetSelectButton(true, true));
    sheet.add("bet_select_cls_btn_dark.png", makeBetSelectButton(false, false));
    sheet.add("msg_bg.png", makeMessageBackground());
    sheet.add("slots_wheel_bg.png", makeWheelBackground());
    sheet.add("slots_wheel_shadow.png", makeWheelShadow());
    sheet.add("slots_payline.png", makePayline());
    sheet.add("bet_range_bg2.png", makeBetRangeBackground());
    sheet.add("new_flag.png", makeBadgeRibbon("NEW", emerald));
    sheet.add("most_popular_flag.png", makeBadgeRibbon("POPULAR", ruby));
    sheet.add("high_variance_flag.png", makeBadgeRibbon("HIGH VARIANCE", violet));
    sheet.add("high_winrate_flag.png", makeBadgeRibbon("HIGH WINRATE", royal));
    sheet.write(out, nullptr);
}

}  // namespace assetgen
