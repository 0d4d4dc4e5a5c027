#include "MachineSheets.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "Cabinet.h"
#include "ImageFiles.h"
#include "MotionBlur.h"
#include "PanelGeometry.h"
#include "PaytableCaptions.h"
#include "SpriteSheet.h"
#include "Style.h"

namespace assetgen {

namespace {

constexpr int kSymbolHeight = 68;
// Pixels of travel a blurred symbol is smeared over: most of the band's 40 points a frame.
constexpr int kBlurSmear = 28;

// Covers the full cell, unlike the symbol pictures, which are 10 narrower. The outer 12% on each
// side darkens towards the edge, and the lit version only starts from a lighter ground.
Canvas makeBlankCell(const MachineArt& m, bool lit) {
    Canvas c(m.cellWidth, panel::kCellHeight);
    const Colour face = mix(palette::ivory, m.theme, 0.1);
    const Colour ground = lit ? lighter(face, 0.5) : face;
    setLinear(c.cr(), 0, 0, c.width(), 0,
              {{0, darker(ground, 0.18)}, {0.12, ground}, {0.88, ground}, {1, darker(ground, 0.18)}});
    cairo_paint(c.cr());
    return c;
}

// Where the sticker shows between the reels: the two gaps, in sticker pixels.
constexpr double kGapCentres[] = {212, 412};
constexpr double kMotifSpacing = 44;
constexpr double kMotifSize = 28;  // the gaps are a little wider

// The machine's first symbol, small and faint, down the gaps between the reels: the machine's
// own wallpaper where its sticker shows.
void drawMotifColumns(cairo_t* cr, const MachineArt& m) {
    const Canvas motif = makeSymbolPicture(m, 1);
    const double scale = kMotifSize / std::max(motif.width(), motif.height());
    for (const double x : kGapCentres) {
        for (double y = 30; y < panel::kStickerHeight - 20; y += kMotifSpacing) {
            cairo_save(cr);
            cairo_translate(cr, x - motif.width() * scale / 2, y - motif.height() * scale / 2);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, motif.surface(), 0, 0);
            cairo_paint_with_alpha(cr, 0.85);
            cairo_restore(cr);
        }
    }
}

// Rays and sparkles in the machine's colours behind the reels, with its motif in the gaps.
Canvas makeSticker(const MachineArt& m) {
    Canvas c(panel::kStickerWidth, panel::kStickerHeight);
    cairo_t* cr = c.cr();
    const Rect all{0, 0, static_cast<double>(c.width()), static_cast<double>(c.height())};
    setVertical(cr, all, {{0, lighter(m.theme, 0.15)}, {0.5, m.theme}, {1, darker(m.theme, 0.6)}});
    cairo_paint(cr);
    cairo_save(cr);
    for (int i = 0; i < 18; ++i) {
        const double a = -M_PI + i * M_PI / 17;
        cairo_move_to(cr, all.cx(), all.h * 1.1);
        cairo_line_to(cr, all.cx() + std::cos(a - 0.04) * 900, all.h * 1.1 + std::sin(a - 0.04) * 900);
        cairo_line_to(cr, all.cx() + std::cos(a + 0.04) * 900, all.h * 1.1 + std::sin(a + 0.04) * 900);
        cairo_close_path(cr);
    }
    setColour(cr, withAlpha(m.accent, 0.12));
    cairo_fill(cr);
    cairo_restore(cr);
    paintGlow(cr, all.cx(), all.h * 0.45, all.w * 0.45, withAlpha(lighter(m.accent, 0.3), 0.35));
    static const double sparkles[][3] = {{0.1, 0.25, 7}, {0.31, 0.6, 5}, {0.5, 0.18, 6}, {0.69, 0.66, 5},
                                         {0.9, 0.3, 7}, {0.2, 0.8, 4}, {0.8, 0.85, 4}, {0.5, 0.9, 5}};
    for (const auto& s : sparkles) {
        drawSparkle(cr, all.w * s[0], all.h * s[1], s[2], withAlpha(palette::white, 0.8));
    }
    drawMotifColumns(cr, m);
    return c;
}

// Cabinets of eighteen different hues, so that no two machines side by side look alike even
// where their grounds (the reel cells, the sticker) are of one family.
Colour cabinetColour(const MachineArt& m) {
    static const std::map<std::string, Colour> colours = {
        {"diamond", hex(0x3a5670)},  {"redhot", hex(0x8a0c10)},  {"america", hex(0x16226e)},
        {"clover", hex(0x0f5a22)},   {"cherry", hex(0x8a0c50)},  {"highfive", hex(0x8a4408)},
        {"swheel", hex(0x6a0f8a)},   {"money", hex(0x4e5a0a)},   {"sseven", hex(0x34107a)},
        {"dice", hex(0x0e4a6a)},     {"classic", hex(0x4a1a6a)}, {"equation", hex(0x0a5a62)},
        {"bomb", hex(0x3e2010)},     {"sicbo", hex(0x6e240a)},   {"chip", hex(0x23292e)},
        {"fruit", hex(0x566a0a)},    {"royal", hex(0x5a0a2c)},   {"flash", hex(0x6e5a08)},
    };
    const auto colour = colours.find(m.key);
    return colour == colours.end() ? m.theme : colour->second;
}

Canvas makePaytableBoard(const MachineArt& m) {
    Canvas c(panel::kBoardWidth, panel::kBoardHeight);
    const Rect r{4, 4, c.width() - 8.0, c.height() - 8.0};
    drawPanel(c.cr(), r, 26, mix(palette::plum, cabinetColour(m), 0.8), 6);
    drawBulbRow(c.cr(), 40, panel::kBoardWidth - 40, 12, 31);
    return c;
}

// The machine's title and what each symbol pays.
Canvas makePaytable(const MachineArt& m) {
    Canvas c(panel::kPaytableWidth, panel::kPaytableHeight);
    cairo_t* cr = c.cr();
    const Rect all{0, 0, static_cast<double>(c.width()), static_cast<double>(c.height())};
    pathRoundedRect(cr, all.inset(2), 18);
    setVertical(cr, all, {{0, withAlpha(darker(m.theme, 0.5), 0.95)}, {1, withAlpha(palette::night, 0.95)}});
    cairo_fill(cr);
    pathRoundedRect(cr, all.inset(3), 17);
    setColour(cr, withAlpha(m.accent, 0.6));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);

    const Rect titleBox{14, 10, 190, all.h - 20};
    const std::string title = m.title;
    const size_t space = title.find(' ');
    drawCaption(cr, goldLettering(46), title.substr(0, space), {titleBox.x, titleBox.y + 8, titleBox.w, 56});
    if (space != std::string::npos) {
        drawCaption(cr, whiteLettering(34), title.substr(space + 1), {titleBox.x, titleBox.y + 66, titleBox.w, 44});
    }

    struct Listed {
        int id;
        PaytableEntry entry;
    };
    std::vector<Listed> listed;
    for (int id = 1; id <= m.pictureCount(); ++id) {
        if (id != m.blankId) {
            listed.push_back({id, paytableEntry(m.key, id)});
        }
    }
    // Best paying first; wilds and feature symbols after them.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Listed& a, const Listed& b) { return a.entry.pays > b.entry.pays; });
    const int rows = listed.size() > 8 ? 3 : 2;
    const int columns = static_cast<int>((listed.size() + rows - 1) / rows);
    const Rect grid{220, 8, all.w - 232, all.h - 16};
    const double cellW = grid.w / columns;
    const double cellH = grid.h / rows;
    for (size_t i = 0; i < listed.size(); ++i) {
        const int col = static_cast<int>(i) / rows;
        const int row = static_cast<int>(i) % rows;
        const Rect cell{grid.x + col * cellW, grid.y + row * cellH, cellW, cellH};
        const Canvas symbol = makeSymbolPicture(m, listed[i].id);
        const double scale = std::min((cell.w * 0.55) / symbol.width(), (cell.h - 6) / symbol.height());
        cairo_save(cr);
        cairo_translate(cr, cell.x + 4, cell.cy() - symbol.height() * scale / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, symbol.surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        drawCaption(cr, goldLettering(34), listed[i].entry.caption,
                    {cell.x + cell.w * 0.58, cell.y + 6, cell.w * 0.4, cell.h - 12});
    }
    return c;
}

// The tab at the left of the pay line.
Canvas makePaylineMarker(const MachineArt& m) {
    // A five-sided tab whose tip points right, at 60, 22. The path is kept after filling so that
    // the gold edge follows the same shape.
    Canvas c(64, 44);
    cairo_t* cr = c.cr();
    pathPolygon(cr, {4, 6, 40, 6, 60, 22, 40, 38, 4, 38});
    setVertical(cr, {0, 6, 64, 32}, {{0, lighter(m.accent, 0.4)}, {0.5, m.accent}, {1, darker(m.accent, 0.5)}});
    cairo_fill_preserve(cr);
    setVertical(cr, {0, 6, 64, 32}, goldStops());
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    drawCaption(cr, whiteLettering(30), "1", {10, 10, 30, 24});
    return c;
}

}  // namespace

// Ids run from 1 to pictureCount(). One outside that range throws from at(), and an empty entry
// that is not the blank id throws from value().
Canvas makeSymbolPicture(const MachineArt& m, int id) {
    if (id == m.blankId) {
        return makeBlankCell(m, false);
    }
    Canvas c(m.cellWidth - 10, kSymbolHeight);
    drawSymbol(c.cr(), m.symbols.at(static_cast<size_t>(id - 1)).value(),
               {0, 0, static_cast<double>(c.width()), static_cast<double>(c.height())});
    return c;
}

void writeMachineAssets(const MachineArt& m, const OutputDir& out, const TextureKey& key) {
    SpriteSheet sheet("ui/" + m.key + "/" + m.key);
    for (int id = 1; id <= m.pictureCount(); ++id) {
        const std::string stem = m.key + "_item_" + std::to_string(id);
        Canvas picture = makeSymbolPicture(m, id);
        Canvas lit = id == m.blankId ? makeBlankCell(m, true) : makeLitSymbol(picture);
        if (id != m.blankId) {
            // The blank cell is even from top to bottom: blurred, it would look the same.
            sheet.add(stem + "_blur.png", makeMotionBlurred(picture, kBlurSmear));
        }
        sheet.add(stem + ".png", std::move(picture));
        sheet.add(stem + "_2.png", std::move(lit));
    }
    Canvas paytable = makePaytable(m);
    out.write("ui/" + m.key + "/" + m.key + "_paytable.png", encodePng(paytable));
    sheet.add(m.key + "_paytable.png", std::move(paytable));
    sheet.add(m.key + "_paytable_bg.png", makePaytableBoard(m));
    sheet.add(m.key + "_sticker.png", makeSticker(m));
    sheet.add(m.key + "_cabinet.png", makeCabinet({cabinetColour(m), m.accent, lighter(m.accent, 0.2), m.title}));
    sheet.add(m.key + "_payline.png", makePaylineMarker(m));
    sheet.write(out, &key);
}

}  // namespace assetgen
