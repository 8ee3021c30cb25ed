// The maker's framework stand-in: the globals and bases the house module calls.
#pragma once

#include "engine/engine.h"
