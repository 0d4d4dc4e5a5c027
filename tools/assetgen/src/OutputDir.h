// The asset folder being generated: files are written under it by their asset names.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

class OutputDir {
public:
    explicit OutputDir(std::filesystem::path root);

    const std::filesystem::path& root() const { return m_root; }
    // Writes the bytes to root/name, creating folders; replaces an older file.
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    void write(const std::string& name, const std::string& text) const;
    void copy(const std::string& name, const std::filesystem::path& source) const;

private:
    std::filesystem::path m_root;
};

}  // namespace assetgen
