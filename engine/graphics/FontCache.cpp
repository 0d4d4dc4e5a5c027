/*
 * Turns a font name and pixel size into an opened Font and keeps it for later requests. A request
 * looks in the map, resolves the name to a path, opens it with SDL_ttf and gives the same path and
 * metrics to a GlyphCache. Entries are not dropped before the destructor, so a returned pointer
 * holds as long as this cache does.
 */
#include "engine/graphics/FontCache.h"

#include <SDL_ttf.h>

#include <array>
#include <string_view>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

struct SystemFont {
    std::string_view name;
    std::string_view bundled;  // in the content folders
    std::string_view installed;  // the same font installed on the desktop, when not bundled
};

constexpr std::array kSystemFonts{
    SystemFont{"Arial", "fonts/Arial.ttf", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
    SystemFont{"Helvetica", "fonts/Arial.ttf", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
    SystemFont{"Arial-BoldMT", "fonts/Arial_Bold.ttf", "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"},
};

}  // namespace

FontCache& FontCache::shared() {
    static FontCache cache;
    return cache;
}

FontCache::FontCache() {
    m_ready = TTF_Init() == 0;
    if (!m_ready) {
        log("FontCache: SDL_ttf does not start: %s", TTF_GetError());
    }
}

FontCache::~FontCache() {
    // Each Font closes its SDL_ttf handle, which has to happen before TTF_Quit; left to member
    // destruction, it would come after.
    m_fonts.clear();
    if (m_ready) {
        TTF_Quit();
    }
}

std::string FontCache::resolvePath(const std::string& name) const {
    const FileUtils& files = FileUtils::shared();
    for (const SystemFont& system : kSystemFonts) {
        // The match is exact, case included; any other name is looked up as a file name.
        if (system.name == name) {
            std::string bundled = files.fullPathForName(system.bundled);
            return !bundled.empty() ? bundled : files.fullPathForName(system.installed);
        }
    }
    return files.fullPathForName(name);
}

Font* FontCache::font(const std::string& name, int pixelSize) {
    if (!m_ready || pixelSize <= 0) {
        return nullptr;
    }
    const auto key = std::make_pair(name, pixelSize);
    if (const auto it = m_fonts.find(key); it != m_fonts.end()) {
        return it->second.get();
    }
    const std::string path = resolvePath(name);
    TTF_Font* opened = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
    if (!opened) {
        // Reported once per name, whatever the size. The failure itself is not cached, so a later
        // request tries to open the file again.
        if (m_reportedMissing.insert(name).second) {
            log("FontCache: font \"%s\" cannot be opened%s%s", name.c_str(), path.empty() ? " (not found)" : ": ",
                path.empty() ? "" : TTF_GetError());
        }
        return nullptr;
    }
    // A null glyph cache is acceptable here: the Font then sets its lines through SDL_ttf.
    auto font = std::make_unique<Font>(opened, GlyphCache::open(path, pixelSize, TTF_FontAscent(opened), TTF_FontHeight(opened)));
    return m_fonts.emplace(key, std::move(font)).first->second.get();
}

}  // namespace engine
