// The tournament panel and its split-flap clock.
#include <string>

#include "Icons.h"
#include "ScreenSheets.h"
#include "SpriteSheet.h"
#include "Style.h"

namespace assetgen {

namespace {

using namespace palette;

// makeCard and makeCover both use this width and the same pair of heights, so a cover laid over
// its card matches the outline to the pixel. Change a height here and both pictures follow, but
// the avatar centres that writeMatchSheet passes in do not.
constexpr int kCardWidth = 172;
constexpr int kRankCardHeight = 76;
constexpr int kTopCardHeight = 118;
// Side of the square avatar window. It is odd, so the halves are taken with 2.0: 57 / 2.0 is 28.5,
// where integer division would shift the window by half a pixel.
constexpr int kAvatar = 57;

Canvas makePanel() {
    Canvas c(186, 640);
    drawPanel(c.cr(), {2, 2, 182, 636}, 22, hex(0x241060), 5);
    return c;
}

Canvas makeCard(int height, Colour base) {
    Canvas c(kCardWidth, height);
    // The one-pixel margin leaves room for the smoothed edge. Subtracting 2.0 instead of 2 also
    // makes the value a double, since a plain int variable may not be narrowed inside the braces.
    const Rect r{1, 1, kCardWidth - 2.0, height - 2.0};
    pathRoundedRect(c.cr(), r, 12);
    setVertical(c.cr(), r, {{0, lighter(base, 0.15)}, {1, darker(base, 0.4)}});
    cairo_fill(c.cr());
    return c;
}

// A frame over a card with a window where the avatar sits (centre given from the bottom-left).
Canvas makeCover(int height, double avatarX, double avatarY, bool own) {
    Canvas c(kCardWidth, height);
    cairo_t* cr = c.cr();
    const Rect r{1, 1, kCardWidth - 2.0, height - 2.0};
    // Turns the centre, measured from the bottom, into a top-left corner with y downwards. For the
    // rank card, height 76 and centre (33, 34) give x = 33 - 28.5 = 4.5 and y = 76 - 34 - 28.5 =
    // 13.5.
    const Rect hole{avatarX - kAvatar / 2.0, height - avatarY - kAvatar / 2.0, kAvatar, kAvatar};
    if (own) {
        // A warm tint over the player's own card, leaving the avatar window clear.
        pathRoundedRect(cr, r, 12);
        // Both outlines must be in the path before the fill. Under the even-odd rule a point in
        // the window lies inside two shapes and stays empty, while the rest of the card lies
        // inside one and is tinted.
        pathRoundedRect(cr, hole, 6);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        setColour(cr, hex(0xffd86a, 0.35));
        cairo_fill(cr);
        // The fill rule stays set on the context, so it goes back to cairo's default before more
        // is drawn.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
    // Inset by half of the gold line's width: the 3-pixel stroke then runs from the card's edge to
    // 3 pixels inside it and does not spill outwards. The thinner lilac line shares the same
    // centre.
    pathRoundedRect(cr, r.inset(1.5), 11);
    if (own) {
        setVertical(cr, r, goldStops());
        cairo_set_line_width(cr, 3);
    } else {
        setColour(cr, withAlpha(lilac, 0.7));
        cairo_set_line_width(cr, 1.5);
    }
    cairo_stroke(cr);
    // A negative inset grows the window by 2 to a 61-pixel square. The 3-pixel stroke on it starts
    // 0.5 outside the window, so the rim does not cover the avatar.
    pathRoundedRect(cr, hole.inset(-2), 8);
    setVertical(cr, hole, goldStops());
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return c;
}

// Both states have the same size and caption box, so one can replace the other on screen without a
// shift. Only the body and the letters' gradient differ.
Canvas makeTabButton(const std::string& caption, bool selected) {
    Canvas c(84, 34);
    cairo_t* cr = c.cr();
    const Rect r{2, 2, 80, 30};
    if (selected) {
        drawButtonBody(cr, r, 12, hex(0xe0a020), true);
    } else {
        pathRoundedRect(cr, r, 12);
        setVertical(cr, r, {{0, hex(0x3a1670)}, {1, hex(0x1e0840)}});
        cairo_fill(cr);
    }
    Lettering look = whiteLettering(22);
    if (!selected) {
        look.fill = {{0, hex(0xb8a8e0)}, {1, hex(0x8a78c0)}};
    }
    drawCaption(cr, look, caption, r.inset(5));
    return c;
}

Canvas makeTabBar() {
    Canvas c(172, 40);
    drawInset(c.cr(), {1, 1, 170, 38}, 14);
    return c;
}

Canvas makeNoMatch() {
    Canvas c(160, 90);
    cairo_t* cr = c.cr();
    drawInset(cr, {1, 1, 158, 88}, 12);
    drawCaption(cr, goldLettering(30), "NEXT TOURNAMENT", {10, 14, 140, 30});
    drawCaption(cr, whiteLettering(24), "STARTS SOON", {20, 50, 120, 24});
    return c;
}

Canvas makeSmallIcon(bool person) {
    Canvas c(26, 26);
    if (person) {
        drawPersonIcon(c.cr(), 13, 12, 20, goldLight);
    } else {
        drawCoinIcon(c.cr(), 13, 13, 11);
    }
    return c;
}

Canvas makeJackpotBox() {
    Canvas c(150, 30);
    drawInset(c.cr(), {1, 1, 148, 28}, 10);
    drawGoldRim(c.cr(), {1, 1, 148, 28}, 10, 1.5);
    return c;
}

Canvas makeTrophy(Colour metal, const char* place) {
    Canvas c(54, 60);
    drawTrophy(c.cr(), 27, 30, 52, metal, place);
    return c;
}

// One flip digit, 30 x 44, split at the middle into its two halves.
constexpr int kDigitWidth = 30;
// Half of the card's height. makeDigitHalf uses it as canvas height, as shift and, doubled, as the
// full card, so the two halves meet exactly.
constexpr int kDigitHalf = 22;

Canvas makeDigitHalf(int digit, bool upper) {
    Canvas c(kDigitWidth, kDigitHalf);
    cairo_t* cr = c.cr();
    // The whole card is drawn each time and the canvas edge cuts it. For the lower half everything
    // moves up by 22, so card rows 22 to 44 land on canvas rows 0 to 22.
    cairo_translate(cr, 0, upper ? 0 : -kDigitHalf);
    const Rect card{0, 0, kDigitWidth, 2.0 * kDigitHalf};
    pathRoundedRect(cr, card, 5);
    // Two stops at 0.5 make a hard step instead of a blend. It falls at y = 22, exactly on the
    // cut, so the lower half starts in a lighter shade than the upper one ends in.
    setVertical(cr, card, {{0, hex(0x3a3350)}, {0.5, hex(0x1a1628)}, {0.5, hex(0x24203a)}, {1, hex(0x100c1c)}});
    cairo_fill(cr);
    Lettering look = whiteLettering(40, Typeface::Display);
    look.shadow = {};
    drawLettering(cr, look, std::to_string(digit), card.cx(), card.cy());
    return c;
}

Canvas makeClockBackground() {
    Canvas c(166, 54);
    cairo_t* cr = c.cr();
    drawInset(cr, {1, 1, 164, 52}, 12);
    drawGoldRim(cr, {1, 1, 164, 52}, 12, 2.5);
    // The colon's dots are part of the background, 8 pixels above and below the middle at y = 27
    // and centred on x = 83.
    for (const double y : {19.0, 35.0}) {
        pathCircle(cr, 83, y, 3);
        setColour(cr, goldLight);
        cairo_fill(cr);
    }
    return c;
}

Canvas makeStaple() {
    Canvas c(32, 4);
    setVertical(c.cr(), {0, 0, 32, 4}, {{0, hex(0x000000, 0.8)}, {1, hex(0x6a6080, 0.8)}});
    // Fills only the middle two of the four rows, leaving a clear row above and below. The
    // gradient spans all four rows, so its end colours are not reached.
    cairo_rectangle(c.cr(), 0, 1, 32, 2);
    cairo_fill(c.cr());
    return c;
}

}  // namespace

void writeMatchSheet(const OutputDir& out) {
    SpriteSheet sheet("ui/match");
    sheet.add("match_bg.png", makePanel());
    sheet.add("match_btn_bg.png", makeTabBar());
    sheet.add("rank_btn_dark.png", makeTabButton("RANK", false));
    sheet.add("rank_btn_light.png", makeTabButton("RANK", true));
    sheet.add("top_btn_dark.png", makeTabButton("TOP 3", false));
    sheet.add("top_btn_light.png", makeTabButton("TOP 3", true));
    sheet.add("match_no_match.png", makeNoMatch());
    sheet.add("match_avatar.png", makeSmallIcon(true));
    sheet.add("match_dollar.png", makeSmallIcon(false));
    sheet.add("match_jackpot_bg.png", makeJackpotBox());
    sheet.add("match_info_bg.png", makeCard(kRankCardHeight, hex(0x3a1a7a)));
    sheet.add("match_info_cover.png", makeCover(kRankCardHeight, 33, 34, false));
    sheet.add("match_info_self_cover.png", makeCover(kRankCardHeight, 33, 34, true));
    sheet.add("match_result_bg.png", makeCard(kTopCardHeight, hex(0x2a2a8a)));
    // The taller card has its avatar higher up: 118 - 77 puts the centre 41 pixels below the top
    // edge.
    sheet.add("match_result_cover.png", makeCover(kTopCardHeight, 34, 77, false));
    sheet.add("match_1stTrophy.png", makeTrophy(gold, "1"));
    sheet.add("match_2ndTrophy.png", makeTrophy(silver, "2"));
    sheet.add("match_3rdTrophy.png", makeTrophy(hex(0xd08a4a), "3"));
    sheet.write(out, nullptr);
}

void writeTimerSheet(const OutputDir& out) {
    SpriteSheet sheet("ui/timer");
    sheet.add("time_bg.png", makeClockBackground());
    sheet.add("time_staple.png", makeStaple());
    // Gives twenty pictures, from time_0_up.png to time_9_down.png. The digit in the name is the
    // one drawn, so a clock can build the name from the value it shows.
    for (int d = 0; d < 10; ++d) {
        sheet.add("time_" + std::to_string(d) + "_up.png", makeDigitHalf(d, true));
        sheet.add("time_" + std::to_string(d) + "_down.png", makeDigitHalf(d, false));
    }
    sheet.write(out, nullptr);
}

}  // namespace assetgen
