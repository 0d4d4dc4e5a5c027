/*
 * Makes a private folder, points the file and settings singletons at it and has it deleted at
 * normal exit; if the folder cannot be made, neither is redirected.
 */
#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"

namespace fuzz_support {

namespace {

// The string is first built before the atexit handler is registered, so it is still alive when
// that handler reads it.
std::string& temporaryFolder() {
    static std::string folder;
    return folder;
}

void removeTemporaryFolder() { std::filesystem::remove_all(temporaryFolder()); }

}  // namespace

void prepareOnce() {
    static const bool prepared = [] {
        engine::setLogToStderr(false);
        char pattern[] = "/tmp/lanterna-fuzz-XXXXXX";
        if (mkdtemp(pattern)) {
            temporaryFolder() = std::string(pattern) + "/";
            engine::FileUtils::shared().setWritablePath(temporaryFolder());
            engine::SettingsStore::shared().open(temporaryFolder() + engine::SettingsStore::kFileName);
            std::atexit(removeTemporaryFolder);
        }
        return true;
    }();
    (void)prepared;
}

}  // namespace fuzz_support
