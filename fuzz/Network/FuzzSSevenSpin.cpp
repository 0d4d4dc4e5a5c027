// The spin answer through the SSeven decoder (and the base decoder it runs first).
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Network/SpinAPIs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SSevenAPI* const request = fuzz_support::keptRequest<SSevenAPI>([] { return SSevenAPI::create(nullptr, 100); });
    request->decodeAnswer(fuzz_support::textOf(data, size));
    return 0;
}
