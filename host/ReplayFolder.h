// The data folder of a replay: a new temporary folder holding the recorded files of the
// player's folder, removed again at the end. The game writes its saves there, never into the
// player's real folder.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace host {

class ReplayFolder {
public:
    // Null, with `error` set, when the folder cannot be made or a file name is not a plain name.
    static std::unique_ptr<ReplayFolder> create(const std::map<std::string, std::string>& files, std::string& error);
    ~ReplayFolder();
    ReplayFolder(const ReplayFolder&) = delete;
    ReplayFolder& operator=(const ReplayFolder&) = delete;

    // Ends in "/".
    const std::string& path() const { return m_path; }

private:
    explicit ReplayFolder(std::string path) : m_path(std::move(path)) {}

    std::string m_path;
};

}  // namespace host
