// The touch-gesture layer of the city and commander views: decides whether a
// tap or drag belongs to the world or to the UI. A UI click locks world
// selection for a short while so the same tap does not also select what lies
// behind the button.
#pragma once

#include <string_view>

#include "platform/math/Vector3.h"

namespace game {

class Gestures {
public:
    // How long a short lock keeps world selection blocked, in unscaled seconds.
    static constexpr float SHORT_LOCK_SECONDS = 0.15f;
    // UI objects with this tag let a tap through to the world (the
    // commander view's touch surface).
    static constexpr std::string_view TAG_TO_AVOID = "DragCanvas";

    // Blocks world selection for SHORT_LOCK_SECONDS of unscaled time from now;
    // a newer lock replaces an older one.
    static void ShortLock();
    // While the lock holds, a tap belongs to the UI.
    static bool IsLocked();
    // Whether a tap at the screen position belongs to the UI: while locked,
    // or when any UI object under it is not tagged TAG_TO_AVOID. False when
    // nothing is hit or every hit carries the tag.
    static bool GetOverGameObject(platform::Vector2 screenPosition);
    // Drops any lock; Engine::Reset runs it for each new run.
    static void Reset();

private:
    // The unscaled time from which world selection is free again.
    static inline double m_nextSelection = 0.0;
};

}  // namespace game
