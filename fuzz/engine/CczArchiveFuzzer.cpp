// Arbitrary bytes as a ".pvr.ccz" archive. The first byte picks the way in: odd bytes go to the
// reader as they are (header checks of both kinds), even ones become the body of a protected
// archive encrypted under the key here, so the inflating behind the decryption is reached too.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/AesCtr.h"
#include "engine/graphics/ArchiveKey.h"
#include "engine/graphics/CczArchive.h"

namespace {

constexpr engine::ArchiveKey kKey{0x4c414e54, 0x45524e41, 0x2d415253, 0x2d4b4559};

// Header "CCZp", compression 0, version 2, then the stated length from the input's next bytes.
std::vector<uint8_t> protectedArchive(const uint8_t* data, size_t size) {
    std::vector<uint8_t> archive{'C', 'C', 'Z', 'p', 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < 4 && i < size; ++i) {
        archive[12 + i] = data[i];
    }
    const std::size_t skipped = size < 4 ? size : 4;
    std::array<uint8_t, 16> iv{};
    for (std::size_t i = 0; i < iv.size(); ++i) {
        iv[i] = static_cast<uint8_t>(0x30 + i);
    }
    archive.insert(archive.end(), iv.begin(), iv.end());
    const auto body = engine::aes128Ctr(engine::archiveKeyBytes(kKey), iv, std::vector<uint8_t>(data + skipped, data + size));
    if (body) {
        archive.insert(archive.end(), body->begin(), body->end());
    }
    return archive;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!data || size == 0) {
        return 0;
    }
    const std::vector<uint8_t> archive =
        (data[0] & 1) ? std::vector<uint8_t>(data + 1, data + size) : protectedArchive(data + 1, size - 1);
    std::string error;
    const auto payload = engine::openCczArchive(archive, kKey, error);
    const uint32_t stated = archive.size() >= 16
                                ? (uint32_t{archive[12]} << 24) | (uint32_t{archive[13]} << 16) | (uint32_t{archive[14]} << 8) | archive[15]
                                : 0;
    // What comes out is exactly as long as the header says; a refusal says why.
    if (payload ? payload->size() != stated : error.empty()) {
        __builtin_trap();
    }
    return 0;
}
