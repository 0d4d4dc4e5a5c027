// Feeds arbitrary text to the loader of the local save, as a damaged or forged "userData" would
// reach it. An input starting with 'D' is a plaintext document instead, sealed with the save
// key first, so the JSON side of the loader is reached as well.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "Data/BuildSettings.h"
#include "Data/DataCenter.h"
#include "Data/SaveCipher.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"

namespace {

void prepareOnce() {
    static const bool prepared = [] {
        engine::setLogToStderr(false);
        BuildSettings::set("save_pass_phrase", "FuzzPhrase123");
        // Never flushed: loading only reads the store.
        engine::SettingsStore::shared().open((std::filesystem::temp_directory_path() / "lanterna-fuzz-settings.json").string());
        return true;
    }();
    (void)prepared;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    prepareOnce();
    const std::string input = data ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
    const bool isDocument = !input.empty() && input[0] == 'D';
    const std::string stored = isDocument ? sealSaveDocument(input.substr(1)) : input;
    engine::SettingsStore::shared().setString(DataCenter::kUserDataKey, stored);
    const DataCenter loaded;
    if (isDocument) {
        // Sealing then opening gives the document back, up to its first byte 0.
        const std::string document = input.substr(1);
        if (openSaveDocument(stored) != document.substr(0, document.find('\0'))) {
            __builtin_trap();
        }
    }
    return 0;
}
