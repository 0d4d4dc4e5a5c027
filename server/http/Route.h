#pragma once

#include <httplib.h>

#include <functional>
#include <string>
#include <vector>

#include "game/Answer.h"

namespace server {

// A GET address (a regular expression over the path) and what answers it.
struct Route {
    std::string pattern;
    std::function<Answer(const httplib::Request&)> answer;
};

}  // namespace server
