#include "http/RequestParams.h"

#include <charconv>

#include "game/Accounts.h"

namespace server {

std::optional<std::string_view> RequestParams::text(std::string_view name) const {
    const auto value = m_query.find(name);
    if (!value || value->empty() || value->size() > kMaxParameterLength) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> RequestParams::integer(std::string_view name) const {
    const auto value = text(name);
    if (!value) {
        return std::nullopt;
    }
    // One way to write a number: "010" is no bet of 10, as "010" is no player id.
    const std::string_view digits = value->starts_with('-') ? value->substr(1) : *value;
    if (digits.size() > 1 && digits.front() == '0') {
        return std::nullopt;
    }
    int number = 0;
    const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), number);
    if (error != std::errc() || end != value->data() + value->size()) {
        return std::nullopt;
    }
    return number;
}

std::optional<int64_t> RequestParams::playerId(std::string_view name) const {
    const auto value = text(name);
    return value ? parsePlayerId(*value) : std::nullopt;
}

}  // namespace server
