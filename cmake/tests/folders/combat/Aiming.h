// In the face of combat only where the faces file says so.
#pragma once
#include "combat/Internal.h"
