// The operator page's files (server/ops/), built into the program so that it serves them itself.
#pragma once

#include <string_view>

namespace server {

struct OpsPageFile {
    std::string_view path;  // as asked for: "/ops", "/ops/ops.css", "/ops/ops.js"
    std::string_view contentType;
    std::string_view content;
};

// Nothing for any other path.
const OpsPageFile* findOpsPageFile(std::string_view path);

}  // namespace server
