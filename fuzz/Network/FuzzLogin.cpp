// The log-in answer, applied as the guest and as the Facebook log-in (the save is left out: it
// is the player state's, not the decoder's).
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Network/LoginAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::prepareOnce();
    const std::string text = fuzz_support::textOf(data, size);
    applyLoginAnswer(text, LoginKind::Guest);
    applyLoginAnswer(text, LoginKind::Facebook);
    return 0;
}
