// A type of the base folder that the others use.
#pragma once
#include "platform/math/Vector3.h"
