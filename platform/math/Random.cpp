#include "platform/math/Random.h"

namespace platform {

namespace {

constexpr Random::State Seeded(std::int32_t seed) {
    constexpr std::uint32_t kMultiplier = 1812433253u;
    const std::uint32_t s0 = static_cast<std::uint32_t>(seed);
    const std::uint32_t s1 = s0 * kMultiplier + 1u;
    const std::uint32_t s2 = s1 * kMultiplier + 1u;
    const std::uint32_t s3 = s2 * kMultiplier + 1u;
    return {static_cast<std::int32_t>(s0), static_cast<std::int32_t>(s1),
            static_cast<std::int32_t>(s2), static_cast<std::int32_t>(s3)};
}

// Constant-initialised, so code running during static initialisation in
// other files already sees the seeded stream.
constinit Random::State g_state = Seeded(0);

constexpr float kTwoPi = 2.0f * Mathf::PI;

}  // namespace

void Random::InitState(std::int32_t seed) {
    g_state = Seeded(seed);
}

Random::State Random::state() {
    return g_state;
}

void Random::SetState(State state) {
    g_state = state;
}

std::uint32_t Random::NextUInt() {
    const std::uint32_t s0 = static_cast<std::uint32_t>(g_state.s0);
    const std::uint32_t s3 = static_cast<std::uint32_t>(g_state.s3);
    const std::uint32_t t = s0 ^ (s0 << 11);
    const std::uint32_t next = s3 ^ (s3 >> 19) ^ t ^ (t >> 8);
    g_state = {g_state.s1, g_state.s2, g_state.s3, static_cast<std::int32_t>(next)};
    return next;
}

float Random::value() {
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

float Random::Range(float min, float max) {
    const float v = Mathf::LerpUnclamped(min, max, value());
    // Rounding can step an ulp past an end; the range is inclusive, no wider.
    return Mathf::Clamp(v, Mathf::Min(min, max), Mathf::Max(min, max));
}

int Random::Range(int min, int max) {
    if (min == max)
        return min;
    const std::uint32_t lo = static_cast<std::uint32_t>(min);
    const std::uint32_t hi = static_cast<std::uint32_t>(max);
    // Unsigned arithmetic: the span of e.g. [INT_MIN, INT_MAX) does not fit an int.
    if (min < max)
        return static_cast<int>(lo + NextUInt() % (hi - lo));
    return static_cast<int>(lo - NextUInt() % (lo - hi));
}

Vector2 Random::insideUnitCircle() {
    const float angle = value() * kTwoPi;
    // sqrt spreads the points evenly over the area rather than the radius.
    const float radius = std::sqrt(value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vector3 Random::insideUnitSphere() {
    const Vector3 direction = onUnitSphere();
    return direction * std::cbrt(value());
}

Vector3 Random::onUnitSphere() {
    // Uniform height and longitude cover the sphere evenly (Archimedes).
    const float z = value() * 2.0f - 1.0f;
    const float angle = value() * kTwoPi;
    const float ring = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

Quaternion Random::rotation() {
    // Shoemake's uniform rotation from three uniform draws.
    const float u1 = value();
    const float u2 = value() * kTwoPi;
    const float u3 = value() * kTwoPi;
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return Quaternion::Normalize(
        {a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)});
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax,
                       float valueMin, float valueMax, float alphaMin, float alphaMax) {
    const float h = Mathf::Lerp(hueMin, hueMax, value());
    const float s = Mathf::Lerp(saturationMin, saturationMax, value());
    const float v = Mathf::Lerp(valueMin, valueMax, value());
    Color color = Color::HSVToRGB(h, s, v);
    color.a = Mathf::Lerp(alphaMin, alphaMax, value());
    return color;
}

}  // namespace platform
