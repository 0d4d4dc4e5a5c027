/*
 * Parses XML into a tree of PlistValue and reads its values leniently. parsePropertyList lets
 * tinyxml2 build the document, steps through an optional plist wrapper and hands the root to
 * parseElement, which calls itself for arrays and dictionaries. One bad element fails the whole
 * parse, with the reason in error. The values own copies of their text, so they outlive the XML
 * document, and the accessors answer with null or a neutral value when the type does not fit.
 */
#include "engine/graphics/PropertyList.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace engine {
namespace {

// Frame lists are shallow; this bounds recursion on hostile input.
constexpr int kMaxDepth = 32;

std::optional<PlistValue> parseElement(const tinyxml2::XMLElement& element, int depth, std::string& error) {
    // The root has depth 0, so 33 levels pass and the next one is refused.
    if (depth > kMaxDepth) {
        error = "property list nested too deeply";
        return std::nullopt;
    }
    const char* name = element.Name();
    // GetText is null for an element such as <string/>, and neither std::string nor strtod may be
    // given null.
    const char* content = element.GetText() ? element.GetText() : "";
    // Dates and data stay as the text in the file; nothing is decoded.
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
        return PlistValue(std::string(content));
    }
    if (std::strcmp(name, "integer") == 0 || std::strcmp(name, "real") == 0) {
        // Both kinds are held as double, exact for whole numbers up to 2^53. Reading stops at the
        // first character that does not fit, and text without a number gives 0.
        return PlistValue(std::strtod(content, nullptr));
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        return PlistValue(std::strcmp(name, "true") == 0);
    }
    if (std::strcmp(name, "array") == 0) {
        PlistValue::Array items;
        // Visits elements only, so comments and white space between items do not count.
        for (const auto* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
            auto item = parseElement(*child, depth + 1, error);
            if (!item) {
                return std::nullopt;
            }
            items.push_back(std::move(*item));
        }
        return PlistValue(std::move(items));
    }
    if (std::strcmp(name, "dict") == 0) {
        PlistValue::Dictionary entries;
        // Keys and values are siblings, so each pass takes two elements: the body ends by moving
        // child to the value, and the loop's own step then reaches the next key.
        for (const auto* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
            if (std::strcmp(child->Name(), "key") != 0) {
                error = "dictionary entry without a key";
                return std::nullopt;
            }
            const auto* valueElement = child->NextSiblingElement();
            if (!valueElement) {
                error = "dictionary key without a value";
                return std::nullopt;
            }
            auto value = parseElement(*valueElement, depth + 1, error);
            if (!value) {
                return std::nullopt;
            }
            // A repeated key keeps its last value, and an empty key element is stored under the
            // empty string.
            entries.insert_or_assign(child->GetText() ? child->GetText() : "", std::move(*value));
            child = valueElement;
        }
        return PlistValue(std::move(entries));
    }
    error = std::string("unknown property list element <") + name + ">";
    return std::nullopt;
}

}  // namespace

const PlistValue* PlistValue::find(std::string_view key) const {
    const Dictionary* entries = dictionary();
    if (!entries) {
        return nullptr;
    }
    // The map's transparent comparison accepts the string_view as it is, without building a
    // std::string.
    const auto it = entries->find(key);
    return it == entries->end() ? nullptr : &it->second;
}

const PlistValue::Dictionary* PlistValue::dictionary() const {
    // Copies of a PlistValue share one container, so the pointer stays good as long as any copy
    // still holds it.
    const auto* held = std::get_if<std::shared_ptr<Dictionary>>(&m_value);
    return held ? held->get() : nullptr;
}

const PlistValue::Array* PlistValue::array() const {
    const auto* held = std::get_if<std::shared_ptr<Array>>(&m_value);
    return held ? held->get() : nullptr;
}

std::string PlistValue::text() const {
    if (const auto* s = std::get_if<std::string>(&m_value)) {
        return *s;
    }
    if (const auto* n = std::get_if<double>(&m_value)) {
        char buffer[32];
        // %g keeps six significant digits: 3 becomes "3" and 1234567 becomes "1.23457e+06".
        std::snprintf(buffer, sizeof buffer, "%g", *n);
        return buffer;
    }
    if (const auto* b = std::get_if<bool>(&m_value)) {
        return *b ? "true" : "false";
    }
    // Dictionaries, arrays and empty values have no text.
    return {};
}

double PlistValue::number() const {
    if (const auto* n = std::get_if<double>(&m_value)) {
        return *n;
    }
    if (const auto* s = std::get_if<std::string>(&m_value)) {
        // Takes the leading number: "12px" gives 12 and "abc" gives 0.
        return std::strtod(s->c_str(), nullptr);
    }
    if (const auto* b = std::get_if<bool>(&m_value)) {
        return *b ? 1.0 : 0.0;
    }
    return 0.0;
}

std::optional<int> PlistValue::integer() const {
    // Goes through number(), so the string "12" gives 12 and true gives 1, while 2.5 gives
    // nothing. A dictionary or array counts as 0, not as missing.
    const double n = number();
    // Compared as doubles first: a cast of a value out of range (or NaN) is undefined.
    if (!(n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) || n != std::trunc(n)) {
        return std::nullopt;
    }
    return static_cast<int>(n);
}

bool PlistValue::flag() const {
    if (const auto* b = std::get_if<bool>(&m_value)) {
        return *b;
    }
    if (const auto* s = std::get_if<std::string>(&m_value)) {
        // Only these exact spellings are true; "True" and "2" are false as strings, though the
        // number 2 is true.
        return *s == "true" || *s == "YES" || *s == "1";
    }
    return number() != 0.0;
}

std::optional<PlistValue> parsePropertyList(std::string_view xml, std::string& error) {
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        error = std::string("XML error: ") + (document.ErrorStr() ? document.ErrorStr() : "unknown");
        return std::nullopt;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    // The wrapper is optional: a bare dict or array as the root is read too. Inside a wrapper only
    // the first element counts.
    if (root && std::strcmp(root->Name(), "plist") == 0) {
        root = root->FirstChildElement();
    }
    // Also reached when the plist element has no child element.
    if (!root) {
        error = "empty property list";
        return std::nullopt;
    }
    return parseElement(*root, 0, error);
}

}  // namespace engine
