// The touch-enabled layers of a scene that lie under a pointer: every layer the visit would draw
// there (invisible branches and what a clip cuts away left out), top of the picture first. Both
// touches and the resting pointer are offered along this order.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

namespace engine {

class Layer;
class Node;

std::vector<RefPtr<Layer>> pointerTargetsTopFirst(Node* root, const Vec2& worldPoint);

}  // namespace engine
