// The glyphs of one font file at one pixel size, rendered once with FreeType and placed exactly
// as SDL_ttf places them in a blended line: HarfBuzz advances plus pair kerning, each pair shaped
// once, and each run of three glyphs shaped once to prove that its pairs add up (kerning that
// makes a glyph skip the next pair does not). So a line changing every frame is set without
// shaping it anew. It sets printable ASCII whose glyphs no substitution or contextual
// positioning of the font touches; for any other line it answers null, and the caller asks
// SDL_ttf.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct GlyphImage {
    int left = 0;  // pixels right of the pen
    int top = 0;  // pixels above the baseline
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> coverage;  // `width` bytes per row
};

struct PlacedGlyph {
    const GlyphImage* image = nullptr;
    int x = 0;  // of the image's top-left pixel in the line's picture
    int y = 0;
};

struct PlacedLine {
    std::vector<PlacedGlyph> glyphs;
    int width = 0;  // of the line's picture
    int height = 0;
};

class GlyphCache {
public:
    // `ascent` and `height` are SDL_ttf's for the same font. Null when FreeType or HarfBuzz
    // cannot open the file.
    static std::unique_ptr<GlyphCache> open(const std::string& path, int pixelSize, int ascent, int height);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // Null when the line is not one this cache sets. What it returns holds until the next call.
    const PlacedLine* placeLine(std::string_view text);

private:
    struct Shaper;  // FreeType and HarfBuzz handles
    enum class GlyphState : uint8_t { Unknown, Usable, Unusable };
    struct Glyph {
        GlyphState state = GlyphState::Unknown;
        unsigned index = 0;
        int advance = 0;  // 26.6
        // SDL_ttf's box of the glyph, from its metrics before rendering
        int boxLeft = 0, boxTop = 0, boxWidth = 0, boxRows = 0;
        GlyphImage image;
    };
    static constexpr char kFirstChar = ' ';
    static constexpr char kLastChar = '~';
    static constexpr int kCharCount = kLastChar - kFirstChar + 1;

    GlyphCache(std::unique_ptr<Shaper> shaper, int ascent, int height);
    const Glyph* glyphOf(char c);
    void loadGlyph(char c, Glyph& glyph);
    // What shaping a pair changes (26.6): both advances and the second glyph's offset.
    struct Kerning {
        enum class State : uint8_t { Unknown, Usable, Unusable };
        State state = State::Unknown;
        int16_t first = 0;
        int16_t second = 0;
        int16_t offset = 0;
        bool movesAnything() const { return first != 0 || second != 0 || offset != 0; }
    };
    // Null when the pair does not add up pair by pair.
    const Kerning* kerningOf(char first, char second);
    Kerning shapePair(char first, char second) const;
    // Whether the three glyphs sit where their two pairs put them; both pairs known usable.
    bool addsUp(char first, char second, char third);
    bool shapeTriple(char first, char second, char third) const;

    std::unique_ptr<Shaper> m_shaper;
    int m_ascent = 0;
    int m_height = 0;
    std::array<Glyph, kCharCount> m_glyphs;
    std::vector<Kerning> m_kerning;  // kCharCount x kCharCount, learnt as pairs come
    std::unordered_map<uint32_t, bool> m_triples;
    std::string m_lastText;
    const PlacedLine* m_lastResult = nullptr;
    PlacedLine m_line;
};

}  // namespace engine
