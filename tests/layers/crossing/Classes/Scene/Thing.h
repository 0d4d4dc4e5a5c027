#pragma once
#include "engine/base/Log.h"
#include "FrameSteppers.h"
