/*
 * Maps each typeface to its font file and, on demand, to a cairo face built on a FreeType face. A
 * single function-local set owns the FreeType library and the loaded faces, and later requests
 * reuse what the first one loaded.
 */
#include "Fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <memory>
#include <stdexcept>

namespace assetgen {

namespace {

// Must match the number of Typeface values, since both arrays here are indexed by the enum.
constexpr int kTypefaceCount = 3;

struct FreeTypeLibrary {
    FT_Library library = nullptr;
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&library) != 0) {
            throw std::runtime_error("FreeType cannot start");
        }
    }
    ~FreeTypeLibrary() { FT_Done_FreeType(library); }
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
};

// One FreeType face and the cairo face drawn from it; cairo's face must go first.
struct LoadedFace {
    FT_Face ftFace = nullptr;
    cairo_font_face_t* cairoFace = nullptr;
    LoadedFace(FT_Library library, const std::string& path) {
        if (FT_New_Face(library, path.c_str(), 0, &ftFace) != 0) {
            throw std::runtime_error("cannot load font " + path);
        }
        cairoFace = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    }
    ~LoadedFace() {
        cairo_font_face_destroy(cairoFace);
        FT_Done_Face(ftFace);
    }
    LoadedFace(const LoadedFace&) = delete;
    LoadedFace& operator=(const LoadedFace&) = delete;
};

// Members are destroyed in reverse order, so the faces go before the library they were opened
// from.
struct FontSet {
    FreeTypeLibrary library;
    std::array<std::unique_ptr<LoadedFace>, kTypefaceCount> faces;
};

FontSet& fontSet() {
    static FontSet set;
    return set;
}

}  // namespace

// The list follows the order of the Typeface enum: Display is 0, Speed 1, Sans 2.
const std::string& fontFile(Typeface face) {
    static const std::array<std::string, kTypefaceCount> files = {
        ASSETGEN_FONT_BEBAS, ASSETGEN_FONT_SPEED, ASSETGEN_FONT_SANS};
    return files[static_cast<size_t>(face)];
}

// The face stays owned by the set, so callers must not destroy it. If loading throws, the slot
// remains empty and the next call tries again.
cairo_font_face_t* fontFace(Typeface face) {
    FontSet& set = fontSet();
    auto& slot = set.faces[static_cast<size_t>(face)];
    if (!slot) {
        slot = std::make_unique<LoadedFace>(set.library.library, fontFile(face));
    }
    return slot->cairoFace;
}

}  // namespace assetgen
