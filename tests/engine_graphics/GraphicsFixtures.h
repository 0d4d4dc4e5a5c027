// Helpers of the graphics suites: a scratch folder on the search path, pictures and sheet
// textures written into it, and fonts installed on the machine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/ArchiveKey.h"
#include "engine/math/Geometry.h"

namespace testing_graphics {

inline const std::string kSansFont = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
inline const std::string kBebasFont = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf";

// A fresh folder, first on the engine's search path while it lives.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    void write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path m_path;
    std::vector<std::string> m_previousSearchPaths;
};

// RGBA pixels, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<engine::Color4B> pixels;

    Picture(int w, int h, engine::Color4B fill);
    void fill(int x, int y, int w, int h, engine::Color4B color);
    engine::Color4B at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

std::vector<uint8_t> encodePng(const Picture& picture);
std::vector<uint8_t> encodePvr(const Picture& picture, bool premultipliedFlag = false);
// The CCZ container around `payload`; protected (AES-128-CTR with a fixed IV) when a key is given.
std::vector<uint8_t> encodeCcz(const std::vector<uint8_t>& payload, const std::optional<engine::ArchiveKey>& key);

}  // namespace testing_graphics
