// A cairo image surface with its drawing context: the one drawing target of every picture.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BakedCaptions.h"

namespace assetgen {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

class Canvas {
public:
    // A transparent picture of whole pixels.
    Canvas(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    cairo_t* cr() const { return m_context.get(); }
    cairo_surface_t* surface() const { return m_surface.get(); }
    // The captions lettered on this picture, in the order they were drawn.
    const std::vector<BakedCaption>& captions() const { return *m_captions; }

    // Pixels top row first, 4 bytes each in R, G, B, A order, colour premultiplied by alpha.
    std::vector<std::uint8_t> premultipliedRgba() const;
    // Pixels top row first, 3 bytes each, alpha ignored (the picture is drawn opaque).
    std::vector<std::uint8_t> opaqueRgb() const;

private:
    int m_width;
    int m_height;
    // Held apart so that the surface's pointer to it survives the canvas being moved.
    std::unique_ptr<std::vector<BakedCaption>> m_captions = std::make_unique<std::vector<BakedCaption>>();
    SurfacePtr m_surface;
    ContextPtr m_context;
};

}  // namespace assetgen
