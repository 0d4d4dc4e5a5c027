// The credit text the platform shell hands over after a purchase.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Network/PurchaseCredit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::prepareOnce();
    parsePurchaseCredit(fuzz_support::textOf(data, size));
    return 0;
}
