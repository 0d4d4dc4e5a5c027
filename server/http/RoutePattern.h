// A route's address: the few regular-expression forms the routes use, matched over the whole
// path without std::regex (a dozen regex matches per request cost more than the answer, and
// GCC's regex headers warn under the sanitizers). The forms: a literal character, "\." for a
// dot, "c+" for one or more of a literal, and the groups "(\w+)" and "([^/]+)".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace server {

class RoutePattern {
public:
    // Throws std::invalid_argument for any other form, so a route that would never match is
    // caught at start.
    explicit RoutePattern(std::string_view pattern);

    // Whether the whole path matches; then `groups` holds the groups' text in order, pointing
    // into `path`.
    bool match(std::string_view path, std::vector<std::string_view>& groups) const;

private:
    enum class Kind { Literal, LiteralRun, WordGroup, SegmentGroup };
    struct Piece {
        Kind kind;
        char literal = 0;
    };

    bool matchFrom(std::size_t piece, std::string_view rest, std::vector<std::string_view>& groups) const;

    std::vector<Piece> m_pieces;
    std::size_t m_groupCount = 0;
};

}  // namespace server
