#include "TrueTypeWriter.h"

#include <algorithm>
#include <climits>
#include <map>
#include <stdexcept>

namespace assetgen {

namespace {

class Bytes {
public:
    void u8(unsigned v) { m_data.push_back(static_cast<std::uint8_t>(v)); }
    void u16(unsigned v) {
        u8(v >> 8);
        u8(v);
    }
    void i16(int v) { u16(static_cast<unsigned>(v) & 0xffffu); }
    void u32(std::uint32_t v) {
        u16(v >> 16);
        u16(v & 0xffffu);
    }
    void tag(const char* t) {
        for (int i = 0; i < 4; ++i) {
            u8(static_cast<unsigned char>(t[i]));
        }
    }
    void zeros(std::size_t n) { m_data.insert(m_data.end(), n, 0); }
    void append(const std::vector<std::uint8_t>& other) { m_data.insert(m_data.end(), other.begin(), other.end()); }
    void padTo4() {
        while (m_data.size() % 4 != 0) {
            u8(0);
        }
    }
    void putU32At(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            m_data[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
        }
    }
    std::size_t size() const { return m_data.size(); }
    const std::vector<std::uint8_t>& data() const { return m_data; }

private:
    std::vector<std::uint8_t> m_data;
};

std::uint32_t checksum(const std::vector<std::uint8_t>& data) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < data.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            word = (word << 8) | (i + k < data.size() ? data[i + k] : 0u);
        }
        sum += word;
    }
    return sum;
}

struct Box {
    int xMin = INT_MAX, yMin = INT_MAX, xMax = INT_MIN, yMax = INT_MIN;
    void add(const FontPoint& p) {
        xMin = std::min(xMin, p.x);
        yMin = std::min(yMin, p.y);
        xMax = std::max(xMax, p.x);
        yMax = std::max(yMax, p.y);
    }
    bool empty() const { return xMin > xMax; }
};

Box boxOf(const FontGlyph& glyph) {
    Box box;
    for (const GlyphContour& contour : glyph.contours) {
        for (const FontPoint& p : contour) {
            box.add(p);
        }
    }
    return box;
}

// One simple glyph: contour ends, no instructions, every point on the curve with 16-bit deltas.
std::vector<std::uint8_t> glyphData(const FontGlyph& glyph) {
    Bytes b;
    const Box box = boxOf(glyph);
    if (box.empty()) {
        return {};
    }
    b.i16(static_cast<int>(glyph.contours.size()));
    b.i16(box.xMin);
    b.i16(box.yMin);
    b.i16(box.xMax);
    b.i16(box.yMax);
    int end = -1;
    for (const GlyphContour& contour : glyph.contours) {
        end += static_cast<int>(contour.size());
        b.u16(static_cast<unsigned>(end));
    }
    b.u16(0);
    for (const GlyphContour& contour : glyph.contours) {
        for (std::size_t i = 0; i < contour.size(); ++i) {
            b.u8(0x01);
        }
    }
    for (const bool xs : {true, false}) {
        int previous = 0;
        for (const GlyphContour& contour : glyph.contours) {
            for (const FontPoint& p : contour) {
                const int value = xs ? p.x : p.y;
                b.i16(value - previous);
                previous = value;
            }
        }
    }
    b.padTo4();
    return b.data();
}

std::vector<std::uint8_t> cmapTable(const FontDescription& font) {
    std::map<char32_t, unsigned> byCode;
    for (std::size_t i = 1; i < font.glyphs.size(); ++i) {
        byCode[font.glyphs[i].codepoint] = static_cast<unsigned>(i);
    }
    // One segment per character, then the closing 0xFFFF segment.
    const unsigned segments = static_cast<unsigned>(byCode.size()) + 1;
    unsigned searchRange = 2;
    unsigned entrySelector = 0;
    while (searchRange * 2 <= segments * 2) {
        searchRange *= 2;
        ++entrySelector;
    }
    Bytes sub;
    sub.u16(4);
    sub.u16(16 + 8 * segments);
    sub.u16(0);
    sub.u16(segments * 2);
    sub.u16(searchRange);
    sub.u16(entrySelector);
    sub.u16(segments * 2 - searchRange);
    for (const auto& [code, index] : byCode) {
        sub.u16(static_cast<unsigned>(code));
    }
    sub.u16(0xffff);
    sub.u16(0);
    for (const auto& [code, index] : byCode) {
        sub.u16(static_cast<unsigned>(code));
    }
    sub.u16(0xffff);
    for (const auto& [code, index] : byCode) {
        sub.u16((index - static_cast<unsigned>(code)) & 0xffffu);
    }
    sub.u16(1);
    sub.zeros(2 * segments);

    Bytes b;
    b.u16(0);
    b.u16(1);
    b.u16(3);
    b.u16(1);
    b.u32(12);
    b.append(sub.data());
    return b.data();
}

std::vector<std::uint8_t> nameTable(const std::string& family) {
    const std::pair<unsigned, std::string> names[] = {{1, family}, {2, "Regular"}, {4, family}, {6, family}};
    Bytes strings;
    Bytes b;
    b.u16(0);
    b.u16(std::size(names));
    b.u16(6 + 12 * static_cast<unsigned>(std::size(names)));
    for (const auto& [id, text] : names) {
        b.u16(3);
        b.u16(1);
        b.u16(0x409);
        b.u16(id);
        b.u16(static_cast<unsigned>(text.size() * 2));
        b.u16(static_cast<unsigned>(strings.size()));
        for (const char c : text) {
            strings.u16(static_cast<unsigned char>(c));
        }
    }
    b.append(strings.data());
    return b.data();
}

}  // namespace

std::vector<std::uint8_t> writeTrueType(const FontDescription& font) {
    if (font.glyphs.empty() || font.glyphs.front().codepoint != 0) {
        throw std::runtime_error("a font starts with its missing-glyph picture");
    }
    const unsigned glyphCount = static_cast<unsigned>(font.glyphs.size());
    Box all;
    int maxAdvance = 0;
    unsigned maxPoints = 0;
    unsigned maxContours = 0;
    Bytes glyf;
    Bytes loca;
    Bytes hmtx;
    for (const FontGlyph& glyph : font.glyphs) {
        const Box box = boxOf(glyph);
        if (!box.empty()) {
            all.add({box.xMin, box.yMin});
            all.add({box.xMax, box.yMax});
        }
        maxAdvance = std::max(maxAdvance, glyph.advance);
        unsigned points = 0;
        for (const GlyphContour& contour : glyph.contours) {
            points += static_cast<unsigned>(contour.size());
        }
        maxPoints = std::max(maxPoints, points);
        maxContours = std::max(maxContours, static_cast<unsigned>(glyph.contours.size()));
        loca.u32(static_cast<std::uint32_t>(glyf.size()));
        glyf.append(glyphData(glyph));
        hmtx.u16(static_cast<unsigned>(glyph.advance));
        hmtx.i16(box.empty() ? 0 : box.xMin);
    }
    loca.u32(static_cast<std::uint32_t>(glyf.size()));

    Bytes head;
    head.u32(0x00010000);
    head.u32(0x00010000);
    head.u32(0);  // checkSumAdjustment, set last
    head.u32(0x5F0F3CF5);
    head.u16(0x000B);
    head.u16(static_cast<unsigned>(font.unitsPerEm));
    head.zeros(16);  // created, modified
    head.i16(all.xMin);
    head.i16(all.yMin);
    head.i16(all.xMax);
    head.i16(all.yMax);
    head.u16(0);
    head.u16(8);
    head.i16(2);
    head.i16(1);  // long offsets in loca
    head.i16(0);

    Bytes hhea;
    hhea.u32(0x00010000);
    hhea.i16(font.ascender);
    hhea.i16(font.descender);
    hhea.i16(0);
    hhea.u16(static_cast<unsigned>(maxAdvance));
    hhea.i16(all.xMin);
    hhea.i16(0);
    hhea.i16(all.xMax);
    hhea.i16(1);
    hhea.i16(0);
    hhea.i16(0);
    hhea.zeros(8);
    hhea.i16(0);
    hhea.u16(glyphCount);

    Bytes maxp;
    maxp.u32(0x00010000);
    maxp.u16(glyphCount);
    maxp.u16(maxPoints);
    maxp.u16(maxContours);
    maxp.u16(0);
    maxp.u16(0);
    maxp.u16(2);
    maxp.zeros(16);

    Bytes os2;
    os2.u16(4);
    os2.i16(maxAdvance);
    os2.u16(400);
    os2.u16(5);
    os2.u16(0);
    for (int i = 0; i < 10; ++i) {
        os2.i16(font.unitsPerEm / 10);  // sub- and superscript sizes and offsets, strikeout
    }
    os2.i16(0);
    os2.zeros(10);  // panose
    os2.zeros(16);  // unicode ranges
    os2.tag("LNTR");
    os2.u16(0x0040);
    char32_t first = 0xffff;
    char32_t last = 0;
    for (std::size_t i = 1; i < font.glyphs.size(); ++i) {
        first = std::min(first, font.glyphs[i].codepoint);
        last = std::max(last, font.glyphs[i].codepoint);
    }
    os2.u16(static_cast<unsigned>(first));
    os2.u16(static_cast<unsigned>(last));
    os2.i16(font.ascender);
    os2.i16(font.descender);
    os2.i16(0);
    os2.u16(static_cast<unsigned>(std::max(font.ascender, all.yMax)));
    os2.u16(static_cast<unsigned>(std::max(-font.descender, -all.yMin)));
    os2.u32(1);
    os2.u32(0);
    os2.i16(font.ascender / 2);
    os2.i16(font.ascender);
    os2.u16(0);
    os2.u16(' ');
    os2.u16(1);

    Bytes post;
    post.u32(0x00030000);
    post.zeros(28);

    const std::pair<const char*, std::vector<std::uint8_t>> tables[] = {
        {"OS/2", os2.data()}, {"cmap", cmapTable(font)}, {"glyf", glyf.data()}, {"head", head.data()},
        {"hhea", hhea.data()}, {"hmtx", hmtx.data()}, {"loca", loca.data()}, {"maxp", maxp.data()},
        {"name", nameTable(font.family)}, {"post", post.data()},
    };
    const unsigned count = static_cast<unsigned>(std::size(tables));
    unsigned searchRange = 1;
    unsigned entrySelector = 0;
    while (searchRange * 2 <= count) {
        searchRange *= 2;
        ++entrySelector;
    }
    Bytes file;
    file.u32(0x00010000);
    file.u16(count);
    file.u16(searchRange * 16);
    file.u16(entrySelector);
    file.u16(count * 16 - searchRange * 16);
    std::size_t offset = 12 + 16 * count;
    std::size_t headOffset = 0;
    for (const auto& [tag, data] : tables) {
        file.tag(tag);
        file.u32(checksum(data));
        file.u32(static_cast<std::uint32_t>(offset));
        file.u32(static_cast<std::uint32_t>(data.size()));
        if (std::string(tag) == "head") {
            headOffset = offset;
        }
        offset += (data.size() + 3) / 4 * 4;
    }
    for (const auto& [tag, data] : tables) {
        file.append(data);
        file.padTo4();
    }
    Bytes result = file;
    result.putU32At(headOffset + 8, 0xB1B0AFBAu - checksum(file.data()));
    return result.data();
}

}  // namespace assetgen
