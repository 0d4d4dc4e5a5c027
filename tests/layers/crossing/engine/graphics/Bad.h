#pragma once
#include "Scene/Thing.h"
