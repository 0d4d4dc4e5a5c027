#include "engine/base/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// An empty path stays empty: with a slash it would mean the root folder instead of the working
// one.
std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

// The first variable that is set and not empty wins; with none, the folder is relative to the
// working directory.
std::string defaultWritablePath() {
    if (const char* dir = std::getenv("LANTERNA_DATA_DIR"); dir && *dir) {
        return dir;
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/lanterna";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/lanterna";
    }
    return "lanterna-data";
}

// One write() may take fewer bytes than asked, so the loop moves on by what was taken: 4 of 10
// written leaves 6. A call interrupted by a signal is repeated.
bool writeAll(int fd, std::string_view contents) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

FileUtils& FileUtils::shared() {
    static FileUtils utils;
    return utils;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    m_searchPaths.clear();
    for (std::string& path : paths) {
        m_searchPaths.push_back(withTrailingSlash(std::move(path)));
    }
}

void FileUtils::addSearchPath(const std::string& path) { m_searchPaths.push_back(withTrailingSlash(path)); }

// Empty when no regular file is found; folders do not count. An absolute name skips the search
// paths. Otherwise the paths are tried in order, the first hit wins, and the working directory
// comes last.
std::string FileUtils::fullPathForName(std::string_view name) const {
    if (name.empty()) {
        return {};
    }
    // Passing an error code makes a path that cannot be examined count as absent instead of
    // throwing.
    std::error_code error;
    const std::string asGiven(name);
    if (name.front() == '/') {
        return fs::is_regular_file(asGiven, error) ? asGiven : std::string();
    }
    for (const std::string& root : m_searchPaths) {
        std::string candidate = root + asGiven;
        if (fs::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return fs::is_regular_file(asGiven, error) ? asGiven : std::string();
}

bool FileUtils::isFileExist(std::string_view path) const { return !fullPathForName(path).empty(); }

std::string FileUtils::writablePath() const {
    // Chosen once and kept, so later changes to the environment have no effect.
    if (m_writablePath.empty()) {
        m_writablePath = withTrailingSlash(defaultWritablePath());
    }
    std::error_code error;
    // Repeated on each call, so a folder deleted meanwhile comes back. Failure is not reported
    // here; canWriteInWritablePath() shows it.
    fs::create_directories(m_writablePath, error);
    return m_writablePath;
}

bool FileUtils::canWriteInWritablePath() const {
    const std::string probe = writablePath() + ".write-probe" + std::to_string(::getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        log("data folder %s cannot be written: %s", writablePath().c_str(), std::strerror(errno));
        return false;
    }
    // An empty file still fits on a full disk; bytes that reach it do not.
    const std::string bytes(kProbeBytes, '\0');
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!written) {
        log("data folder %s cannot be written: %s", writablePath().c_str(), std::strerror(error));
    }
    return written;
}

void FileUtils::setWritablePath(std::string path) { m_writablePath = withTrailingSlash(std::move(path)); }

std::optional<std::vector<uint8_t>> FileUtils::readBytes(std::string_view name) const {
    const std::string path = fullPathForName(name);
    if (path.empty()) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // An empty file gives an empty vector, a missing one nullopt.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<std::string> FileUtils::readText(std::string_view name) const {
    const std::string path = fullPathForName(name);
    if (path.empty()) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit, const char* what) {
    // Non-blocking, so that a FIFO in the file's place cannot hold the start up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            log("%s %s cannot be read (%s), read as defaults", what, path.c_str(), std::strerror(errno));
        }
        return std::nullopt;
    }
    const auto refuse = [&](const char* why) -> std::optional<std::string> {
        ::close(fd);
        log("%s %s %s, read as defaults", what, path.c_str(), why);
        return std::nullopt;
    };
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return refuse("is not a regular file");
    }
    const std::string tooLong = "is longer than " + std::to_string(limit) + " bytes";
    const std::size_t announced = static_cast<std::size_t>(status.st_size);
    if (announced > limit) {
        return refuse(tooLong.c_str());
    }
    // One byte past the size tells a file that grew since fstat; it may grow up to the limit.
    std::string contents(announced + 1, '\0');
    std::size_t length = 0;
    for (;;) {
        if (length == contents.size()) {
            if (contents.size() > limit) {
                break;
            }
            contents.resize(std::min(contents.size() * 2, limit + 1));
        }
        const ssize_t got = ::read(fd, contents.data() + length, contents.size() - length);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        length += static_cast<std::size_t>(got);
    }
    if (length > limit) {
        return refuse(tooLong.c_str());
    }
    ::close(fd);
    contents.resize(length);
    return contents;
}

bool writeFileAtomically(const std::string& path, std::string_view contents) {
    const fs::path target(path);
    std::error_code error;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), error);
    }
    // In the target's own folder, because rename() cannot cross file systems; the process id keeps
    // two processes from sharing a name.
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    // The rename carries this mode over, so the finished file is readable and writable by its
    // owner only.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        log("cannot write %s: %s", temporary.c_str(), std::strerror(errno));
        return false;
    }
    // The contents must be on disk before the rename, or a power cut could leave the new name on
    // an incomplete file.
    const bool written = writeAll(fd, contents) && ::fsync(fd) == 0;
    ::close(fd);
    // Until the rename succeeds the old file is untouched, so a failure costs only the temporary
    // one.
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        log("cannot write %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself must reach the disk too.
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is no failure, as the new file is already in place.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace engine
