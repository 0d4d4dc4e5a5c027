// Arbitrary bytes as the settings store's file: it opens, and every key reads as each type.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"

namespace {

const std::string& storePath() {
    static const std::string path = [] {
        engine::setLogToStderr(false);
        return (std::filesystem::temp_directory_path() / ("lanterna-fuzz-store-" + std::to_string(::getpid()) + ".json")).string();
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), data ? size : 0);
    // A plain write: the store's own atomic flush syncs to disk, far too slow per input.
    if (!(std::ofstream(storePath(), std::ios::binary | std::ios::trunc) << text)) {
        return 0;
    }
    engine::SettingsStore store;
    store.open(storePath());
    for (const char* key : {"spin_count", "userData", "is_facebook_user", "is_pay_user", "prev_guide", ""}) {
        (void)store.getInteger(key, -1);
        (void)store.getDouble(key, -1.0);
        (void)store.getBool(key, true);
        (void)store.getString(key, "-");
        (void)store.contains(key);
    }
    return 0;
}
