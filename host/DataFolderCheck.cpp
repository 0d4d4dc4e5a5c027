#include "DataFolderCheck.h"

#include <filesystem>
#include <system_error>

#include "Data/BuildSettings.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"
#include "engine/ui/MessageBox.h"

namespace host {

namespace {

// The store is replaced by a rename, which no folder standing in its place lets through.
bool saveFileCanBeReplaced() {
    const std::string path = engine::FileUtils::shared().writablePath() + engine::SettingsStore::kFileName;
    std::error_code error;
    if (std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::directory) {
        return true;
    }
    engine::log("settings store %s is a folder: nothing can be saved", path.c_str());
    return false;
}

// Once a run: a player told that progress is not saved needs no second box for every spin.
void tellProgressNotSaved() {
    static bool told = false;
    if (told) {
        return;
    }
    told = true;
    engine::MessageBox::shared().show("Your progress cannot be saved on this device: its data folder cannot be written.",
                                      "Progress not saved");
}

}  // namespace

void warnWhenProgressCannotBeSaved() {
    // A disk that fills up during play is told the same way, at the first save that fails.
    engine::SettingsStore::shared().setFlushFailureHandler(tellProgressNotSaved);
    BuildSettings::deviceId();
    if (BuildSettings::isDeviceIdKept() && engine::FileUtils::shared().canWriteInWritablePath() &&
        saveFileCanBeReplaced()) {
        return;
    }
    tellProgressNotSaved();
}

}  // namespace host
