// The last-win answer of the winner ticker.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Network/GetNotificationAPI.h"

// Only the first call sets up the process and makes the request; later calls go straight to
// decoding with that same object.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GetNotificationAPI* const request = fuzz_support::keptRequest<GetNotificationAPI>([] { return GetNotificationAPI::create(nullptr); });
    request->decodeAnswer(fuzz_support::textOf(data, size));
    return 0;
}
