// Whether a screen is whole and legible on the visible area: no drawn node partly off it, no
// label's text wider or taller than its box, no two labels on top of each other, no text smaller
// than a television viewer three metres away can read. Works on the running scene's node tree in design
// points; what a clip cuts away and what is parked wholly off the area do not count, and a
// picture that covers the whole area is a backdrop.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/scene/Node.h"

namespace layout_check {

enum class FaultKind { PartlyOutside, TextOutgrowsBox, LabelsOverlap, TextTooSmall };

// The smallest text a label or a picture's lettering may draw, in design points: its font size
// times the scale of every node above it.
constexpr float kMinimumTextHeight = 18.0f;

// A caption the art tool lettered into a picture, at its font size in the picture's pixels.
struct BakedCaption {
    std::string text;
    float size;
};
// By texture asset name and frame name (empty for a picture file shown whole): the smallest
// caption on that picture.
using BakedCaptions = std::map<std::pair<std::string, std::string>, BakedCaption>;

// Every ".captions" list under the asset folder.
BakedCaptions readBakedCaptions(const std::string& assetDirectory);

struct Fault {
    FaultKind kind;
    std::string what;  // the node or nodes, and where they lie

    bool operator==(const Fault&) const = default;
};

const char* nameOf(FaultKind kind);

// `visible`: the design area, from (0, 0). `baked`: the captions of the pictures, whose drawn
// size is held to the same minimum as the labels'.
std::vector<Fault> checkLayout(const engine::Node& root, const engine::Size& visible, const BakedCaptions& baked = {});

}  // namespace layout_check
