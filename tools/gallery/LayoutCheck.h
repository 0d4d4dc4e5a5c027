// Whether a screen is whole on the visible area: no drawn node partly off it, no label's text
// wider or taller than its box, no two labels on top of each other. Works on the running scene's node tree in design
// points; what a clip cuts away and what is parked wholly off the area do not count, and a
// picture that covers the whole area is a backdrop.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/scene/Node.h"

namespace layout_check {

enum class FaultKind { PartlyOutside, TextOutgrowsBox, LabelsOverlap };

struct Fault {
    FaultKind kind;
    std::string what;  // the node or nodes, and where they lie

    bool operator==(const Fault&) const = default;
};

const char* nameOf(FaultKind kind);

// `visible`: the design area, from (0, 0).
std::vector<Fault> checkLayout(const engine::Node& root, const engine::Size& visible);

}  // namespace layout_check
