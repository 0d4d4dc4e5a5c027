// The captions lettered into pictures, kept with each picture so that the game's layout check
// can see how large they come out on screen. A caption list file has one line per caption:
// the texture's asset name, the frame's name in it (empty for a picture file shown whole), the
// letters' size in picture pixels and the text, separated by tabs.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace assetgen {

struct BakedCaption {
    std::string text;
    double size;  // the font size the letters were drawn at, in the picture's pixels
};

// Makes the surface collect the captions drawn on it into `captions`, which outlives it.
void collectCaptions(cairo_surface_t* surface, std::vector<BakedCaption>* captions);
// Notes a caption drawn through `cr` at `size` in its user space.
void recordCaption(cairo_t* cr, const std::string& text, double size);

struct PictureCaptions {
    std::string texture;
    std::string frame;
    const std::vector<BakedCaption>* captions;
};
// The list file's text, empty when no picture carries a caption.
std::string encodeCaptionList(const std::vector<PictureCaptions>& pictures);

}  // namespace assetgen
