// The game's single random stream: xorshift128, identical on every machine,
// re-seedable, and with a state that can be saved and restored.
//
// Until InitState is called the stream starts as if InitState(0) had been
// called at program start, so an unseeded run is reproducible too.
#pragma once

#include <cstdint>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

class Random {
public:
    struct State {
        std::int32_t s0 = 0;
        std::int32_t s1 = 0;
        std::int32_t s2 = 0;
        std::int32_t s3 = 0;
        bool operator==(const State&) const = default;
    };

    // Saves the stream, seeds it, and restores the saved stream when it goes
    // out of scope, so a seeded section leaves the game's stream untouched.
    class ScopedSeed {
    public:
        explicit ScopedSeed(std::int32_t seed) : m_saved(state()) { InitState(seed); }
        ~ScopedSeed() { SetState(m_saved); }
        ScopedSeed(const ScopedSeed&) = delete;
        ScopedSeed& operator=(const ScopedSeed&) = delete;

    private:
        State m_saved;
    };

    Random() = delete;

    // s0 = seed and each later word = previous * 1812433253 + 1 (mod 2^32),
    // which never gives the all-zero state xorshift cannot leave.
    static void InitState(std::int32_t seed);
    static State state();
    // Restores a state read from state(). (An all-zero state, which no seed
    // produces, would draw zeros for ever.)
    static void SetState(State state);

    // The next raw 32 bits of the stream.
    static std::uint32_t NextUInt();
    // Uniform in [0,1], both ends included (23 bits of resolution).
    static float value();
    // Uniform between min and max, both included; reversed bounds work.
    static float Range(float min, float max);
    // Uniform in [min, max); min itself when min == max (drawing nothing);
    // in (max, min] when max < min.
    static int Range(int min, int max);

    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    // A uniformly distributed rotation.
    static Quaternion rotation();
    // An opaque-by-default colour with hue, saturation, value and alpha drawn
    // (in that order) from the given ranges.
    static Color ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f,
                          float saturationMax = 1.0f, float valueMin = 0.0f, float valueMax = 1.0f,
                          float alphaMin = 1.0f, float alphaMax = 1.0f);
};

}  // namespace platform
