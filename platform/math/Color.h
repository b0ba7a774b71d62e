// Colours: Color (float RGBA, usually 0..1), Color32 (byte RGBA), the HSV
// conversions and ColorUtility's HTML "#RRGGBB" strings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math/Mathf.h"

namespace platform {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // The engine's yellow is a warm one, (255, 235, 4) in bytes.
    static constexpr Color yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // t is clamped to [0,1].
    static Color Lerp(Color a, Color b, float t);

    // Hue, saturation and value, each in [0,1], of an RGB colour (alpha is
    // ignored). Greys have hue and saturation 0.
    static void RGBToHSV(Color rgb, float& h, float& s, float& v);
    // Opaque colour from hue (wrapped into [0,1)), saturation and value.
    static Color HSVToRGB(float h, float s, float v);
};

constexpr Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(Color x, Color y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Component by component, alpha included.
constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(Color c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, Color c) {
    return c * s;
}
constexpr Color operator/(Color c, float s) {
    return {c.r / s, c.g / s, c.b / s, c.a / s};
}
// Approximate, with the same tolerance as vectors (squared distance as RGBA).
constexpr bool operator==(Color x, Color y) {
    const Color d = x - y;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 9.99999944e-11f;
}

// Colour as four bytes. Converts from Color by clamping each component to
// [0,1] (NaN to 0) and rounding (halves to even) to 0..255, and back by
// dividing by 255.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

private:
    // NaN reads as 0 rather than reaching an undefined conversion.
    static std::uint8_t ToByte(float f) {
        const float clamped = f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
        return static_cast<std::uint8_t>(Mathf::Round(clamped * 255.0f));
    }
};

struct ColorUtility {
    // Accepts "#RGB", "#RGBA", "#RRGGBB" and "#RRGGBBAA", hex digits in either
    // case; alpha defaults to opaque. On failure color is left untouched.
    static bool TryParseHtmlString(std::string_view html, Color& color);
    // Upper-case hex without '#', e.g. "FF8000"; components are clamped and
    // rounded as for Color32.
    static std::string ToHtmlStringRGB(Color color);
    static std::string ToHtmlStringRGBA(Color color);
};

}  // namespace platform
