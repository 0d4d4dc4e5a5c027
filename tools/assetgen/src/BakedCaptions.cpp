#include "BakedCaptions.h"

#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {

const cairo_user_data_key_t kCaptionsKey{};

}  // namespace

void collectCaptions(cairo_surface_t* surface, std::vector<BakedCaption>* captions) {
    cairo_surface_set_user_data(surface, &kCaptionsKey, captions, nullptr);
}

void recordCaption(cairo_t* cr, const std::string& text, double size) {
    auto* captions = static_cast<std::vector<BakedCaption>*>(cairo_surface_get_user_data(cairo_get_target(cr), &kCaptionsKey));
    if (!captions) {
        return;
    }
    // Letters drawn under a scale (a squeezed title) reach the picture at their scaled height.
    double dx = 0;
    double dy = size;
    cairo_user_to_device_distance(cr, &dx, &dy);
    captions->push_back({text, std::hypot(dx, dy)});
}

std::string encodeCaptionList(const std::vector<PictureCaptions>& pictures) {
    std::string list;
    for (const PictureCaptions& picture : pictures) {
        for (const BakedCaption& caption : *picture.captions) {
            char size[32];
            std::snprintf(size, sizeof size, "%.1f", caption.size);
            list += picture.texture + "\t" + picture.frame + "\t" + size + "\t" + caption.text + "\n";
        }
    }
    return list;
}

}  // namespace assetgen
