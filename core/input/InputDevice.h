// What the input needs to know of the device, as the quality settings
// measure it (presentation's QualityController answers).
#pragma once

#include "core/util/LoadTimeHook.h"

namespace game {

struct InputDevice {
    // A large screen (a tablet's): the joystick dead zone and the on-screen
    // joysticks are drawn in by their tablet scales. False unanswered.
    static inline LoadTimeHook<bool()> IsLargeScreenDeviceHook;
};

}  // namespace game
