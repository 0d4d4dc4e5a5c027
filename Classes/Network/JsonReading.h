// Lenient reading of the services' JSON answers: a member that is missing, of an unusable type or
// out of range reads as the caller's default, and nothing here throws or asserts, whatever the
// input. The parser is simdjson's: it does not recurse (deep nesting cannot exhaust the stack)
// and decodes a spin answer in about a microsecond.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <simdjson.h>

namespace json_reading {

// A light handle to a value inside its document; valid while the document lives.
using JsonValue = simdjson::dom::element;

// A parsed answer; it owns the memory of every value reached from its root.
class JsonDocument {
public:
    // The root value: null when the text was not one JSON value.
    JsonValue root() const;
    void clear();

private:
    friend JsonDocument parse(std::string_view text);
    std::unique_ptr<simdjson::dom::parser> m_parser;
    bool m_parsed = false;
    JsonValue m_root;
};

JsonDocument parse(std::string_view text);

// The null value, for members and elements that are not there.
JsonValue nullValue();
bool isNull(JsonValue value);
bool isObject(JsonValue value);
// An integer that fits 32 bits (not a fraction, a text or anything else).
bool isInt(JsonValue value);

// The member `key` of an object; the null value for a missing member or a value that is no object.
JsonValue member(JsonValue object, const char* key);
bool has(JsonValue object, const char* key);
// Element `index` of an array (found by walking it: meant for the first few); null past its end
// or for a value that is no array.
JsonValue element(JsonValue array, std::size_t index);
// Elements of an array; 0 for anything else.
std::size_t count(JsonValue array);

// Calls visit(element) for each element of an array, in order; nothing for anything else.
template <class Visit>
void forEachElement(JsonValue array, Visit visit) {
    simdjson::dom::array elements;
    if (array.get(elements) != simdjson::SUCCESS) {
        return;
    }
    for (const simdjson::dom::element item : elements) {
        visit(item);
    }
}

// Conversions as a lenient JSON reader makes them: null reads as 0, false or empty text,
// booleans as 0 or 1, fractions are truncated; `fallback` where no value can be had (texts for
// numbers, arrays, objects, numbers out of range).
int toInt(JsonValue value, int fallback = 0);
int64_t toInt64(JsonValue value, int64_t fallback = 0);
bool toBool(JsonValue value, bool fallback = false);
// Texts as they are; numbers and booleans as their decimal or literal text.
std::string toText(JsonValue value, const std::string& fallback = {});

// Member reads: a missing member gives `fallback`, a present one converts as above.
int readInt(JsonValue object, const char* key, int fallback = 0);
int64_t readInt64(JsonValue object, const char* key, int64_t fallback = 0);
bool readBool(JsonValue object, const char* key, bool fallback = false);
std::string readText(JsonValue object, const char* key, const std::string& fallback = {});

// Every element of an array as int (0 for unusable ones); empty for anything but an array.
std::vector<int> toIntList(JsonValue array);
// An array of arrays, each read with toIntList.
std::vector<std::vector<int>> toIntMatrix(JsonValue array);

}  // namespace json_reading
