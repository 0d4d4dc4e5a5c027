// Lenient reading of the services' JSON answers: a member that is missing, of an unusable type or
// out of range reads as the caller's default, and nothing here throws, whatever the input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <json/value.h>

namespace json_reading {

// The parsed document, or a null value when the text is not JSON (also for nesting too deep).
Json::Value parse(std::string_view text);

// The member `key` of an object; a null value for a missing member or a value that is no object.
const Json::Value& member(const Json::Value& object, const char* key);
bool has(const Json::Value& object, const char* key);
// Element `index` of an array; a null value past its end or for a value that is no array.
const Json::Value& element(const Json::Value& array, Json::ArrayIndex index);
// Elements of an array; 0 for anything else.
Json::ArrayIndex count(const Json::Value& array);

// Conversions as the JSON library makes them (numbers, booleans, null), with `fallback` where it
// would refuse (texts for numbers, arrays, objects, values out of range).
int toInt(const Json::Value& value, int fallback = 0);
int64_t toInt64(const Json::Value& value, int64_t fallback = 0);
bool toBool(const Json::Value& value, bool fallback = false);
// Texts as they are; numbers and booleans as their decimal or literal text.
std::string toText(const Json::Value& value, const std::string& fallback = {});

// Member reads: a missing member gives `fallback`, a present one converts as above.
int readInt(const Json::Value& object, const char* key, int fallback = 0);
int64_t readInt64(const Json::Value& object, const char* key, int64_t fallback = 0);
bool readBool(const Json::Value& object, const char* key, bool fallback = false);
std::string readText(const Json::Value& object, const char* key, const std::string& fallback = {});

// Every element of an array as int (0 for unusable ones); empty for anything but an array.
std::vector<int> toIntList(const Json::Value& array);
// An array of arrays, each read with toIntList.
std::vector<std::vector<int>> toIntMatrix(const Json::Value& array);

}  // namespace json_reading
