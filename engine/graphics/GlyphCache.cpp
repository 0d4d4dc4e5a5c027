/*
 * Sets lines of text from glyph images and kerning learnt on demand. open() builds the FreeType
 * and HarfBuzz handles and collects the glyphs that must be refused; placeLine then walks the
 * text, loading each glyph, shaping each new pair and checking triples where needed. Glyphs, pairs
 * and triples remember failure as well as success, so nothing is shaped twice while remembered.
 * The steps depend on each other: a pair is shaped only after both its glyphs are loaded, a triple
 * only after both its pairs. All shaping shares one buffer and all results share one line, so
 * calls must not overlap.
 */
#include "engine/graphics/GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <limits>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// SDL_ttf's default hinting.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;

// Rounds 26.6 values down, also below zero: -10 & -64 is -64, giving -1, where plain division
// would give 0.
int floorPixels(long value) { return static_cast<int>((value & -64) / 64); }
// 65 + 63 = 128 gives 2 pixels, while an exact 64 + 63 = 127 stays at 1.
int ceilPixels(long value) { return floorPixels(value + 63); }

// One FreeType library for every cache; the last cache to go closes it.
struct FreeTypeLibrary {
    FT_Library library = nullptr;
    ~FreeTypeLibrary() {
        if (library) {
            FT_Done_FreeType(library);
        }
    }
};

std::shared_ptr<FreeTypeLibrary> sharedLibrary() {
    // Weak, so this static does not keep the library open by itself; the Shapers hold the owning
    // references.
    static std::weak_ptr<FreeTypeLibrary> shared;
    std::shared_ptr<FreeTypeLibrary> library = shared.lock();
    if (!library) {
        library = std::make_shared<FreeTypeLibrary>();
        if (FT_Init_FreeType(&library->library) != 0) {
            // Keeps the destructor from closing a library that never started. Nothing is stored in
            // `shared`, so the next call tries again.
            library->library = nullptr;
            return nullptr;
        }
        shared = library;
    }
    return library;
}

// The charmap SDL_ttf picks: UCS-4 first, then any other Unicode one.
void selectCharmap(FT_Face face) {
    const auto find = [face](auto matches) -> FT_CharMap {
        for (int i = 0; i < face->num_charmaps; ++i) {
            if (matches(face->charmaps[i])) {
                return face->charmaps[i];
            }
        }
        return nullptr;
    };
    FT_CharMap found = find([](FT_CharMap map) { return map->platform_id == 3 && map->encoding_id == 10; });
    if (!found) {
        found = find([](FT_CharMap map) {
            return (map->platform_id == 3 && (map->encoding_id == 1 || map->encoding_id == 0)) ||
                   (map->platform_id == 2 && map->encoding_id == 1) || map->platform_id == 0;
        });
    }
    // Without a match the face keeps whatever charmap FreeType selected on opening.
    if (found) {
        FT_Set_Charmap(face, found);
    }
}

}  // namespace

struct GlyphCache::Shaper {
    // The destructor's body closes the face before this reference is dropped, so the library
    // outlives it.
    std::shared_ptr<FreeTypeLibrary> library;
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    hb_buffer_t* buffer = nullptr;
    // Glyphs a substitution, or positioning that looks at their neighbours, may touch.
    hb_set_t* contextual = nullptr;

    // Also runs on a half-built shaper when open() gives up; HarfBuzz's destroy calls accept null.
    // The HarfBuzz font goes before the face it reads from, which it does not own.
    ~Shaper() {
        hb_set_destroy(contextual);
        hb_buffer_destroy(buffer);
        hb_font_destroy(font);
        if (face) {
            FT_Done_Face(face);
        }
    }

    // Shapes `text` as SDL_ttf does: left to right, no script, no language, default features.
    void shape(std::string_view text) const {
        // Clearing also resets direction and script, so they are set again for each text. The
        // result stays in the buffer only until the next shape(), and callers must read it before
        // then.
        hb_buffer_clear_contents(buffer);
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, HB_SCRIPT_UNKNOWN);
        hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
        hb_shape(font, buffer, nullptr, 0);
    }

    void collectContextualGlyphs() {
        hb_segment_properties_t properties = HB_SEGMENT_PROPERTIES_DEFAULT;
        // The same direction, script and default features as shape(), so the plan lists the
        // lookups that real shaping would apply.
        properties.direction = HB_DIRECTION_LTR;
        properties.script = HB_SCRIPT_UNKNOWN;
        hb_face_t* hbFace = hb_font_get_face(font);
        hb_shape_plan_t* plan = hb_shape_plan_create_cached(hbFace, &properties, nullptr, 0, nullptr);
        hb_set_t* lookups = hb_set_create();
        hb_set_t* before = hb_set_create();
        hb_set_t* input = hb_set_create();
        hb_set_t* after = hb_set_create();
        for (const hb_tag_t table : {HB_OT_TAG_GSUB, HB_OT_TAG_GPOS}) {
            hb_set_clear(lookups);
            hb_ot_shape_plan_collect_lookups(plan, table, lookups);
            // Starting from HB_SET_VALUE_INVALID makes hb_set_next return the first member.
            for (hb_codepoint_t lookup = HB_SET_VALUE_INVALID; hb_set_next(lookups, &lookup);) {
                hb_set_clear(before);
                hb_set_clear(input);
                hb_set_clear(after);
                hb_ot_layout_lookup_collect_glyphs(hbFace, table, lookup, before, input, after, nullptr);
                hb_set_union(contextual, before);
                hb_set_union(contextual, after);
                // Pair kerning is learnt pair by pair; any substitution is left to the full shaper.
                if (table == HB_OT_TAG_GSUB) {
                    hb_set_union(contextual, input);
                }
            }
        }
        hb_set_destroy(after);
        hb_set_destroy(input);
        hb_set_destroy(before);
        hb_set_destroy(lookups);
        hb_shape_plan_destroy(plan);
    }
};

// On each early return the Shaper's destructor releases what exists so far. The face gets its size
// before the HarfBuzz font is created, because that font takes its scale from the face.
std::unique_ptr<GlyphCache> GlyphCache::open(const std::string& path, int pixelSize, int ascent, int height) {
    auto shaper = std::make_unique<Shaper>();
    shaper->library = sharedLibrary();
    if (!shaper->library || FT_New_Face(shaper->library->library, path.c_str(), 0, &shaper->face) != 0) {
        return nullptr;
    }
    // Zero width means the same as the height, and zero resolution means 72 dpi, where a point is
    // a pixel; 20 pixels is passed as 1280 in 26.6. Bitmap-only fonts are refused.
    if (!FT_IS_SCALABLE(shaper->face) || FT_Set_Char_Size(shaper->face, 0, static_cast<FT_F26Dot6>(pixelSize) * 64, 0, 0) != 0) {
        return nullptr;
    }
    selectCharmap(shaper->face);
    shaper->font = hb_ft_font_create(shaper->face, nullptr);
    // HarfBuzz must load glyphs with the flags loadGlyph uses, or its advances would come from
    // differently hinted outlines than the images.
    hb_ft_font_set_load_flags(shaper->font, kLoadFlags);
    shaper->buffer = hb_buffer_create();
    shaper->contextual = hb_set_create();
    if (!hb_buffer_allocation_successful(shaper->buffer)) {
        return nullptr;
    }
    shaper->collectContextualGlyphs();
    return std::unique_ptr<GlyphCache>(new GlyphCache(std::move(shaper), ascent, height));
}

// The range ' ' to '~' holds 95 characters, so the pair table has 95 x 95 = 9025 entries, each
// starting Unknown.
GlyphCache::GlyphCache(std::unique_ptr<Shaper> shaper, int ascent, int height)
    : m_shaper(std::move(shaper)), m_ascent(ascent), m_height(height),
      m_kerning(static_cast<std::size_t>(kCharCount) * kCharCount) {}

GlyphCache::~GlyphCache() = default;

// Bytes of multi-byte UTF-8 fall outside the range whether char is signed (negative) or not (above
// '~'), so such a line is refused at its first such byte.
const GlyphCache::Glyph* GlyphCache::glyphOf(char c) {
    if (c < kFirstChar || c > kLastChar) {
        return nullptr;
    }
    Glyph& glyph = m_glyphs[static_cast<std::size_t>(c - kFirstChar)];
    if (glyph.state == GlyphState::Unknown) {
        // Set before loading, so each early return in loadGlyph leaves the glyph refused for good
        // instead of being tried again.
        glyph.state = GlyphState::Unusable;
        loadGlyph(c, glyph);
    }
    return glyph.state == GlyphState::Usable ? &glyph : nullptr;
}

void GlyphCache::loadGlyph(char c, Glyph& glyph) {
    FT_Face face = m_shaper->face;
    glyph.index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
    // Index 0 is the font's missing glyph.
    if (glyph.index == 0 || hb_set_has(m_shaper->contextual, glyph.index)) {
        return;
    }
    // Shaped alone, the character gives the advance that shapePair later measures kerning against.
    // It must map to that one glyph with no offset, since Glyph has no field for one.
    m_shaper->shape(std::string_view(&c, 1));
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(m_shaper->buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(m_shaper->buffer, &count);
    if (count != 1 || info[0].codepoint != glyph.index || position[0].x_offset != 0 || position[0].y_offset != 0 ||
        position[0].y_advance != 0) {
        return;
    }
    glyph.advance = position[0].x_advance;
    if (FT_Load_Glyph(face, glyph.index, kLoadFlags) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return;
    }
    const FT_GlyphSlot slot = face->glyph;
    // Taken before FT_Render_Glyph, which rewrites these slot fields with the rendered bitmap's
    // own.
    glyph.boxLeft = slot->bitmap_left;
    glyph.boxTop = slot->bitmap_top;
    glyph.boxWidth = static_cast<int>(slot->bitmap.width);
    glyph.boxRows = static_cast<int>(slot->bitmap.rows);
    // An empty box (a space) comes from the outline's metrics, as SDL_ttf takes it.
    if (glyph.boxLeft == 0 && glyph.boxTop == 0 && glyph.boxWidth == 0 && glyph.boxRows == 0) {
        const FT_Glyph_Metrics& metrics = slot->metrics;
        const int minX = floorPixels(metrics.horiBearingX);
        const int maxX = ceilPixels(metrics.horiBearingX + metrics.width);
        const int maxY = floorPixels(metrics.horiBearingY);
        const int minY = maxY - ceilPixels(metrics.height);
        glyph.boxLeft = minX;
        glyph.boxTop = maxY;
        glyph.boxRows = maxY - minY;
        glyph.boxWidth = maxX - minX;
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        return;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    GlyphImage& image = glyph.image;
    image.left = slot->bitmap_left;
    image.top = slot->bitmap_top;
    image.width = static_cast<int>(bitmap.width);
    // With no width there are no rows either, so a blank glyph skips the pixel mode check, copies
    // nothing and still becomes usable.
    image.rows = image.width == 0 ? 0 : static_cast<int>(bitmap.rows);
    if (image.rows > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return;
    }
    image.coverage.resize(static_cast<std::size_t>(image.width) * image.rows);
    for (int row = 0; row < image.rows; ++row) {
        // Rows are packed to `width` bytes, dropping FreeType's padding; drawing relies on this by
        // passing the width as the pitch.
        std::memcpy(image.coverage.data() + static_cast<std::size_t>(row) * image.width,
                    bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch, static_cast<std::size_t>(image.width));
    }
    glyph.state = GlyphState::Usable;
}

// Both characters must already have passed glyphOf: the index is not range-checked, and shapePair
// reads their stored index and advance. 'A' then 'V' lands at 33 * 95 + 54 = 3189.
const GlyphCache::Kerning* GlyphCache::kerningOf(char first, char second) {
    Kerning& kerning = m_kerning[static_cast<std::size_t>(first - kFirstChar) * kCharCount + (second - kFirstChar)];
    if (kerning.state == Kerning::State::Unknown) {
        kerning = shapePair(first, second);
    }
    return kerning.state == Kerning::State::Usable ? &kerning : nullptr;
}

GlyphCache::Kerning GlyphCache::shapePair(char first, char second) const {
    const Glyph& a = m_glyphs[static_cast<std::size_t>(first - kFirstChar)];
    const Glyph& b = m_glyphs[static_cast<std::size_t>(second - kFirstChar)];
    const char pair[] = {first, second};
    m_shaper->shape(std::string_view(pair, 2));
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(m_shaper->buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(m_shaper->buffer, &count);
    Kerning kerning;
    kerning.state = Kerning::State::Unusable;
    // An offset on the first glyph or any vertical movement cannot be stored in Kerning, so such a
    // pair is refused.
    if (count != 2 || info[0].codepoint != a.index || info[1].codepoint != b.index || position[0].x_offset != 0 ||
        position[0].y_offset != 0 || position[1].y_offset != 0 || position[0].y_advance != 0 || position[1].y_advance != 0) {
        return kerning;
    }
    // Differences from the glyphs set alone: an advance of 640 that becomes 576 in the pair is
    // stored as -64, one pixel closer.
    const int changes[] = {position[0].x_advance - a.advance, position[1].x_advance - b.advance, position[1].x_offset};
    constexpr int kLargest = std::numeric_limits<int16_t>::max();
    // Values are checked before narrowing, so a change too large for 16 bits refuses the pair
    // instead of wrapping.
    if (std::any_of(std::begin(changes), std::end(changes), [](int change) { return std::abs(change) > kLargest; })) {
        return kerning;
    }
    kerning.state = Kerning::State::Usable;
    kerning.first = static_cast<int16_t>(changes[0]);
    kerning.second = static_cast<int16_t>(changes[1]);
    kerning.offset = static_cast<int16_t>(changes[2]);
    return kerning;
}

bool GlyphCache::addsUp(char first, char second, char third) {
    // A base-95 number, unique for each triple and below 95 * 95 * 95 = 857375: "AVA" gives 3189 *
    // 95 + 33 = 302988.
    const auto key = static_cast<uint32_t>(((first - kFirstChar) * kCharCount + (second - kFirstChar)) * kCharCount + (third - kFirstChar));
    // Bounded for long runs of ever new texts (a ticker of names): forgetting only costs shaping again.
    constexpr std::size_t kMostTriplesKept = 16384;
    // A triple already known does not trigger the clearing, even when the map is full.
    if (m_triples.size() >= kMostTriplesKept && !m_triples.contains(key)) {
        m_triples.clear();
    }
    const auto [found, added] = m_triples.try_emplace(key, false);
    if (added) {
        found->second = shapeTriple(first, second, third);
    }
    return found->second;
}

// Predicts the glyph positions from the two stored pairs and compares them with real shaping. Say
// the advances are 640, 640 and 600, and the pairs only change their first advances, by -64 and
// -32: the glyphs belong at 0, 576 and 1184, and the pen ends at 1784. If shaping skips the second
// pair, the third glyph sits at 1216 and the answer is false.
bool GlyphCache::shapeTriple(char first, char second, char third) const {
    const char text[] = {first, second, third};
    const Glyph* glyphs[3];
    for (int i = 0; i < 3; ++i) {
        glyphs[i] = &m_glyphs[static_cast<std::size_t>(text[i] - kFirstChar)];
    }
    const Kerning& before = m_kerning[static_cast<std::size_t>(first - kFirstChar) * kCharCount + (second - kFirstChar)];
    const Kerning& after = m_kerning[static_cast<std::size_t>(second - kFirstChar) * kCharCount + (third - kFirstChar)];
    // Where the pairs put the glyphs, and the pen after them.
    const long pens[] = {0, glyphs[0]->advance + before.first,
                         glyphs[0]->advance + before.first + glyphs[1]->advance + before.second + after.first};
    const long expected[] = {pens[0], pens[1] + before.offset, pens[2] + after.offset, pens[2] + glyphs[2]->advance + after.second};
    m_shaper->shape(std::string_view(text, 3));
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(m_shaper->buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(m_shaper->buffer, &count);
    if (count != 3) {
        return false;
    }
    long pen = 0;
    for (unsigned i = 0; i < 3; ++i) {
        // Pen plus offset is compared, not each part, so a shift may be split differently between
        // advance and offset as long as the glyph lands in the same place.
        if (info[i].codepoint != glyphs[i]->index || position[i].y_offset != 0 || position[i].y_advance != 0 ||
            pen + position[i].x_offset != expected[i]) {
            return false;
        }
        pen += position[i].x_advance;
    }
    return pen == expected[3];
}

const PlacedLine* GlyphCache::placeLine(std::string_view text) {
    // Only the last successful line is remembered; a refused text leaves m_lastResult null and is
    // walked again, using the stored glyphs and pairs.
    if (m_lastResult && text == m_lastText) {
        return m_lastResult;
    }
    m_lastText.assign(text);
    // Cleared before m_line is overwritten, so an early return cannot leave a half-built line as
    // the remembered result.
    m_lastResult = nullptr;
    m_line.glyphs.clear();
    long penX = 0;  // 26.6
    // Starting from 0 and m_height, the picture is at least as tall as the font even when its
    // glyphs are small.
    int minX = 0, maxX = 0, minY = 0, maxY = m_height;
    const Kerning* before = nullptr;  // of the pair ending with this glyph
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph* glyph = glyphOf(text[i]);
        if (!glyph) {
            return nullptr;
        }
        const Kerning* after = nullptr;
        // The order of this condition matters: glyphOf loads the next glyph before kerningOf may
        // shape the pair.
        if (i + 1 < text.size() && (!glyphOf(text[i + 1]) || !(after = kerningOf(text[i], text[i + 1])))) {
            return nullptr;
        }
        // A pair that moves nothing cannot be lost to the pair before it.
        const Kerning* next = i + 2 < text.size() && glyphOf(text[i + 2]) ? kerningOf(text[i + 1], text[i + 2]) : nullptr;
        if (i + 2 < text.size() && (!next || (next->movesAnything() && !addsUp(text[i], text[i + 1], text[i + 2])))) {
            return nullptr;
        }
        // Each glyph is drawn at a whole pixel while penX keeps its fraction, so rounding does not
        // pile up. A pen at 600 with an offset of -30 gives 570, column 8.
        const int column = floorPixels(penX + (before ? before->offset : 0));
        minX = std::min(minX, column + glyph->boxLeft);
        maxX = std::max(maxX, column + glyph->boxLeft + glyph->boxWidth);
        minY = std::min(minY, m_ascent - glyph->boxTop);
        maxY = std::max(maxY, m_ascent - glyph->boxTop + glyph->boxRows);
        m_line.glyphs.push_back({&glyph->image, column + glyph->image.left, m_ascent - glyph->image.top});
        // A middle glyph belongs to two pairs: it takes the second change of the pair ending here
        // and the first change of the pair starting here.
        penX += glyph->advance + (before ? before->second : 0) + (after ? after->first : 0);
        before = after;
    }
    // The final pen counts too, so a trailing space widens the line though it has no ink.
    maxX = std::max(maxX, floorPixels(penX));
    // A glyph reaching left of the pen or above the ascent moves the whole line.
    for (PlacedGlyph& placed : m_line.glyphs) {
        // minX and minY are never above 0. A minX of -2 moves the glyphs 2 pixels right and adds 2
        // to the width below.
        placed.x -= minX;
        placed.y -= minY;
    }
    m_line.width = maxX - minX;
    m_line.height = maxY - minY;
    m_lastResult = &m_line;
    return m_lastResult;
}

}  // namespace engine
