// Files by name: search paths for content, the writable path for the game's own files, and
// whole-file reads and atomic writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& shared();

    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& searchPaths() const { return m_searchPaths; }

    // The first search path holding `name`; an absolute or existing path is returned as it is;
    // empty when nothing is found.
    std::string fullPathForName(std::string_view name) const;
    bool isFileExist(std::string_view path) const;

    // Folder for files the game writes, ending in "/": LANTERNA_DATA_DIR, else
    // $XDG_DATA_HOME/lanterna, else ~/.local/share/lanterna. Created on first use.
    std::string writablePath() const;
    void setWritablePath(std::string path);
    // Whether the writable path takes data now: a probe of kProbeBytes is written, synced and
    // removed, so a full disk fails as a read-only or missing folder (or a file in its place) does.
    bool canWriteInWritablePath() const;
    static constexpr std::size_t kProbeBytes = 64 * 1024;

    std::optional<std::vector<uint8_t>> readBytes(std::string_view name) const;
    std::optional<std::string> readText(std::string_view name) const;

private:
    std::vector<std::string> m_searchPaths;
    mutable std::string m_writablePath;
};

// The contents of `path` when it is a regular file of at most `limit` bytes. A folder, a FIFO, a
// device or a longer file reads as nothing, with a log line naming `what` and why; a missing file
// reads as nothing without one. Never waits on a FIFO nor reads past `limit`.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit, const char* what);

// Writes to a temporary file beside `path`, syncs it and renames it over `path`: a crash leaves
// the old or the new contents, never a mix.
bool writeFileAtomically(const std::string& path, std::string_view contents);

}  // namespace engine
