// Where sounds are heard from: a scene's one listener, a child of the main
// camera that the camera manager keeps on the player. Headless, it marks the
// place: { "type": "AudioListener" }.
#pragma once

#include "platform/object/Component.h"

namespace platform {

class AudioListener : public Component {};

}  // namespace platform
