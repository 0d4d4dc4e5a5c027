#pragma once
#include "engine/graphics/Bad.h"
