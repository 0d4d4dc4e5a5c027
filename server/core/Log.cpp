/*
 * Joins line and newline in one string, so one fwrite carries both.
 */
#include "core/Log.h"

#include <cstdio>

namespace server {

void logToStandardError(const std::string& line) {
    const std::string withEnd = line + "\n";
    std::fwrite(withEnd.data(), 1, withEnd.size(), stderr);
}

}  // namespace server
