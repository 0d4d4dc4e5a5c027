// The next-bonus-time answer.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Network/GetNextBonusTimeAPI.h"

// The static keeps one request for the whole run, which spares building one per input but lets its
// state persist between inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GetNextBonusTimeAPI* const request = fuzz_support::keptRequest<GetNextBonusTimeAPI>([] { return GetNextBonusTimeAPI::create(nullptr); });
    request->decodeAnswer(fuzz_support::textOf(data, size));
    return 0;
}
