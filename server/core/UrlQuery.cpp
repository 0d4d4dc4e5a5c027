/*
 * Splits the query like RawQuery but decodes each value once, on construction. A value with a
 * malformed escape is stored as nothing, so it spoils only its own parameter. Views returned by
 * find point into the object and end with it.
 */
#include "core/UrlQuery.h"

namespace server {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::optional<std::string> percentDecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded.push_back(text[i]);
            continue;
        }
        // Both digits must lie inside the text: "%4" fails, while "%41" gives 4 * 16 + 1 = 65, the
        // letter A. The second digit is read only once the first has passed.
        const int high = i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(text[i + 2]) : -1;
        if (low < 0) {
            return std::nullopt;
        }
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return decoded;
}

UrlQuery::UrlQuery(std::string_view target) {
    const size_t mark = target.find('?');
    if (mark == std::string_view::npos) {
        return;
    }
    std::string_view rest = target.substr(mark + 1);
    const size_t fragment = rest.find('#');
    if (fragment != std::string_view::npos) {
        rest = rest.substr(0, fragment);
    }
    while (!rest.empty()) {
        const size_t end = rest.find('&');
        const std::string_view item = rest.substr(0, end);
        const size_t equals = item.find('=');
        if (equals != std::string_view::npos) {
            // Decoding after the split keeps an encoded "%26" or "%3D" inside the value instead of
            // letting it act as a separator.
            m_items.emplace_back(item.substr(0, equals), percentDecode(item.substr(equals + 1)));
        } else if (!item.empty()) {
            m_items.emplace_back(item, std::string());
        }
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
}

std::optional<std::string_view> UrlQuery::find(std::string_view name) const {
    for (const auto& [key, value] : m_items) {
        if (key == name) {
            // The first match decides: if its value was malformed, a later duplicate of the name
            // is not tried.
            return value ? std::optional<std::string_view>(*value) : std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace server
