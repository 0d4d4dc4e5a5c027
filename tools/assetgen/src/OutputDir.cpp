/*
 * Puts generated or copied files under one root folder. Both write overloads and copy end in
 * writeFile, which creates the folders, fills a temporary neighbour and renames it into place.
 * Failures surface as exceptions.
 */
#include "OutputDir.h"

#include <fstream>
#include <stdexcept>

namespace assetgen {

OutputDir::OutputDir(std::filesystem::path root) : m_root(std::move(root)) {}

namespace {

void writeFile(const std::filesystem::path& path, const char* data, size_t size) {
    std::filesystem::create_directories(path.parent_path());
    // Written beside and renamed, so a reader never sees half a file.
    const std::filesystem::path partial = path.string() + ".partial";
    {
        // The inner block closes the stream before the rename, so buffered bytes are handed over
        // first.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(data, static_cast<std::streamsize>(size));
        if (!out) {
            throw std::runtime_error("cannot write " + path.string());
        }
    }
    // The temporary name lies in the same folder, so this stays a rename within one file system
    // and replaces an older file.
    std::filesystem::rename(partial, path);
}

}  // namespace

void OutputDir::write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    writeFile(m_root / name, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void OutputDir::write(const std::string& name, const std::string& text) const {
    writeFile(m_root / name, text.data(), text.size());
}

void OutputDir::copy(const std::string& name, const std::filesystem::path& source) const {
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + source.string());
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    writeFile(m_root / name, bytes.data(), bytes.size());
}

}  // namespace assetgen
