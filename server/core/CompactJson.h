// JSON as the services send it: no spaces or line breaks.
#pragma once

#include <json/value.h>

#include <string>

namespace server {

// Each thread keeps its writer and stream, which are costly to make.
std::string compactJson(const Json::Value& value);

}  // namespace server
