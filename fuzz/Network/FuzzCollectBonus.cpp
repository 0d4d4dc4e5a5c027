// The timed-bonus collect answer.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Network/CollectBonusAPI.h"

// The request is built on the first input and reused afterwards, so state left by one answer can
// carry into the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CollectBonusAPI* const request = fuzz_support::keptRequest<CollectBonusAPI>([] { return CollectBonusAPI::create(nullptr); });
    request->decodeAnswer(fuzz_support::textOf(data, size));
    return 0;
}
