/*
 * Copies the pairs between the first '?' and a following '#' into a list, in the order sent, so
 * the target need not outlive the object. The views that find returns point into that list and
 * last only as long as it does.
 */
#include "core/RawQuery.h"

namespace server {

RawQuery::RawQuery(std::string_view target) {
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
        // Only the first '=' splits, so "a=b=c" gives the value "b=c". A bare "a" gets an empty
        // value, and the empty item in "a=1&&b=2" is dropped.
        const size_t equals = item.find('=');
        if (equals != std::string_view::npos) {
            m_items.emplace_back(item.substr(0, equals), item.substr(equals + 1));
        } else if (!item.empty()) {
            m_items.emplace_back(item, std::string());
        }
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
}

std::optional<std::string_view> RawQuery::find(std::string_view name) const {
    for (const auto& [key, value] : m_items) {
        if (key == name) {
            return std::string_view(value);
        }
    }
    return std::nullopt;
}

}  // namespace server
