#include "core/CompactJson.h"

#include <json/writer.h>

#include <memory>
#include <sstream>

namespace server {

std::string compactJson(const Json::Value& value) {
    thread_local const std::unique_ptr<Json::StreamWriter> writer = [] {
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "";
        return std::unique_ptr<Json::StreamWriter>(builder.newStreamWriter());
    }();
    // A stream is costly to make (it sets up a locale), so each thread keeps one.
    thread_local std::ostringstream out;
    out.str(std::string());
    writer->write(value, &out);
    return out.str();
}

}  // namespace server
