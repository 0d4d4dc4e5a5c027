// Arbitrary text as an XML property list; every value is read back through each accessor.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/graphics/PropertyList.h"

namespace {

// Walks the tree depth first and calls the scalar accessors on each value whatever its type, so
// mismatched reads are exercised too.
void readAll(const engine::PlistValue& value, int depth) {
    (void)value.text();
    (void)value.number();
    (void)value.integer();
    (void)value.flag();
    if (const auto* dictionary = value.dictionary()) {
        for (const auto& [key, entry] : *dictionary) {
            // Addresses are compared, so looking a key up must lead to the very entry being
            // iterated, not to an equal one.
            if (value.find(key) != &entry) {
                __builtin_trap();
            }
            readAll(entry, depth + 1);
        }
    }
    if (const auto* array = value.array()) {
        for (const engine::PlistValue& entry : *array) {
            readAll(entry, depth + 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A null pointer gives an empty view, whatever the size says.
    const std::string_view xml(reinterpret_cast<const char*>(data), data ? size : 0);
    std::string error;
    if (const auto root = engine::parsePropertyList(xml, error)) {
        readAll(*root, 0);
    } else if (error.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    return 0;
}
