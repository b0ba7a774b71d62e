// Second-order spherical-harmonics lighting: nine coefficients for each of
// red, green and blue, the form light probes store and renderers receive.
// Probes blend linearly, coefficient by coefficient.
#pragma once

#include <array>
#include <cstddef>

namespace platform {

struct SphericalHarmonicsL2 {
    static constexpr int CHANNELS = 3;
    static constexpr int COEFFICIENTS = 9;
    static constexpr int SIZE = CHANNELS * COEFFICIENTS;

    // Channel 0..2 (red, green, blue), coefficient 0..8; indices outside
    // those are the caller's error (not checked).
    float operator()(int channel, int coefficient) const {
        return values[static_cast<std::size_t>(channel * COEFFICIENTS + coefficient)];
    }
    float& operator()(int channel, int coefficient) {
        return values[static_cast<std::size_t>(channel * COEFFICIENTS + coefficient)];
    }

    void Clear() { values.fill(0.0f); }

    SphericalHarmonicsL2& operator+=(const SphericalHarmonicsL2& other) {
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] += other.values[i];
        return *this;
    }
    SphericalHarmonicsL2& operator-=(const SphericalHarmonicsL2& other) {
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] -= other.values[i];
        return *this;
    }
    SphericalHarmonicsL2& operator*=(float factor) {
        for (float& value : values)
            value *= factor;
        return *this;
    }
    friend SphericalHarmonicsL2 operator+(SphericalHarmonicsL2 a, const SphericalHarmonicsL2& b) {
        return a += b;
    }
    friend SphericalHarmonicsL2 operator-(SphericalHarmonicsL2 a, const SphericalHarmonicsL2& b) {
        return a -= b;
    }
    friend SphericalHarmonicsL2 operator*(SphericalHarmonicsL2 a, float factor) {
        return a *= factor;
    }
    friend SphericalHarmonicsL2 operator*(float factor, SphericalHarmonicsL2 a) {
        return a *= factor;
    }
    // Exact, value by value.
    bool operator==(const SphericalHarmonicsL2&) const = default;

    // Red 0..8, green 0..8, blue 0..8.
    std::array<float, SIZE> values{};
};

}  // namespace platform
