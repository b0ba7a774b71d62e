// The battery saver's switches that the rest of the game flips: which kind of
// saving applies and whether it caps the quality level. Static state, one for
// the app.
#pragma once

#include <cstdint>

namespace game {

class BatterySavingMode {
public:
    enum class TypeEnum : int32_t { InGame = 0, HeavyThrottling = 1 };

    BatterySavingMode() = delete;

    static TypeEnum Type() { return s_type; }
    static void SetType(TypeEnum type) { s_type = type; }
    // False removes the quality cap of battery saving.
    static bool LimitMaxQuality() { return s_limitMaxQuality; }
    static void SetLimitMaxQuality(bool value) { s_limitMaxQuality = value; }
    // Battery saving is forced on or currently engaged.
    static bool Enabled() { return s_enabled; }
    static void SetEnabled(bool value) { s_enabled = value; }

    // Back to the start-up values; for tests.
    static void Reset() {
        s_type = TypeEnum::InGame;
        s_limitMaxQuality = true;
        s_enabled = false;
    }

    // TODO: the state with its stored value, the per-frame check that a new
    // type forces, the transition and the rendering rate it drives.

private:
    static inline TypeEnum s_type = TypeEnum::InGame;
    static inline bool s_limitMaxQuality = true;
    static inline bool s_enabled = false;
};

}  // namespace game
