// The user-info answer.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Network/GetUserInfoAPI.h"

// Inputs share one request made on the first call, so replaying a single input may not reproduce a
// failure that needed earlier ones.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GetUserInfoAPI* const request = fuzz_support::keptRequest<GetUserInfoAPI>([] { return GetUserInfoAPI::create(nullptr); });
    request->decodeAnswer(fuzz_support::textOf(data, size));
    return 0;
}
