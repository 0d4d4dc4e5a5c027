// A picture in memory: straight-alpha ARGB pixels with their size and sampling filter. Renderers
// upload it on first use and find their copy again by `id()`, which is never reused.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/render/SurfacePtr.h"

namespace engine {

enum class TextureFilter { Linear, Nearest };

class Texture : public Ref {
public:
    // Renderers hear of every texture that goes, to drop their uploaded copy with it.
    using GoneListener = std::function<void(uint64_t id)>;
    static int addGoneListener(GoneListener listener);
    static void removeGoneListener(int listenerId);

    ~Texture() override;

    // `name` is what logs call the texture (its file, or what made it).
    static Texture* create(SurfacePtr surface, std::string name);
    bool init(SurfacePtr surface, std::string name);

    // Draws the pixels anew in place (same size) for a picture that changes often; the texture
    // takes a new id, as a new one would, and renderers drop their copy of the old pixels.
    void repaint(std::string name, const std::function<void(SDL_Surface&)>& paint);

    int pixelsWide() const { return m_width; }
    int pixelsHigh() const { return m_height; }
    Size contentSize() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
    const SDL_Surface& surface() const { return *m_surface; }
    const std::string& name() const { return m_name; }
    uint64_t id() const { return m_id; }

    // Every pixel fully opaque (photos, backgrounds): drawn without blending.
    bool isOpaque() const { return m_opaque; }

    TextureFilter filter() const { return m_filter; }
    // Nearest keeps pixel edges hard, e.g. reel cells that scroll by whole cells.
    void setFilter(TextureFilter filter) { m_filter = filter; }

    // Pixel at (x, y) counted from the top-left corner; transparent outside.
    Color4B pixelAt(int x, int y) const;

private:
    void takeNewPixels(std::string name);

    SurfacePtr m_surface;
    int m_width = 0;  // the surface's, kept here so that this header needs no SDL
    int m_height = 0;
    std::string m_name;
    uint64_t m_id = 0;
    bool m_opaque = false;
    TextureFilter m_filter = TextureFilter::Linear;
};

}  // namespace engine
