// TrueType fonts by file name and pixel size (SDL2_ttf, with a glyph cache each), opened once.
// System font names ("Arial" ...) map to bundled free fonts with the same metrics.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/graphics/Font.h"

namespace engine {

class FontCache {
public:
    static FontCache& shared();

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Null, with one log line per missing name, when the font cannot be opened.
    Font* font(const std::string& name, int pixelSize);
    // Where a font name leads: a file found through the search paths, the bundled stand-in of
    // a system font, or empty.
    std::string resolvePath(const std::string& name) const;

private:
    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> m_fonts;
    std::set<std::string> m_reportedMissing;
    bool m_ready = false;
};

}  // namespace engine
