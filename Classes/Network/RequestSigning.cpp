#include "Network/RequestSigning.h"

#include <algorithm>

#include "Data/BuildSettings.h"
#include "Data/CMD5.h"

namespace request_signing {

namespace {

// Explicit ASCII ranges keep the result independent of the locale.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// A name absent from the query gives an empty value, so it is still signed, as ",name=". The view
// points into the query and must not outlive it.
std::string_view valueOf(const std::vector<QueryValue>& query, std::string_view name) {
    const auto found =
        std::find_if(query.begin(), query.end(), [name](const QueryValue& item) { return item.name == name; });
    return found == query.end() ? std::string_view() : std::string_view(found->value);
}

}  // namespace

std::string percentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(value.size());
    for (const char c : value) {
        // Where char is signed, a byte above 0x7F would be negative and index outside kHex; as
        // unsigned, 0xC3 splits into 12 and 3 and gives "%C3".
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            encoded.push_back(kHex[byte >> 4]);
            encoded.push_back(kHex[byte & 0x0f]);
        }
    }
    return encoded;
}

std::string signKey(std::string_view signatureText) {
    std::string signedText = BuildSettings::signSecret();
    signedText.append(signatureText);
    return CMD5(signedText).ToString();
}

std::string signedAccountAddress(std::string_view path, const std::vector<QueryValue>& query,
                                 std::initializer_list<std::string_view> signedNames, std::string_view suffix) {
    std::string signatureText;
    // For uid "a b" and appVer "7" the text is ",uid=a b,appVer=7", with the leading comma, while
    // the address carries "uid=a%20b&appVer=7&".
    for (const std::string_view name : signedNames) {
        signatureText.append(",").append(name).append("=").append(valueOf(query, name));
    }
    std::string address = BuildSettings::accountUrl();
    address.append(path).append("?");
    for (const QueryValue& item : query) {
        address.append(item.name).append("=").append(percentEncode(item.value)).append("&");
    }
    // Each pair already ended in "&", so the key follows directly. The suffix is appended as
    // given, neither encoded nor signed.
    address.append("key=").append(signKey(signatureText)).append(suffix);
    return address;
}

std::string loggableAddress(std::string_view address) {
    std::string shown(address);
    if (BuildSettings::logsSignedKeys()) {
        return shown;
    }
    const std::size_t query = shown.find('?');
    if (query == std::string::npos) {
        return shown;
    }
    for (std::size_t at = query; at != std::string::npos; at = shown.find('&', at + 1)) {
        if (shown.compare(at + 1, 4, "key=") != 0) {
            continue;
        }
        const std::size_t value = at + 5;
        const std::size_t end = shown.find_first_of("&#", value);
        shown.replace(value, (end == std::string::npos ? shown.size() : end) - value, "(hidden)");
    }
    return shown;
}

}  // namespace request_signing
