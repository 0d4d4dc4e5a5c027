// Lenient reading of the services' JSON answers: a member that is missing, of an unusable type or
// out of range reads as the caller's default, and nothing here throws or asserts, whatever the
// input. The parser is JsonCpp's, with a nesting limit so that deep input cannot exhaust the stack.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <json/value.h>

namespace json_reading {

// Values are read in place, by const reference into their document.
using JsonValue = Json::Value;

// A parsed answer; it owns every value reached from its root.
class JsonDocument {
public:
    // The root value: null when the text was not one JSON value.
    const JsonValue& root() const { return m_root; }
    void clear() { m_root = JsonValue(); }

private:
    friend JsonDocument parse(std::string_view text);
    JsonValue m_root;
};

// One JSON value with nothing but white space around it, without comments or trailing commas,
// nested at most 256 deep.
JsonDocument parse(std::string_view text);

// The null value, for members and elements that are not there.
const JsonValue& nullValue();
bool isNull(const JsonValue& value);
bool isObject(const JsonValue& value);
// An integer that fits 32 bits (not a fraction, a text or anything else).
bool isInt(const JsonValue& value);

// The member `key` of an object; nullptr for a missing member or a value that is no object.
const JsonValue* findMember(const JsonValue& object, std::string_view key);
// The same, as the null value when there is none.
const JsonValue& member(const JsonValue& object, std::string_view key);
bool has(const JsonValue& object, std::string_view key);
// Element `index` of an array; null past its end or for a value that is no array.
const JsonValue& element(const JsonValue& array, std::size_t index);
// Elements of an array; 0 for anything else.
std::size_t count(const JsonValue& array);

// Calls visit(element) for each element of an array, in order; nothing for anything else.
template <class Visit>
void forEachElement(const JsonValue& array, Visit visit) {
    if (!array.isArray()) {
        return;
    }
    for (const JsonValue& item : array) {
        visit(item);
    }
}

// Conversions as a lenient JSON reader makes them: null reads as 0, false or empty text,
// booleans as 0 or 1, fractions are truncated; `fallback` where no value can be had (texts for
// numbers, arrays, objects, numbers out of range).
int toInt(const JsonValue& value, int fallback = 0);
int64_t toInt64(const JsonValue& value, int64_t fallback = 0);
bool toBool(const JsonValue& value, bool fallback = false);
// Texts as they are; numbers and booleans as their decimal or literal text.
std::string toText(const JsonValue& value, const std::string& fallback = {});

// A whole number that fits 64 bits, written as an integer or as a fraction without a fractional
// part; nothing for anything else (null, texts, booleans, fractions, arrays, objects). What a
// balance must be before it replaces the one the player sees.
std::optional<int64_t> toWholeNumber(const JsonValue& value);
std::optional<int64_t> readWholeNumber(const JsonValue& object, std::string_view key);

// Member reads: a missing member gives `fallback`, a present one converts as above.
int readInt(const JsonValue& object, std::string_view key, int fallback = 0);
int64_t readInt64(const JsonValue& object, std::string_view key, int64_t fallback = 0);
bool readBool(const JsonValue& object, std::string_view key, bool fallback = false);
std::string readText(const JsonValue& object, std::string_view key, const std::string& fallback = {});

// Every element of an array as int (0 for unusable ones); empty for anything but an array.
std::vector<int> toIntList(const JsonValue& array);
// An array of arrays, each read with toIntList.
std::vector<std::vector<int>> toIntMatrix(const JsonValue& array);

}  // namespace json_reading
