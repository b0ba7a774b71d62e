// Scalar maths in the engine's idiom: constants, clamping, interpolation,
// angle helpers and the rounding rules the game code was written against.
#pragma once

#include <cmath>
#include <initializer_list>
#include <limits>

namespace platform {

namespace detail {
// Kept out of line so the maths headers need not include <stdexcept>.
// Throws std::out_of_range naming the type.
[[noreturn]] void ThrowIndexOutOfRange(const char* type);
}  // namespace detail

struct Mathf {
    static constexpr float PI = 3.14159274f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    // The smallest positive float, 1.401298e-45 (a denormal).
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
    static constexpr float Rad2Deg = 1.0f / Deg2Rad;

    static float Abs(float f) { return std::fabs(f); }
    // Abs(INT_MIN) is INT_MIN, as two's complement negation gives.
    static int Abs(int v) { return v < 0 ? static_cast<int>(0u - static_cast<unsigned>(v)) : v; }
    // 1 for zero and positive values, -1 for negative ones (and NaN).
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static float Min(float a, float b) { return a < b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    // The list forms give 0 for an empty list.
    static float Min(std::initializer_list<float> values);
    static int Min(std::initializer_list<int> values);
    static float Max(std::initializer_list<float> values);
    static int Max(std::initializer_list<int> values);

    static float Clamp(float value, float min, float max) {
        if (value < min)
            return min;
        if (value > max)
            return max;
        return value;
    }
    static int Clamp(int value, int min, int max) {
        if (value < min)
            return min;
        if (value > max)
            return max;
        return value;
    }
    static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    // t is clamped to [0,1].
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies from a to b, clamped to [0,1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    // Interpolates degrees the shorter way round; the result is not wrapped.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    // Steps current towards target by at most maxDelta, never past it.
    static float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta)
            return target;
        return current + Sign(target - current) * maxDelta;
    }
    // As MoveTowards, in degrees the shorter way round.
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        const float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta)
            return target;
        return MoveTowards(current, current + delta, maxDelta);
    }
    // The shortest turn from current to target in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f)
            delta -= 360.0f;
        return delta;
    }
    // Wraps t into [0, length].
    static float Repeat(float t, float length) {
        return Clamp(t - Floor(t / length) * length, 0.0f, length);
    }
    // Runs t up to length and back down, repeatedly.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - Abs(t - length);
    }
    // Hermite ease between from and to; t is clamped to [0,1].
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    // Moves towards target like a critically damped spring that settles in
    // about smoothTime seconds, moving at most maxSpeed; never overshoots.
    // currentVelocity carries the spring's state between calls.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float deltaTime, float maxSpeed = Infinity);
    // Equal within a millionth of the larger magnitude (or a few denormals
    // near zero).
    static bool Approximately(float a, float b) {
        return Abs(b - a) < Max(0.000001f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // Nearest integer; halves go to the even neighbour (2.5 -> 2, -0.5 -> -0).
    static float Round(float f) {
        float r = std::floor(f);
        const float frac = f - r;
        if (frac > 0.5f || (frac == 0.5f && std::fmod(r, 2.0f) != 0.0f))
            r += 1.0f;
        if (r == 0.0f)
            r = std::copysign(0.0f, f);
        return r;
    }
    // The ...ToInt forms saturate at the int range and give 0 for NaN.
    static int FloorToInt(float f) { return ToIntSaturated(Floor(f)); }
    static int CeilToInt(float f) { return ToIntSaturated(Ceil(f)); }
    static int RoundToInt(float f) { return ToIntSaturated(Round(f)); }

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float power) { return std::exp(power); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float p) { return std::log(f) / std::log(p); }
    static float Log10(float f) { return std::log10(f); }
    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }

    // Zero and negative values are not powers of two.
    static bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    // The smallest power of two >= value: 1 for values <= 1, capped at 2^30.
    static int NextPowerOfTwo(int value);
    // The nearest power of two (1 for values <= 1); a value halfway between
    // two goes to the larger.
    static int ClosestPowerOfTwo(int value);

    // Deterministic 2D gradient noise in [0,1]; 0.5 on the integer lattice,
    // and 0.5 for non-finite input.
    static float PerlinNoise(float x, float y);

    // The sRGB transfer curve and its inverse.
    static float GammaToLinearSpace(float value);
    static float LinearToGammaSpace(float value);

private:
    static int ToIntSaturated(float f) {
        if (f != f)
            return 0;
        if (f >= 2147483648.0f)
            return std::numeric_limits<int>::max();
        if (f < -2147483648.0f)
            return std::numeric_limits<int>::min();
        return static_cast<int>(f);
    }
};

}  // namespace platform
