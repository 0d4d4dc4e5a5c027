#include "FontFiles.h"

#include "Fonts.h"
#include "LedFont.h"

namespace assetgen {

void writeFonts(const OutputDir& out) {
    out.copy("fonts/Bebas_Neue.ttf", fontFile(Typeface::Display));
    out.copy("fonts/HIGHSPEED.ttf", fontFile(Typeface::Speed));
    out.copy("fonts/Arial.ttf", fontFile(Typeface::Sans));
    writeLedFont(out);
}

}  // namespace assetgen
