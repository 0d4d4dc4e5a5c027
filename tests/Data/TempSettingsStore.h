// Points the shared settings store at a file in a fresh temporary folder for one test, and
// removes the folder afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/SettingsStore.h"

class TempSettingsStore {
public:
    TempSettingsStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lanterna-data-XXXXXX").string();
        m_folder = mkdtemp(pattern.data()) ? pattern : std::string();
        reopen();
    }
    ~TempSettingsStore() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    TempSettingsStore(const TempSettingsStore&) = delete;
    TempSettingsStore& operator=(const TempSettingsStore&) = delete;

    std::string path() const { return m_folder + "/settings.json"; }
    // Reads the store back from its file, as a new run of the game would.
    void reopen() const { engine::SettingsStore::shared().open(path()); }

private:
    std::string m_folder;
};
