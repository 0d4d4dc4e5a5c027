// The typefaces the art is lettered with, loaded with FreeType straight from their font files so
// that the drawing never depends on the machine's font configuration.
#pragma once

#include <cairo.h>

#include <string>

namespace assetgen {

enum class Typeface {
    Display,   // tall condensed capitals: titles, buttons
    Speed,     // futuristic display face: the game's "fonts/HIGHSPEED.ttf"
    Sans,      // the "Arial" stand-in
};

// The source file of a typeface on this machine.
const std::string& fontFile(Typeface face);

// A cairo font face for the typeface, loaded on first use and kept for the process.
cairo_font_face_t* fontFace(Typeface face);

}  // namespace assetgen
