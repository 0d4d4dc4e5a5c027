// The query of a request target with its values percent-decoded. Clients percent-encode every
// value and sign the values before encoding, so signatures are checked on the decoded texts.
// Names stay as sent: the protocol's names are plain, and the log masks secrets by name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

// `text` with every "%XX" replaced by its byte; "+" stays "+". Nothing when a "%" is not
// followed by two hexadecimal digits.
std::optional<std::string> percentDecode(std::string_view text);

class UrlQuery {
public:
    explicit UrlQuery(std::string_view target);

    // The decoded first value of `name`; nothing when the query lacks it or that value holds a
    // malformed escape.
    std::optional<std::string_view> find(std::string_view name) const;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_items;
};

}  // namespace server
