// The query of a request target exactly as it was sent. Clients insert values without
// percent-encoding and sign those raw texts, so the signature must be checked on them too.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

class RawQuery {
public:
    explicit RawQuery(std::string_view target);

    // The first value of `name`, or nothing when the query lacks it.
    std::optional<std::string_view> find(std::string_view name) const;

private:
    std::vector<std::pair<std::string, std::string>> m_items;
};

}  // namespace server
