// In the face of combat.
#pragma once
#include "core/grid/Cell.h"
