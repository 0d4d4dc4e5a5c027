#include "SessionStartCapture.h"

#include <array>
#include <filesystem>
#include <string_view>

#include "Data/BuildConstants.h"
#include "Data/BuildSettings.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/RandomSource.h"

namespace host {
namespace {

// Only these are kept: the signing secret, the save pass phrase, the archive key and the store
// key never enter a recording.
constexpr std::array<std::string_view, 4> kRecordedSettings = {"account_url", "device_id", "facebook_token",
                                                               "max_answer_bytes"};
// The settings file of the data folder may hold secrets; it is no state of the player's.
constexpr std::string_view kSettingsFile = "lanterna.json";
// A file larger than this is no save of the game's (a stray download, say): it stays out.
constexpr std::uintmax_t kLargestDataFile = 16u << 20;

std::map<std::string, std::string> snapshotDataFolder() {
    std::map<std::string, std::string> files;
    const std::filesystem::path folder = engine::FileUtils::shared().writablePath();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        std::error_code statError;
        if (!entry.is_regular_file(statError) || name == kSettingsFile || name.starts_with(".")) {
            continue;
        }
        if (entry.file_size(statError) > kLargestDataFile || statError) {
            engine::log("record: %s left out: larger than %ju bytes", name.c_str(), kLargestDataFile);
            continue;
        }
        if (auto bytes = engine::FileUtils::shared().readBytes(entry.path().string())) {
            files[name] = std::string(bytes->begin(), bytes->end());
        }
    }
    return files;
}

}  // namespace

engine::session::SessionStart captureSessionStart(const engine::Size& frameSize) {
    engine::session::SessionStart start;
    start.buildVersion = std::string(APP_VERSION_TEXT) + " (" + std::to_string(APP_VERSION) + ")";
    start.startedAt = engine::systemMilliseconds();
    start.randomSeed = engine::freshRandomSeed();
    engine::seedRandom(start.randomSeed);
    start.frameSize = {frameSize.width, frameSize.height};
    // Made now if the device has none yet, so that the recording holds the one the game uses.
    BuildSettings::deviceId();
    for (const std::string_view key : kRecordedSettings) {
        start.settings[std::string(key)] = BuildSettings::get(key);
    }
    start.files = snapshotDataFolder();
    return start;
}

void applyRecordedSettings(const engine::session::SessionStart& start) {
    for (const std::string_view key : kRecordedSettings) {
        if (const auto found = start.settings.find(std::string(key)); found != start.settings.end()) {
            BuildSettings::set(key, found->second);
        }
    }
}

}  // namespace host
