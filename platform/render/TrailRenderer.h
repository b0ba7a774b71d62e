// Draws the fading trail an object leaves as it moves; the trail grows while
// the component is enabled. Headless: only the on/off state is kept.
#pragma once

#include "platform/object/Component.h"

namespace platform {

class TrailRenderer : public Component {};

}  // namespace platform
