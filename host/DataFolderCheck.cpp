/*
 * Shows a message box unless the device id is kept and the writable path accepts writes.
 */
#include "DataFolderCheck.h"

#include "Data/BuildSettings.h"
#include "engine/base/FileUtils.h"
#include "engine/ui/MessageBox.h"

namespace host {

void warnWhenProgressCannotBeSaved() {
    // Asked for before isDeviceIdKept() is checked; the id itself is not needed here.
    BuildSettings::deviceId();
    if (BuildSettings::isDeviceIdKept() && engine::FileUtils::shared().canWriteInWritablePath()) {
        return;
    }
    engine::MessageBox::shared().show("Your progress cannot be saved on this device: its data folder cannot be written.",
                                      "Progress not saved");
}

}  // namespace host
