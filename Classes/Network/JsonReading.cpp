#include "Network/JsonReading.h"

#include <charconv>
#include <limits>

namespace json_reading {

namespace {

const JsonValue& nullValue() {
    static const JsonValue value;
    return value;
}

template <class T>
bool fitsIn(double real) {
    return real >= static_cast<double>(std::numeric_limits<T>::min()) &&
           real < -static_cast<double>(std::numeric_limits<T>::min());
}

const JsonValue* find(const JsonValue& object, const char* key) {
    if (!object.IsObject()) {
        return nullptr;
    }
    const auto found = object.FindMember(key);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

}  // namespace

JsonDocument parse(std::string_view text) {
    JsonDocument document;
    document.m_document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.m_document.HasParseError()) {
        document.m_document.SetNull();
    }
    return document;
}

const JsonValue& member(const JsonValue& object, const char* key) {
    const JsonValue* found = find(object, key);
    return found ? *found : nullValue();
}

bool has(const JsonValue& object, const char* key) { return find(object, key) != nullptr; }

const JsonValue& element(const JsonValue& array, unsigned index) {
    if (!array.IsArray() || index >= array.Size()) {
        return nullValue();
    }
    return array[index];
}

unsigned count(const JsonValue& array) { return array.IsArray() ? array.Size() : 0; }

bool isInt(const JsonValue& value) { return value.IsInt(); }

int toInt(const JsonValue& value, int fallback) {
    if (value.IsNull()) {
        return 0;
    }
    if (value.IsBool()) {
        return value.GetBool() ? 1 : 0;
    }
    if (value.IsInt()) {
        return value.GetInt();
    }
    if (value.IsDouble()) {
        return fitsIn<int>(value.GetDouble()) ? static_cast<int>(value.GetDouble()) : fallback;
    }
    return fallback;
}

int64_t toInt64(const JsonValue& value, int64_t fallback) {
    if (value.IsNull()) {
        return 0;
    }
    if (value.IsBool()) {
        return value.GetBool() ? 1 : 0;
    }
    if (value.IsInt64()) {
        return value.GetInt64();
    }
    if (value.IsDouble()) {
        return fitsIn<int64_t>(value.GetDouble()) ? static_cast<int64_t>(value.GetDouble()) : fallback;
    }
    return fallback;
}

bool toBool(const JsonValue& value, bool fallback) {
    if (value.IsNull()) {
        return false;
    }
    if (value.IsBool()) {
        return value.GetBool();
    }
    if (value.IsNumber()) {
        return value.GetDouble() != 0.0;
    }
    return fallback;
}

std::string toText(const JsonValue& value, const std::string& fallback) {
    if (value.IsString()) {
        return std::string(value.GetString(), value.GetStringLength());
    }
    if (value.IsNull()) {
        return {};
    }
    if (value.IsBool()) {
        return value.GetBool() ? "true" : "false";
    }
    if (value.IsInt64()) {
        return std::to_string(value.GetInt64());
    }
    if (value.IsUint64()) {
        return std::to_string(value.GetUint64());
    }
    if (value.IsDouble()) {
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, value.GetDouble());
        return std::string(text, written.ptr);
    }
    return fallback;
}

int readInt(const JsonValue& object, const char* key, int fallback) {
    const JsonValue* found = find(object, key);
    return found ? toInt(*found, fallback) : fallback;
}

int64_t readInt64(const JsonValue& object, const char* key, int64_t fallback) {
    const JsonValue* found = find(object, key);
    return found ? toInt64(*found, fallback) : fallback;
}

bool readBool(const JsonValue& object, const char* key, bool fallback) {
    const JsonValue* found = find(object, key);
    return found ? toBool(*found, fallback) : fallback;
}

std::string readText(const JsonValue& object, const char* key, const std::string& fallback) {
    const JsonValue* found = find(object, key);
    return found ? toText(*found, fallback) : fallback;
}

std::vector<int> toIntList(const JsonValue& array) {
    std::vector<int> list;
    const unsigned size = count(array);
    list.reserve(size);
    for (unsigned i = 0; i < size; ++i) {
        list.push_back(toInt(array[i]));
    }
    return list;
}

std::vector<std::vector<int>> toIntMatrix(const JsonValue& array) {
    std::vector<std::vector<int>> matrix;
    const unsigned size = count(array);
    matrix.reserve(size);
    for (unsigned i = 0; i < size; ++i) {
        matrix.push_back(toIntList(array[i]));
    }
    return matrix;
}

}  // namespace json_reading
