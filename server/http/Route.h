#pragma once

#include <functional>
#include <string>

#include "game/Answer.h"
#include "http/Request.h"

namespace server {

// A GET address (a RoutePattern over the path) and what answers it.
struct Route {
    std::string pattern;
    std::function<Answer(const Request&)> answer;
};

}  // namespace server
