#include "ReplayFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace host {
namespace {

// A recorded name must stay inside the folder.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

std::unique_ptr<ReplayFolder> ReplayFolder::create(const std::map<std::string, std::string>& files, std::string& error) {
    std::string pattern = (std::filesystem::temp_directory_path() / "lanterna-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a folder for the replay under " + std::filesystem::temp_directory_path().string();
        return nullptr;
    }
    std::unique_ptr<ReplayFolder> folder(new ReplayFolder(pattern + "/"));
    for (const auto& [name, contents] : files) {
        if (!isPlainName(name)) {
            error = "the recording holds a data file with a name that is no plain file name";
            return nullptr;
        }
        std::ofstream out(folder->path() + name, std::ios::binary);
        if (!out.write(contents.data(), static_cast<std::streamsize>(contents.size()))) {
            error = "cannot write the recorded file " + name + " for the replay";
            return nullptr;
        }
    }
    return folder;
}

ReplayFolder::~ReplayFolder() {
    if (!m_path.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
}

}  // namespace host
