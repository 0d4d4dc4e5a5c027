// Says how a request the game sent differs from the one a recording holds at its place: the
// channel, method, address (by path and by query parameter), body or headers. Empty when they
// are the same request.
#pragma once

#include <string>

#include "engine/session/Recording.h"

namespace engine::session {

std::string describeDifference(const RequestRecord& recorded, const RequestRecord& sent);

}  // namespace engine::session
