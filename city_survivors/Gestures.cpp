#include "city_survivors/Gestures.h"

#include "platform/core/RunState.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_RUN_STATE_RESET(Gestures::Reset);

void Gestures::ShortLock() {
    s_lockStart = platform::Time::unscaledTimeAsDouble();
    s_locked = true;
}

bool Gestures::IsPointerOverUI() {
    if (!s_locked)
        return false;
    const double now = platform::Time::unscaledTimeAsDouble();
    // A clock that went back (a fresh engine) ends the lock too.
    if (now < s_lockStart || now - s_lockStart >= SHORT_LOCK_SECONDS) {
        s_locked = false;
        return false;
    }
    return true;
}

void Gestures::Reset() {
    s_locked = false;
    s_lockStart = 0.0;
}

}  // namespace game
