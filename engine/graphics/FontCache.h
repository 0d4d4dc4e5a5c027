// TrueType fonts by file name and pixel size (SDL2_ttf), opened once. System font names
// ("Arial" ...) map to bundled free fonts with the same metrics.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace engine {

class FontCache {
public:
    static FontCache& shared();

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Null, with one log line per missing name, when the font cannot be opened.
    TTF_Font* font(const std::string& name, int pixelSize);
    // Where a font name leads: a file found through the search paths, the bundled stand-in of
    // a system font, or empty.
    std::string resolvePath(const std::string& name) const;

private:
    struct FontCloser {
        void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    };

    std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, FontCloser>> m_fonts;
    std::set<std::string> m_reportedMissing;
    bool m_ready = false;
};

}  // namespace engine
