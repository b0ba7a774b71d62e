// The rendering frame rate: high (60 frames a second) or normal (30). The
// choice is the device's, kept in the stored preferences under "HIGH_FPS".
#pragma once

#include <string_view>

namespace game {

class FPSController {
public:
    static constexpr std::string_view HIGH_FPS_KEY = "HIGH_FPS";
    static constexpr int HIGH_FRAME_RATE = 60;
    static constexpr int NORMAL_FRAME_RATE = 30;

    FPSController() = delete;

    static bool IsHighFrameRate() { return s_isHighFrameRate; }
    // A different value re-applies the frame rate and is stored; the same
    // value changes nothing.
    static void SetIsHighFrameRate(bool value);
    // The frame rate in force.
    static int TargetFrameRate() { return s_targetFrameRate; }

    // Takes the stored choice (normal when none is stored) and applies it.
    static void LoadStored();
    // Normal frame rate, nothing read; Engine::Reset runs it for each new run.
    static void Reset() {
        s_isHighFrameRate = false;
        s_targetFrameRate = NORMAL_FRAME_RATE;
    }

private:
    static void Apply() {
        s_targetFrameRate = s_isHighFrameRate ? HIGH_FRAME_RATE : NORMAL_FRAME_RATE;
    }

    static inline bool s_isHighFrameRate = false;
    static inline int s_targetFrameRate = NORMAL_FRAME_RATE;
};

}  // namespace game
