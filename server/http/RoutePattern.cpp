/*
 * Compiles a route's pattern into a list of pieces once, then matches paths against that list by
 * recursion with backtracking. The constructor accepts only the supported forms and throws on the
 * rest, so matchFrom() needs no error path. match() resets the caller's groups and starts at the
 * first piece.
 */
#include "http/RoutePattern.h"

#include <stdexcept>

namespace server {
namespace {

bool isWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool takes(char c, bool wordOnly) { return wordOnly ? isWordCharacter(c) : c != '/'; }

}  // namespace

RoutePattern::RoutePattern(std::string_view pattern) {
    const auto refuse = [&] { throw std::invalid_argument("route pattern not understood: " + std::string(pattern)); };
    while (!pattern.empty()) {
        // The groups are tested before single characters, because a "(" that opens neither of them
        // is refused below as a literal.
        if (pattern.starts_with(R"((\w+))")) {
            m_pieces.push_back({Kind::WordGroup});
            pattern.remove_prefix(5);
            ++m_groupCount;
            continue;
        }
        if (pattern.starts_with("([^/]+)")) {
            m_pieces.push_back({Kind::SegmentGroup});
            pattern.remove_prefix(7);
            ++m_groupCount;
            continue;
        }
        char literal = pattern.front();
        pattern.remove_prefix(1);
        if (literal == '\\') {
            if (pattern.empty() || pattern.front() != '.') {
                refuse();
            }
            literal = '.';
            pattern.remove_prefix(1);
        } else if (std::string_view("()[]{}*+?|^$.").find(literal) != std::string_view::npos) {
            refuse();
        }
        // Looked at after the escape is resolved, so "\.+" becomes a run of dots.
        if (pattern.starts_with('+')) {
            m_pieces.push_back({Kind::LiteralRun, literal});
            pattern.remove_prefix(1);
        } else {
            m_pieces.push_back({Kind::Literal, literal});
        }
    }
}

bool RoutePattern::match(std::string_view path, std::vector<std::string_view>& groups) const {
    // The vector may still hold another match's groups.
    groups.clear();
    groups.reserve(m_groupCount);
    return matchFrom(0, path, groups);
}

// Runs and groups take as much as they can first, then give back, as a regular expression does.
bool RoutePattern::matchFrom(std::size_t piece, std::string_view rest, std::vector<std::string_view>& groups) const {
    if (piece == m_pieces.size()) {
        // Text left over after the last piece is a mismatch, which is what ties the pattern to the
        // whole path.
        return rest.empty();
    }
    const Piece& p = m_pieces[piece];
    if (p.kind == Kind::Literal) {
        return !rest.empty() && rest.front() == p.literal && matchFrom(piece + 1, rest.substr(1), groups);
    }
    std::size_t longest = 0;
    while (longest < rest.size() &&
           (p.kind == Kind::LiteralRun ? rest[longest] == p.literal : takes(rest[longest], p.kind == Kind::WordGroup))) {
        ++longest;
    }
    const bool isGroup = p.kind != Kind::LiteralRun;
    // For "(\w+)a" on "bca" the group first takes "bca", the literal finds nothing left, and the
    // retry with "bc" matches. Each failed try takes its group back, so a failed match leaves no
    // groups behind. Stopping at 1 enforces the "one or more" of "+".
    for (std::size_t length = longest; length >= 1; --length) {
        if (isGroup) {
            groups.push_back(rest.substr(0, length));
        }
        if (matchFrom(piece + 1, rest.substr(length), groups)) {
            return true;
        }
        if (isGroup) {
            groups.pop_back();
        }
    }
    return false;
}

}  // namespace server
