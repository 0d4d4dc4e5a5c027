#pragma once

#include "slots/Random.h"

namespace server {

// The calling thread's generator, seeded by the operating system.
slots::Random& threadRandom();

}  // namespace server
