#include "Cabinet.h"

#include <cmath>

#include "Icons.h"
#include "PanelGeometry.h"
#include "Style.h"

namespace assetgen {

namespace {

using namespace palette;

// Panel points (y up) to picture pixels (y down).
double flipY(double y) { return panel::kHeight - y; }

// The plate between the machine selector and the spin button.
const Rect kPlate{292, flipY(panel::kButtonY) - 27, 262, 54};
// Where the remote hints go when the plate carries the machine's name: the middle of the bulb row.
constexpr double kHintBandY = panel::kBodyBottom + 22;
constexpr double kHintBandLeft = 286, kHintBandRight = 560;

void drawReelWindow(cairo_t* cr, const CabinetLook& look) {
    const Rect window{static_cast<double>(panel::kWindowLeft), flipY(panel::kWindowTop),
                      static_cast<double>(panel::kWindowRight - panel::kWindowLeft),
                      static_cast<double>(panel::kWindowTop - panel::kWindowBottom)};
    const Rect frame = window.inset(-14);
    pathRoundedRect(cr, frame, 26);
    setVertical(cr, frame, {{0, darker(look.body, 0.45)}, {1, darker(look.body, 0.75)}});
    cairo_fill(cr);
    drawGoldRim(cr, frame, 26, 7);
    // Cut through: the machine's sticker shows behind the reels.
    cairo_save(cr);
    pathRoundedRect(cr, window, 14);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
    drawGoldRim(cr, window.inset(-3), 16, 3);
}

void drawCounters(cairo_t* cr, const CabinetLook& look) {
    static const char* captions[] = {"CREDITS", "TOTAL BET", "WIN"};
    for (int i = 0; i < 3; ++i) {
        const double cx = panel::kLabelX[i];
        const Rect box{cx - 84, flipY(panel::kLabelY) - 21, 168, 42};
        drawInset(cr, box, 10);
        drawGoldRim(cr, box.inset(-3), 13, 2.5);
        // A caption tab on the counter's top edge, clear of the number in the middle, lettered
        // large enough to read from a sofa.
        const Rect tab{cx - 66, box.y - 20, 132, 28};
        pathRoundedRect(cr, tab, 10);
        setVertical(cr, tab, {{0, mix(look.trim, look.body, 0.55)}, {1, darker(look.body, 0.3)}});
        cairo_fill(cr);
        drawGoldRim(cr, tab, 10, 1.5);
        drawCaption(cr, goldLettering(24), captions[i], {tab.x + 4, tab.y + 1, tab.w - 8, tab.h - 2});
    }
}

// Up and down for the bet, OK for a spin, laid out from `left` along the line at `y`; they take
// kHintsWidth times `scale` across.
constexpr double kHintsWidth = 186;
void drawRemoteHints(cairo_t* cr, double left, double y, double scale) {
    drawArrowHead(cr, left + 12 * scale, y - 8 * scale, 14 * scale, -M_PI / 2, gold);
    drawArrowHead(cr, left + 12 * scale, y + 8 * scale, 14 * scale, M_PI / 2, gold);
    drawCaption(cr, whiteLettering(26 * scale), "BET", {left + 26 * scale, y - 14 * scale, 48 * scale, 28 * scale});
    const double ok = left + 100 * scale;
    pathCircle(cr, ok, y, 18 * scale);
    setVertical(cr, {ok - 18 * scale, y - 18 * scale, 36 * scale, 36 * scale}, goldStops());
    cairo_fill(cr);
    drawCaption(cr, whiteLettering(24 * scale), "OK", {ok - 15 * scale, y - 10 * scale, 30 * scale, 20 * scale});
    drawCaption(cr, whiteLettering(26 * scale), "SPIN", {ok + 22 * scale, y - 14 * scale, 64 * scale, 28 * scale});
}

void drawNamePlate(cairo_t* cr, const CabinetLook& look) {
    drawInset(cr, kPlate, 14);
    cairo_save(cr);
    pathRoundedRect(cr, kPlate, 14);
    cairo_clip(cr);
    paintGlow(cr, kPlate.cx(), kPlate.cy(), kPlate.w * 0.5, withAlpha(look.trim, 0.45));
    cairo_restore(cr);
    drawGoldRim(cr, kPlate.inset(-2), 16, 3);
    drawCaption(cr, goldLettering(36), look.title, kPlate.inset(9));
}

void drawBulbs(cairo_t* cr, const CabinetLook& look, bool leaveHintBand) {
    const double y = flipY(panel::kBodyBottom) - 14;
    if (!leaveHintBand) {
        drawBulbRow(cr, 70, panel::kWidth - 70, y, 21, look.bulbs);
        return;
    }
    drawBulbRow(cr, 70, kHintBandLeft - 14, y, 7, look.bulbs);
    drawBulbRow(cr, kHintBandRight + 14, panel::kWidth - 70, y, 7, look.bulbs);
}

}  // namespace

CabinetLook houseCabinetLook() { return {plum, violet, hex(0xffc640), ""}; }

Canvas makeCabinet(const CabinetLook& look) {
    Canvas c(panel::kWidth, panel::kHeight);
    cairo_t* cr = c.cr();
    const Rect body{0, 0, static_cast<double>(panel::kWidth), flipY(panel::kBodyBottom)};
    drawPanel(cr, body, 42, look.body, 9, lighter(look.trim, 0.3));
    drawReelWindow(cr, look);

    // Message slot along the top.
    const Rect slot{38, flipY(692), panel::kWidth - 76.0, 64};
    pathRoundedRect(cr, slot, 18);
    setVertical(cr, slot, {{0, darker(look.body, 0.85)}, {1, darker(look.body, 0.4)}});
    cairo_fill(cr);

    drawCounters(cr, look);
    const bool named = !look.title.empty();
    if (named) {
        drawNamePlate(cr, look);
        // Larger than on the plate: the machine is drawn at four fifths, and these are read too.
        constexpr double kBandScale = 1.15;
        drawRemoteHints(cr, (kHintBandLeft + kHintBandRight - kHintsWidth * kBandScale) / 2, flipY(kHintBandY), kBandScale);
    } else {
        drawInset(cr, kPlate, 14);
        drawRemoteHints(cr, kPlate.x + (kPlate.w - kHintsWidth * 1.1) / 2, kPlate.cy(), 1.1);
    }
    drawBulbs(cr, look, named);
    return c;
}

}  // namespace assetgen
