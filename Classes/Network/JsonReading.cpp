#include "Network/JsonReading.h"

#include <json/reader.h>

#include <exception>
#include <limits>
#include <memory>

namespace json_reading {

namespace {

const Json::Value& nullValue() {
    static const Json::Value value;
    return value;
}

std::unique_ptr<Json::CharReader> makeReader() {
    Json::CharReaderBuilder builder;
    // Answers are never nested this deep; the limit keeps hostile input off the stack.
    builder["stackLimit"] = 256;
    return std::unique_ptr<Json::CharReader>(builder.newCharReader());
}

template <class T>
bool fitsIn(double real) {
    return real >= static_cast<double>(std::numeric_limits<T>::min()) &&
           real < -static_cast<double>(std::numeric_limits<T>::min());
}

}  // namespace

Json::Value parse(std::string_view text) {
    Json::Value root;
    try {
        thread_local const std::unique_ptr<Json::CharReader> reader = makeReader();
        std::string errors;
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) {
            return Json::Value();
        }
    } catch (const std::exception&) {
        // The reader throws when the stack limit is exceeded.
        return Json::Value();
    }
    return root;
}

const Json::Value& member(const Json::Value& object, const char* key) {
    if (!object.isObject()) {
        return nullValue();
    }
    const Json::Value* found = object.find(key, key + std::char_traits<char>::length(key));
    return found ? *found : nullValue();
}

bool has(const Json::Value& object, const char* key) {
    return object.isObject() && object.find(key, key + std::char_traits<char>::length(key)) != nullptr;
}

const Json::Value& element(const Json::Value& array, Json::ArrayIndex index) {
    if (!array.isArray() || index >= array.size()) {
        return nullValue();
    }
    return array[index];
}

Json::ArrayIndex count(const Json::Value& array) {
    return array.isArray() ? array.size() : 0;
}

int toInt(const Json::Value& value, int fallback) {
    switch (value.type()) {
        case Json::nullValue:
            return 0;
        case Json::booleanValue:
            return value.asBool() ? 1 : 0;
        case Json::intValue:
        case Json::uintValue:
            return value.isInt() ? value.asInt() : fallback;
        case Json::realValue:
            return fitsIn<int>(value.asDouble()) ? static_cast<int>(value.asDouble()) : fallback;
        default:
            return fallback;
    }
}

int64_t toInt64(const Json::Value& value, int64_t fallback) {
    switch (value.type()) {
        case Json::nullValue:
            return 0;
        case Json::booleanValue:
            return value.asBool() ? 1 : 0;
        case Json::intValue:
        case Json::uintValue:
            return value.isInt64() ? value.asInt64() : fallback;
        case Json::realValue:
            return fitsIn<int64_t>(value.asDouble()) ? static_cast<int64_t>(value.asDouble()) : fallback;
        default:
            return fallback;
    }
}

bool toBool(const Json::Value& value, bool fallback) {
    switch (value.type()) {
        case Json::nullValue:
            return false;
        case Json::booleanValue:
            return value.asBool();
        case Json::intValue:
            return value.asInt64() != 0;
        case Json::uintValue:
            return value.asUInt64() != 0;
        case Json::realValue:
            return value.asDouble() != 0.0;
        default:
            return fallback;
    }
}

std::string toText(const Json::Value& value, const std::string& fallback) {
    switch (value.type()) {
        case Json::nullValue:
        case Json::booleanValue:
        case Json::intValue:
        case Json::uintValue:
        case Json::realValue:
        case Json::stringValue:
            return value.asString();
        default:
            return fallback;
    }
}

int readInt(const Json::Value& object, const char* key, int fallback) {
    return has(object, key) ? toInt(member(object, key), fallback) : fallback;
}

int64_t readInt64(const Json::Value& object, const char* key, int64_t fallback) {
    return has(object, key) ? toInt64(member(object, key), fallback) : fallback;
}

bool readBool(const Json::Value& object, const char* key, bool fallback) {
    return has(object, key) ? toBool(member(object, key), fallback) : fallback;
}

std::string readText(const Json::Value& object, const char* key, const std::string& fallback) {
    return has(object, key) ? toText(member(object, key), fallback) : fallback;
}

std::vector<int> toIntList(const Json::Value& array) {
    std::vector<int> list;
    const Json::ArrayIndex size = count(array);
    list.reserve(size);
    for (Json::ArrayIndex i = 0; i < size; ++i) {
        list.push_back(toInt(array[i]));
    }
    return list;
}

std::vector<std::vector<int>> toIntMatrix(const Json::Value& array) {
    std::vector<std::vector<int>> matrix;
    const Json::ArrayIndex size = count(array);
    matrix.reserve(size);
    for (Json::ArrayIndex i = 0; i < size; ++i) {
        matrix.push_back(toIntList(array[i]));
    }
    return matrix;
}

}  // namespace json_reading
