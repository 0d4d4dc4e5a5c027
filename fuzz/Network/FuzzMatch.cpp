// The tournament answer.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Network/GetMatchAPI.h"

// Initialising the static runs prepareOnce() before create(), so the log and folder are set up
// ahead of any decoding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GetMatchAPI* const request = fuzz_support::keptRequest<GetMatchAPI>([] { return GetMatchAPI::create(nullptr); });
    request->decodeAnswer(fuzz_support::textOf(data, size));
    return 0;
}
