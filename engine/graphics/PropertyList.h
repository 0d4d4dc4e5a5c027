// XML property lists: dictionaries, arrays, strings, numbers and booleans (what frame lists use).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class PlistValue {
public:
    using Dictionary = std::map<std::string, PlistValue, std::less<>>;
    using Array = std::vector<PlistValue>;

    PlistValue() = default;
    explicit PlistValue(std::string text) : m_value(std::move(text)) {}
    explicit PlistValue(double number) : m_value(number) {}
    explicit PlistValue(bool flag) : m_value(flag) {}
    explicit PlistValue(Dictionary dictionary) : m_value(std::make_shared<Dictionary>(std::move(dictionary))) {}
    explicit PlistValue(Array array) : m_value(std::make_shared<Array>(std::move(array))) {}

    // Null when this is not a dictionary or has no such key.
    const PlistValue* find(std::string_view key) const;
    const Dictionary* dictionary() const;
    const Array* array() const;
    // Strings, numbers and booleans read leniently: "true"/<true/> and non-zero numbers are true.
    std::string text() const;
    double number() const;
    // The number when it is whole and fits an int (a file may hold any number).
    std::optional<int> integer() const;
    bool flag() const;

private:
    std::variant<std::monostate, std::string, double, bool, std::shared_ptr<Dictionary>, std::shared_ptr<Array>> m_value;
};

// The root value, or nothing with `error` set.
std::optional<PlistValue> parsePropertyList(std::string_view xml, std::string& error);

}  // namespace engine
