// The avatars' pictures as textures: each decoded under a pixel budget of its own, and all of them
// kept, the most recently shown first, only while together they stay under the cache's budget.
// Other players choose their pictures, so neither one picture nor many may take the memory.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/SurfacePtr.h"
#include "engine/render/Texture.h"

class AvatarTextures {
public:
    // Avatars show at 100 x 100 points at most.
    static constexpr uint64_t kPicturePixels = 512u * 512u;
    static constexpr uint64_t kCachePixels = 16u * kPicturePixels;

    static AvatarTextures& shared();

    // The texture of the cache file `path`, kept from before or decoded now; null, with a log
    // line, when the file is no picture within the budget.
    engine::Texture* textureForFile(const std::string& path);
    // Keeps `picture`, just decoded from what was written to `path`, in place of an older one.
    engine::Texture* keep(const std::string& path, engine::SurfacePtr picture);
    uint64_t pixelsHeld() const { return m_pixels; }
    void clear();

private:
    struct Entry {
        std::string path;
        engine::RefPtr<engine::Texture> texture;
        uint64_t pixels = 0;
    };
    void forget(const std::string& path);
    void trimToBudget();

    std::list<Entry> m_entries;
    uint64_t m_pixels = 0;
};
