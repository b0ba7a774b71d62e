// The cloth simulation of a skinned mesh (capes, straps, loose cloth).
// Headless: only its presence matters; it marks a mesh whose vertices the
// simulation drives, which is never merged with others.
#pragma once

#include "platform/object/Component.h"

namespace platform {

class Cloth : public Component {};

}  // namespace platform
