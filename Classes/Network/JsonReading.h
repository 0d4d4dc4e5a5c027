// Lenient reading of the services' JSON answers: a member that is missing, of an unusable type or
// out of range reads as the caller's default, and nothing here throws or asserts, whatever the
// input. The parser is RapidJSON's, iterative (deep nesting cannot exhaust the stack) and fast
// enough to decode a spin answer in a few microseconds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>

namespace json_reading {

using JsonValue = rapidjson::Value;

// A parsed answer; it owns the memory of every value reached from its root.
class JsonDocument {
public:
    // The root value: null when the text was not one JSON value.
    const JsonValue& root() const { return m_document; }
    void clear() { m_document.SetNull(); }

private:
    friend JsonDocument parse(std::string_view text);
    rapidjson::Document m_document;
};

JsonDocument parse(std::string_view text);

// The member `key` of an object; a null value for a missing member or a value that is no object.
const JsonValue& member(const JsonValue& object, const char* key);
bool has(const JsonValue& object, const char* key);
// Element `index` of an array; a null value past its end or for a value that is no array.
const JsonValue& element(const JsonValue& array, unsigned index);
// Elements of an array; 0 for anything else.
unsigned count(const JsonValue& array);

// An integer that fits 32 bits (not a fraction, a text or anything else).
bool isInt(const JsonValue& value);

// Conversions as a lenient JSON reader makes them: null reads as 0, false or empty text,
// booleans as 0 or 1, fractions are truncated; `fallback` where no value can be had (texts for
// numbers, arrays, objects, numbers out of range).
int toInt(const JsonValue& value, int fallback = 0);
int64_t toInt64(const JsonValue& value, int64_t fallback = 0);
bool toBool(const JsonValue& value, bool fallback = false);
// Texts as they are; numbers and booleans as their decimal or literal text.
std::string toText(const JsonValue& value, const std::string& fallback = {});

// Member reads: a missing member gives `fallback`, a present one converts as above.
int readInt(const JsonValue& object, const char* key, int fallback = 0);
int64_t readInt64(const JsonValue& object, const char* key, int64_t fallback = 0);
bool readBool(const JsonValue& object, const char* key, bool fallback = false);
std::string readText(const JsonValue& object, const char* key, const std::string& fallback = {});

// Every element of an array as int (0 for unusable ones); empty for anything but an array.
std::vector<int> toIntList(const JsonValue& array);
// An array of arrays, each read with toIntList.
std::vector<std::vector<int>> toIntMatrix(const JsonValue& array);

}  // namespace json_reading
