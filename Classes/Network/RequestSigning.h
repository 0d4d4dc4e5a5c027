// Addresses of the services: percent-encoded query values, and the account service's signed
// queries whose last parameter "key" is the MD5 of the signing secret followed by the signature
// text. The signature covers the raw values, so a server that decodes its query recomputes it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace request_signing {

// RFC 3986: every byte outside the unreserved set (letters, digits, "-", ".", "_", "~") as %XX.
std::string percentEncode(std::string_view value);

// 32 lowercase hexadecimal digits: MD5 of the signing secret followed by `signatureText`.
std::string signKey(std::string_view signatureText);

struct QueryValue {
    std::string_view name;
    std::string value;
};

// The account base URL, `path`, "?", the query as name=encoded value joined by "&", then
// "&key=" and the key over ",name=value" of each of `signedNames` in that order, then `suffix`.
std::string signedAccountAddress(std::string_view path, const std::vector<QueryValue>& query,
                                 std::initializer_list<std::string_view> signedNames, std::string_view suffix = {});

// `address` as a log line may show it: the key's value replaced by "(hidden)", unless the
// debug_log_keys setting asks for it. A key lets anyone repeat the request it signs.
std::string loggableAddress(std::string_view address);

}  // namespace request_signing
