#pragma once
#include "Scene/Thing.h"
#include "engine/base/Log.h"
