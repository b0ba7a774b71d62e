// Easing shapes over t in [0, 1] for pulses, fades and flashes.
#pragma once

#include <cmath>

namespace game {

class CurveUtils {
public:
    CurveUtils() = delete;

    static constexpr float PI = 3.14159274f;

    // 0 at both ends, 1 near the middle; hardness pushes the peak later.
    static float Pulse(float t, float hardness = 1.0f) {
        return (1.0f - std::cos(2.0f * PI * (t + 0.2f * hardness * std::sin(PI * t)))) / 2.0f;
    }
    static float EaseIn(float t) { return (1.0f - std::cos(PI * t)) / 2.0f; }
    // A bell: 0 at both ends, 1 at t = 0.5.
    static float Gaussian(float t) { return (1.0f - std::cos(2.0f * PI * t)) / 2.0f; }
};

}  // namespace game
