#include "Network/JsonReading.h"

#include <charconv>
#include <limits>

namespace json_reading {

namespace {

using simdjson::dom::element_type;

template <class T>
bool fitsIn(double real) {
    return real >= static_cast<double>(std::numeric_limits<T>::min()) &&
           real < -static_cast<double>(std::numeric_limits<T>::min());
}

bool find(JsonValue object, const char* key, JsonValue* found) {
    simdjson::dom::object members;
    return object.get(members) == simdjson::SUCCESS && members.at_key(key).get(*found) == simdjson::SUCCESS;
}

struct NullDocument {
    NullDocument() {
        // A constant text: it parses.
        [[maybe_unused]] const simdjson::error_code error = parser.parse("null", 4).get(value);
    }
    simdjson::dom::parser parser;
    JsonValue value;
};

}  // namespace

JsonValue nullValue() {
    static const NullDocument document;
    return document.value;
}

JsonDocument parse(std::string_view text) {
    JsonDocument document;
    document.m_parser = std::make_unique<simdjson::dom::parser>();
    document.m_parsed = document.m_parser->parse(text.data(), text.size()).get(document.m_root) == simdjson::SUCCESS;
    return document;
}

JsonValue JsonDocument::root() const { return m_parsed ? m_root : nullValue(); }

void JsonDocument::clear() { m_parsed = false; }

bool isNull(JsonValue value) { return value.type() == element_type::NULL_VALUE; }

bool isObject(JsonValue value) { return value.type() == element_type::OBJECT; }

bool isInt(JsonValue value) {
    switch (value.type()) {
        case element_type::INT64:
            return value.get_int64().value_unsafe() >= std::numeric_limits<int>::min() &&
                   value.get_int64().value_unsafe() <= std::numeric_limits<int>::max();
        case element_type::UINT64:
            return value.get_uint64().value_unsafe() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
        default:
            return false;
    }
}

JsonValue member(JsonValue object, const char* key) {
    JsonValue found;
    return find(object, key, &found) ? found : nullValue();
}

bool has(JsonValue object, const char* key) {
    JsonValue found;
    return find(object, key, &found);
}

JsonValue element(JsonValue array, std::size_t index) {
    simdjson::dom::array elements;
    JsonValue found;
    if (array.get(elements) != simdjson::SUCCESS || elements.at(index).get(found) != simdjson::SUCCESS) {
        return nullValue();
    }
    return found;
}

std::size_t count(JsonValue array) {
    simdjson::dom::array elements;
    return array.get(elements) == simdjson::SUCCESS ? elements.size() : 0;
}

int toInt(JsonValue value, int fallback) {
    switch (value.type()) {
        case element_type::NULL_VALUE:
            return 0;
        case element_type::BOOL:
            return value.get_bool().value_unsafe() ? 1 : 0;
        case element_type::INT64: {
            const int64_t signedValue = value.get_int64().value_unsafe();
            return isInt(value) ? static_cast<int>(signedValue) : fallback;
        }
        case element_type::UINT64: {
            const uint64_t unsignedValue = value.get_uint64().value_unsafe();
            return isInt(value) ? static_cast<int>(unsignedValue) : fallback;
        }
        case element_type::DOUBLE: {
            const double real = value.get_double().value_unsafe();
            return fitsIn<int>(real) ? static_cast<int>(real) : fallback;
        }
        default:
            return fallback;
    }
}

int64_t toInt64(JsonValue value, int64_t fallback) {
    switch (value.type()) {
        case element_type::NULL_VALUE:
            return 0;
        case element_type::BOOL:
            return value.get_bool().value_unsafe() ? 1 : 0;
        case element_type::INT64:
            return value.get_int64().value_unsafe();
        case element_type::UINT64: {
            const uint64_t unsignedValue = value.get_uint64().value_unsafe();
            return unsignedValue <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                       ? static_cast<int64_t>(unsignedValue)
                       : fallback;
        }
        case element_type::DOUBLE: {
            const double real = value.get_double().value_unsafe();
            return fitsIn<int64_t>(real) ? static_cast<int64_t>(real) : fallback;
        }
        default:
            return fallback;
    }
}

bool toBool(JsonValue value, bool fallback) {
    switch (value.type()) {
        case element_type::NULL_VALUE:
            return false;
        case element_type::BOOL:
            return value.get_bool().value_unsafe();
        case element_type::INT64:
            return value.get_int64().value_unsafe() != 0;
        case element_type::UINT64:
            return value.get_uint64().value_unsafe() != 0;
        case element_type::DOUBLE:
            return value.get_double().value_unsafe() != 0.0;
        default:
            return fallback;
    }
}

std::string toText(JsonValue value, const std::string& fallback) {
    switch (value.type()) {
        case element_type::STRING:
            return std::string(value.get_string().value_unsafe());
        case element_type::NULL_VALUE:
            return {};
        case element_type::BOOL:
            return value.get_bool().value_unsafe() ? "true" : "false";
        case element_type::INT64:
            return std::to_string(value.get_int64().value_unsafe());
        case element_type::UINT64:
            return std::to_string(value.get_uint64().value_unsafe());
        case element_type::DOUBLE: {
            char text[32];
            const auto written = std::to_chars(text, text + sizeof text, value.get_double().value_unsafe());
            return std::string(text, written.ptr);
        }
        default:
            return fallback;
    }
}

int readInt(JsonValue object, const char* key, int fallback) {
    JsonValue found;
    return find(object, key, &found) ? toInt(found, fallback) : fallback;
}

int64_t readInt64(JsonValue object, const char* key, int64_t fallback) {
    JsonValue found;
    return find(object, key, &found) ? toInt64(found, fallback) : fallback;
}

bool readBool(JsonValue object, const char* key, bool fallback) {
    JsonValue found;
    return find(object, key, &found) ? toBool(found, fallback) : fallback;
}

std::string readText(JsonValue object, const char* key, const std::string& fallback) {
    JsonValue found;
    return find(object, key, &found) ? toText(found, fallback) : fallback;
}

std::vector<int> toIntList(JsonValue array) {
    std::vector<int> list;
    list.reserve(count(array));
    forEachElement(array, [&list](JsonValue item) { list.push_back(toInt(item)); });
    return list;
}

std::vector<std::vector<int>> toIntMatrix(JsonValue array) {
    std::vector<std::vector<int>> matrix;
    matrix.reserve(count(array));
    forEachElement(array, [&matrix](JsonValue item) { matrix.push_back(toIntList(item)); });
    return matrix;
}

}  // namespace json_reading
