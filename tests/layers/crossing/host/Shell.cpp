#include "FrameSteppers.h"
#include "Scene/Thing.h"
#include "engine/base/Log.h"
