// The win celebrations over the machine: turning coins for the shower, the three tier titles,
// the light rays behind them, the plate of the counted amount, the level-up banner board and
// the running-total plate of a feature.
#include <cmath>
#include <string>

#include "Icons.h"
#include "ScreenSheets.h"
#include "SpriteSheet.h"
#include "Style.h"

namespace assetgen {

namespace {

using namespace palette;

constexpr int kCoinFrames = 8;
constexpr int kCoinSize = 44;

// A coin seen edge-on as it turns: its face narrows to a rim and widens again.
Canvas makeTurningCoin(int frame) {
    Canvas c(kCoinSize, kCoinSize);
    cairo_t* cr = c.cr();
    const double turn = std::abs(std::cos(frame * M_PI / kCoinFrames));
    const double squeeze = std::max(0.14, turn);
    const double centre = kCoinSize / 2.0;
    const double radius = centre - 3;
    // The rim shows beside the face as the coin turns away.
    cairo_save(cr);
    cairo_translate(cr, centre + (1 - squeeze) * 3, centre);
    cairo_scale(cr, squeeze, 1);
    pathCircle(cr, 0, 0, radius);
    setColour(cr, goldDark);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, centre, centre);
    cairo_scale(cr, squeeze, 1);
    cairo_translate(cr, -centre, -centre);
    drawCoinIcon(cr, centre, centre, radius);
    cairo_restore(cr);
    return c;
}

struct TitleLook {
    const char* text;
    Colour glow;
    int sparkles;
};

Canvas makeTitle(const TitleLook& look) {
    Canvas c(560, 150);
    cairo_t* cr = c.cr();
    paintGlow(cr, 280, 75, 250, withAlpha(look.glow, 0.55));
    Lettering letters = goldLettering(112);
    letters.outlineWidth = 7;
    letters.shadowOffset = 6;
    const double size = fitTextSize(cr, letters.face, 112, look.text, 520, 120);
    letters.size = size;
    drawLettering(cr, letters, look.text, 280, 78);
    for (int i = 0; i < look.sparkles; ++i) {
        const double angle = (i + 0.5) * 2 * M_PI / look.sparkles;
        drawSparkle(cr, 280 + std::cos(angle) * 250, 75 + std::sin(angle) * 58, 12 + 4 * (i % 3), goldLight);
    }
    return c;
}

// Soft rays from the centre; the game turns and tints them.
Canvas makeRays() {
    constexpr int kSize = 480;
    constexpr int kRays = 16;
    Canvas c(kSize, kSize);
    cairo_t* cr = c.cr();
    const double centre = kSize / 2.0;
    cairo_save(cr);
    for (int i = 0; i < kRays; ++i) {
        const double a = i * 2 * M_PI / kRays;
        const double half = M_PI / kRays * 0.45;
        cairo_move_to(cr, centre, centre);
        cairo_line_to(cr, centre + std::cos(a - half) * centre, centre + std::sin(a - half) * centre);
        cairo_line_to(cr, centre + std::cos(a + half) * centre, centre + std::sin(a + half) * centre);
        cairo_close_path(cr);
    }
    cairo_clip(cr);
    setRadial(cr, centre, centre, centre, {{0, hex(0xffffff, 0.9)}, {0.45, hex(0xfff3b0, 0.45)}, {1, hex(0xfff3b0, 0)}});
    cairo_paint(cr);
    cairo_restore(cr);
    paintGlow(cr, centre, centre, centre * 0.55, hex(0xfff3b0, 0.5));
    return c;
}

Canvas makeAmountPlate() {
    Canvas c(500, 110);
    cairo_t* cr = c.cr();
    const Rect r{6, 6, 488, 98};
    pathRoundedRect(cr, r, 30);
    setVertical(cr, r, {{0, hex(0x1a0433, 0.92)}, {0.5, hex(0x0a0116, 0.95)}, {1, hex(0x22063f, 0.92)}});
    cairo_fill(cr);
    drawGoldRim(cr, r, 30, 5);
    return c;
}

Canvas makeLevelBanner() {
    Canvas c(560, 96);
    cairo_t* cr = c.cr();
    // Ribbon tails behind the board.
    for (const bool left : {true, false}) {
        const double x = left ? 4 : 556;
        const double in = left ? 60 : 496;
        pathPolygon(cr, {x, 30, in, 30, in, 84, x, 84, left ? x + 20 : x - 20, 57});
        setVertical(cr, {0, 30, 560, 54}, bodyStops(ruby));
        cairo_fill(cr);
    }
    const Rect board{40, 6, 480, 84};
    pathRoundedRect(cr, board, 20);
    setVertical(cr, board, bodyStops(violet));
    cairo_fill(cr);
    paintGloss(cr, board, 20, 0.3);
    drawGoldRim(cr, board, 20, 4);
    return c;
}

Canvas makeRunningTotalPlate() {
    Canvas c(320, 40);
    cairo_t* cr = c.cr();
    const Rect r{2, 2, 316, 36};
    pathRoundedRect(cr, r, 18);
    setVertical(cr, r, {{0, hex(0x2a0d52, 0.95)}, {1, hex(0x0c0320, 0.95)}});
    cairo_fill(cr);
    drawGoldRim(cr, r, 18, 2.5);
    return c;
}

}  // namespace

void writeCelebrationSheet(const OutputDir& out) {
    SpriteSheet sheet("ui/celebration");
    for (int frame = 0; frame < kCoinFrames; ++frame) {
        sheet.add("win_coin_" + std::to_string(frame + 1) + ".png", makeTurningCoin(frame));
    }
    sheet.add("win_title_big.png", makeTitle({"BIG WIN", gold, 0}));
    sheet.add("win_title_huge.png", makeTitle({"HUGE WIN", orange, 6}));
    sheet.add("win_title_mega.png", makeTitle({"MEGA WIN", ruby, 10}));
    sheet.add("win_rays.png", makeRays());
    sheet.add("win_amount_plate.png", makeAmountPlate());
    sheet.add("level_up_banner.png", makeLevelBanner());
    sheet.add("running_total_plate.png", makeRunningTotalPlate());
    sheet.write(out, nullptr);
}

}  // namespace assetgen
