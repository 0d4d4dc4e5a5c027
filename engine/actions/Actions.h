// Every action of the engine, for code that uses several.
#pragma once

#include "engine/actions/Animate.h"
#include "engine/actions/Bezier.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Composite.h"
#include "engine/actions/Fade.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Move.h"
#include "engine/actions/OrbitCamera.h"
#include "engine/actions/Progress.h"
#include "engine/actions/Rotate.h"
#include "engine/actions/Scale.h"
#include "engine/scene/Action.h"
#include "engine/scene/ActionManager.h"
