/*
 * Builds image files in memory and puts them where the engine's file lookup finds them. A Picture
 * can be encoded as PNG, or as PVR bytes that encodeCcz then compresses and, given a key,
 * encrypts; ScratchFolder::write stores such bytes under a relative name. The encoders touch
 * neither the disk nor shared state. ScratchFolder does change shared state: it puts itself in
 * front of the FileUtils search paths and restores the earlier list when destroyed, so folders
 * alive at the same time must be destroyed in reverse order of creation.
 */
#include "GraphicsFixtures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>
#include <zlib.h>

#include <fstream>
#include <random>

#include "engine/base/FileUtils.h"
#include "engine/graphics/AesCtr.h"

namespace testing_graphics {

ScratchFolder::ScratchFolder() {
    // One generator serves all folders of the process, so each new folder draws a fresh number.
    // The process id in the name helps keep test programs running side by side apart.
    static std::mt19937_64 random{std::random_device{}()};
    m_path = std::filesystem::temp_directory_path() /
             ("lanterna-graphics-" + std::to_string(getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(m_path);
    m_previousSearchPaths = engine::FileUtils::shared().searchPaths();
    // The earlier paths stay behind the new folder, so a file written here hides one of the same
    // name, while other files are still found.
    std::vector<std::string> paths{m_path.string() + "/"};
    paths.insert(paths.end(), m_previousSearchPaths.begin(), m_previousSearchPaths.end());
    engine::FileUtils::shared().setSearchPaths(paths);
}

ScratchFolder::~ScratchFolder() {
    engine::FileUtils::shared().setSearchPaths(m_previousSearchPaths);
    // With an error_code, remove_all reports a failure there instead of throwing, which in a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void ScratchFolder::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const auto target = m_path / name;
    // Lets a name contain folders, such as "ui/a.png". The stream below is a temporary, so the
    // file is closed and complete when write returns.
    std::filesystem::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void ScratchFolder::write(const std::string& name, const std::string& text) const {
    write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

Picture::Picture(int w, int h, engine::Color4B fillColor)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fillColor) {}

// The rectangle must lie inside the picture, as nothing is clipped. A column equal to `width`
// would land in the first column of the next row.
void Picture::fill(int x, int y, int w, int h, engine::Color4B color) {
    for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column) {
            pixels[static_cast<std::size_t>(row) * width + column] = color;
        }
    }
}

std::vector<uint8_t> encodePng(const Picture& picture) {
    // RGBA32 means the bytes lie in memory as r, g, b, a on any machine, which lets the loop write
    // them one by one.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < picture.height; ++y) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < picture.width; ++x) {
            const engine::Color4B c = picture.at(x, y);
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    // A stream over fixed memory can't grow, so the buffer is made generous: 8 bytes a pixel,
    // twice the raw size, plus 1024 for the file's own structure.
    std::vector<uint8_t> bytes(static_cast<std::size_t>(picture.width) * picture.height * 8 + 1024);
    SDL_RWops* stream = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 0 keeps the stream open after saving, because its position is then read as the length of
    // the file.
    IMG_SavePNG_RW(surface, stream, 0);
    bytes.resize(static_cast<std::size_t>(SDL_RWtell(stream)));
    SDL_RWclose(stream);
    SDL_FreeSurface(surface);
    return bytes;
}

namespace {

// Least significant byte first: 0x01020304 is stored as 04 03 02 01. The PVR header uses this
// order, while the CCZ header uses the opposite one.
void putLittleEndian32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void putBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 3; i >= 0; --i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

}  // namespace

std::vector<uint8_t> encodePvr(const Picture& picture, bool premultipliedFlag) {
    std::vector<uint8_t> out;
    putLittleEndian32(out, 0x03525650);
    // Only the flag changes; the pixels are written as given, so a caller wanting premultiplied
    // content has to multiply it first.
    putLittleEndian32(out, premultipliedFlag ? 2 : 0);
    putLittleEndian32(out, 0x61626772);  // 'r','g','b','a'
    putLittleEndian32(out, 0x08080808);
    putLittleEndian32(out, 0);  // colour space
    putLittleEndian32(out, 0);  // channel type
    // Height comes before width in this header, which a square test picture would not reveal.
    putLittleEndian32(out, static_cast<uint32_t>(picture.height));
    putLittleEndian32(out, static_cast<uint32_t>(picture.width));
    putLittleEndian32(out, 1);
    putLittleEndian32(out, 1);
    putLittleEndian32(out, 1);
    putLittleEndian32(out, 1);
    putLittleEndian32(out, 4);  // metadata size
    // These four bytes are the metadata announced just before. A reader has to skip them: the
    // pixels start at byte 56, after 13 header fields of 4 bytes and this block.
    putLittleEndian32(out, 0xdeadbeef);
    for (const engine::Color4B& c : picture.pixels) {
        out.insert(out.end(), {c.r, c.g, c.b, c.a});
    }
    return out;
}

std::vector<uint8_t> encodeCcz(const std::vector<uint8_t>& payload, const std::optional<engine::ArchiveKey>& key) {
    // compress needs room for the worst case and then overwrites compressedSize with the length
    // really used, to which the buffer is cut.
    uLongf compressedSize = compressBound(static_cast<uLong>(payload.size()));
    std::vector<uint8_t> compressed(compressedSize);
    compress(compressed.data(), &compressedSize, payload.data(), static_cast<uLong>(payload.size()));
    compressed.resize(compressedSize);
    std::vector<uint8_t> out{'C', 'C', 'Z', static_cast<uint8_t>(key ? 'p' : '!'), 0, 0, 0, 2};
    putBigEndian32(out, 0);
    // The length before compression, so a reader can size its output buffer before unpacking.
    putBigEndian32(out, static_cast<uint32_t>(payload.size()));
    if (!key) {
        out.insert(out.end(), compressed.begin(), compressed.end());
        return out;
    }
    std::array<uint8_t, 16> iv{};
    for (std::size_t i = 0; i < iv.size(); ++i) {
        iv[i] = static_cast<uint8_t>(0xa0 + i);
    }
    // The IV goes in unencrypted ahead of the data, since it is needed to decrypt. The header
    // stays readable too; encryption covers only the compressed bytes, and comes after compression
    // because encrypted data hardly shrinks.
    out.insert(out.end(), iv.begin(), iv.end());
    const auto encrypted = engine::aes128Ctr(engine::archiveKeyBytes(*key), iv, compressed);
    out.insert(out.end(), encrypted->begin(), encrypted->end());
    return out;
}

}  // namespace testing_graphics
