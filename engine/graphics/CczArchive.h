// The ".ccz" container of sprite-sheet textures: a 16-byte big-endian header ("CCZ!", or "CCZp"
// for protected archives followed by a 16-byte IV and an AES-128-CTR encrypted body), then a
// zlib stream of the payload.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/graphics/ArchiveKey.h"

namespace engine {

// The payload, or nothing with `error` set. A protected archive needs `key`.
std::optional<std::vector<uint8_t>> openCczArchive(std::span<const uint8_t> bytes, const std::optional<ArchiveKey>& key,
                                                   std::string& error);

}  // namespace engine
