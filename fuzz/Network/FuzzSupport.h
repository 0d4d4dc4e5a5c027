// What the network fuzz targets share: a quiet log, a private writable folder, and one request
// object per target that every input is decoded by, as if it had just arrived.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"

namespace fuzz_support {

// Once per process: log lines stay off standard error and files go to a temporary folder.
void prepareOnce();

inline std::string textOf(const uint8_t* data, size_t size) {
    return size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
}

// A request kept for the whole run (made by `create`, out of the autorelease pool).
template <class Request, class Create>
Request* keptRequest(Create create) {
    prepareOnce();
    Request* request = create();
    request->retain();
    engine::AutoreleasePool::shared().drain();
    return request;
}

}  // namespace fuzz_support
