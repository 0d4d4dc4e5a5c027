// Typed access to the decoded query parameters of a request (see UrlQuery).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/UrlQuery.h"
#include "http/Route.h"

namespace server {

// Longest parameter value accepted; anything longer is refused as a bad parameter.
inline constexpr size_t kMaxParameterLength = 512;

class RequestParams {
public:
    explicit RequestParams(const Request& request) : m_query(request.target) {}

    // A present, well-formed, non-empty value of at most kMaxParameterLength bytes once decoded.
    std::optional<std::string_view> text(std::string_view name) const;
    // A decimal without leading zeros.
    std::optional<int> integer(std::string_view name) const;
    std::optional<int64_t> playerId(std::string_view name) const;

private:
    UrlQuery m_query;
};

}  // namespace server
