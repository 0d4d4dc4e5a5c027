#include "Network/JsonReading.h"

#include <json/reader.h>

#include <charconv>
#include <exception>
#include <limits>
#include <memory>

namespace json_reading {

namespace {

std::unique_ptr<Json::CharReader> makeReader() {
    Json::CharReaderBuilder builder;
    // Answers are never nested this deep; the limit keeps hostile input off the stack.
    builder["stackLimit"] = 256;
    // One value and nothing after it, in plain JSON: no comments, no trailing commas.
    builder["failIfExtra"] = true;
    builder["allowComments"] = false;
    builder["collectComments"] = false;
    builder["allowTrailingCommas"] = false;
    return std::unique_ptr<Json::CharReader>(builder.newCharReader());
}

// The upper bound is written as minus the minimum because that is a power of two and exact as a
// double. The maximum of int64_t would round up to 2^63 and let that value through to an
// overflowing cast. For int the range is -2147483648 up to, but not including, 2147483648. NaN
// fails both comparisons.
template <class T>
bool fitsIn(double real) {
    return real >= static_cast<double>(std::numeric_limits<T>::min()) &&
           real < -static_cast<double>(std::numeric_limits<T>::min());
}

}  // namespace

JsonDocument parse(std::string_view text) {
    JsonDocument document;
    try {
        // Built once per thread and reused, so parses on different threads do not share a reader's
        // state.
        thread_local const std::unique_ptr<Json::CharReader> reader = makeReader();
        if (!reader->parse(text.data(), text.data() + text.size(), &document.m_root, nullptr)) {
            // A failed parse can leave part of the tree in the root; clearing it keeps the rule
            // that failure means null.
            document.clear();
        }
    } catch (const std::exception&) {
        // The reader throws past the nesting limit.
        document.clear();
    }
    return document;
}

const JsonValue& nullValue() {
    // One object for the whole run, so the reference handed out stays valid after the call.
    static const JsonValue value;
    return value;
}

bool isNull(const JsonValue& value) { return value.isNull(); }

bool isObject(const JsonValue& value) { return value.isObject(); }

bool isInt(const JsonValue& value) {
    // JsonCpp's own isInt() also takes whole fractions such as 2.0.
    return (value.type() == Json::intValue || value.type() == Json::uintValue) && value.isInt();
}

const JsonValue* findMember(const JsonValue& object, std::string_view key) {
    // JsonCpp's find() asserts on anything but an object or null, hence the test.
    return object.isObject() ? object.find(key.data(), key.data() + key.size()) : nullptr;
}

const JsonValue& member(const JsonValue& object, std::string_view key) {
    const JsonValue* const found = findMember(object, key);
    return found ? *found : nullValue();
}

bool has(const JsonValue& object, std::string_view key) { return findMember(object, key) != nullptr; }

const JsonValue& element(const JsonValue& array, std::size_t index) {
    // count() is 0 for anything but an array, so this test also keeps other types away from the
    // index operator.
    if (index >= count(array)) {
        return nullValue();
    }
    return array[static_cast<Json::ArrayIndex>(index)];
}

// JsonCpp's size() also counts the members of an object, hence the array test.
std::size_t count(const JsonValue& array) { return array.isArray() ? array.size() : 0; }

namespace {

// Whole numbers that fit `Integer`; null, booleans and fractions as a lenient reader reads them.
template <class Integer>
Integer toInteger(const JsonValue& value, Integer fallback) {
    switch (value.type()) {
        case Json::nullValue:
            return 0;
        case Json::booleanValue:
            return value.asBool() ? 1 : 0;
        case Json::intValue:
        case Json::uintValue: {
            // Unsigned values above the int64_t maximum, such as 9223372036854775808, stop here,
            // before asInt64() would throw.
            if (!value.isInt64()) {
                return fallback;
            }
            // Widened first and then compared with the target's range: 3000000000 gives the
            // fallback for int but is kept for int64_t.
            const int64_t whole = value.asInt64();
            return whole >= std::numeric_limits<Integer>::min() && whole <= std::numeric_limits<Integer>::max()
                       ? static_cast<Integer>(whole)
                       : fallback;
        }
        case Json::realValue:
            // The range test must come before the cast, which is undefined for a value out of
            // range. The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
            return fitsIn<Integer>(value.asDouble()) ? static_cast<Integer>(value.asDouble()) : fallback;
        default:
            return fallback;
    }
}

}  // namespace

int toInt(const JsonValue& value, int fallback) { return toInteger<int>(value, fallback); }

int64_t toInt64(const JsonValue& value, int64_t fallback) { return toInteger<int64_t>(value, fallback); }

std::optional<int64_t> toWholeNumber(const JsonValue& value) {
    switch (value.type()) {
        case Json::intValue:
        case Json::uintValue:
            return value.isInt64() ? std::optional<int64_t>(value.asInt64()) : std::nullopt;
        case Json::realValue: {
            const double real = value.asDouble();
            if (!fitsIn<int64_t>(real) || real != static_cast<double>(static_cast<int64_t>(real))) {
                return std::nullopt;
            }
            return static_cast<int64_t>(real);
        }
        default:
            return std::nullopt;
    }
}

std::optional<int64_t> readWholeNumber(const JsonValue& object, std::string_view key) {
    const JsonValue* const found = findMember(object, key);
    return found ? toWholeNumber(*found) : std::nullopt;
}

bool toBool(const JsonValue& value, bool fallback) {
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
        // Texts end up here too, so "true" gives the fallback.
        default:
            return fallback;
    }
}

std::string toText(const JsonValue& value, const std::string& fallback) {
    switch (value.type()) {
        case Json::stringValue: {
            const char* begin = nullptr;
            const char* end = nullptr;
            // Taking both ends instead of a C string keeps any zero bytes inside the text.
            value.getString(&begin, &end);
            return std::string(begin, end);
        }
        case Json::realValue: {
            // The shortest text that reads back as the same number.
            char text[32];
            // The shortest form of a double needs at most 24 characters, so the buffer always
            // suffices. 2.0 comes out as "2" and 0.1 as "0.1".
            const auto written = std::to_chars(text, text + sizeof text, value.asDouble());
            return std::string(text, written.ptr);
        }
        case Json::nullValue:
        case Json::booleanValue:
        case Json::intValue:
        case Json::uintValue:
            return value.asString();
        default:
            return fallback;
    }
}

int readInt(const JsonValue& object, std::string_view key, int fallback) {
    const JsonValue* const found = findMember(object, key);
    return found ? toInt(*found, fallback) : fallback;
}

int64_t readInt64(const JsonValue& object, std::string_view key, int64_t fallback) {
    const JsonValue* const found = findMember(object, key);
    return found ? toInt64(*found, fallback) : fallback;
}

bool readBool(const JsonValue& object, std::string_view key, bool fallback) {
    const JsonValue* const found = findMember(object, key);
    return found ? toBool(*found, fallback) : fallback;
}

std::string readText(const JsonValue& object, std::string_view key, const std::string& fallback) {
    const JsonValue* const found = findMember(object, key);
    return found ? toText(*found, fallback) : fallback;
}

std::vector<int> toIntList(const JsonValue& array) {
    std::vector<int> list;
    list.reserve(count(array));
    // An unusable item still takes its place as 0, so positions match the answer: [1, "x", 2.9]
    // gives 1, 0, 2.
    forEachElement(array, [&list](const JsonValue& item) { list.push_back(toInt(item)); });
    return list;
}

std::vector<std::vector<int>> toIntMatrix(const JsonValue& array) {
    std::vector<std::vector<int>> matrix;
    matrix.reserve(count(array));
    // An item that is no array becomes an empty row, so row numbers stay aligned; rows may differ
    // in length.
    forEachElement(array, [&matrix](const JsonValue& item) { matrix.push_back(toIntList(item)); });
    return matrix;
}

}  // namespace json_reading
