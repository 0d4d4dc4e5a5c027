// Arbitrary bytes as a session recording: read and checked, and whatever it holds, described.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/session/RecordingReader.h"
#include "engine/session/RequestDifference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), data ? size : 0);
    std::string error;
    const auto recording = engine::session::parseRecording(bytes, error);
    if (!recording) {
        return 0;
    }
    // The replay compares what the game sends with what the file says: any pair must do.
    for (std::size_t i = 1; i < recording->requests.size(); ++i) {
        (void)engine::session::describeDifference(recording->requests[i - 1], recording->requests[i]);
    }
    return 0;
}
