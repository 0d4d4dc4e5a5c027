#pragma once

#include <regex>
#include <string>

namespace server {

// A GET request as a route sees it. `matches` points into `path`, so a request is never copied.
struct Request {
    std::string target;   // path and query as sent
    std::string path;     // the path, percent-decoded
    std::smatch matches;  // the route's pattern over the whole path

    explicit Request(std::string sentTarget);
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;
};

}  // namespace server
