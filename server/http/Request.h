#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace server {

// A GET request as a route sees it. `groups` point into `path`, so a request is never copied.
struct Request {
    std::string target;   // path and query as sent
    std::string address;  // the client's
    std::string path;     // the path, percent-decoded
    std::vector<std::string_view> groups;  // of the route's pattern, in order

    Request(std::string sentTarget, std::string clientAddress);
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;
};

}  // namespace server
