// The daily-bonus collect answer.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Network/CollectDailyBonusAPI.h"

// One request, made on the first call, decodes every later input too, so a failure may depend on
// the inputs before it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CollectDailyBonusAPI* const request = fuzz_support::keptRequest<CollectDailyBonusAPI>([] { return CollectDailyBonusAPI::create(nullptr); });
    request->decodeAnswer(fuzz_support::textOf(data, size));
    return 0;
}
