// The touch-gesture layer of the city and commander views: decides whether a
// tap or drag belongs to the world or to the UI. A UI click locks world
// selection for a short while so the same tap does not also select what lies
// behind the button.
#pragma once

namespace game {

class Gestures {
public:
    // How long a short lock keeps world selection blocked, in unscaled seconds.
    static constexpr float SHORT_LOCK_SECONDS = 0.15f;

    // Blocks world selection for SHORT_LOCK_SECONDS of unscaled time from now;
    // a newer lock replaces an older one.
    static void ShortLock();
    // While a lock holds, the pointer counts as over the UI.
    static bool IsPointerOverUI();
    // Drops any lock; Engine::Reset runs it for each new run.
    static void Reset();

private:
    static inline double s_lockStart = 0.0;
    static inline bool s_locked = false;
};

}  // namespace game
