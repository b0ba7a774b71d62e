/*
 * Converts colours between RGB, HSV and hex text. The HSV pair splits the hue circle into six
 * sextants, and one direction undoes the other up to float rounding. The hex writers go through
 * Color32, which does the clamping and rounding, while the parser fills four bytes and converts
 * them back.
 */
#include "platform/math/Color.h"
#include "platform/core/Hex.h"

#include <array>

namespace platform {

Color Color::Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    const float max = Mathf::Max({rgb.r, rgb.g, rgb.b});
    const float min = Mathf::Min({rgb.r, rgb.g, rgb.b});
    const float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    // Greys have no hue, and returning here also avoids dividing by zero below.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sextant;
    if (max == rgb.r) {
        sextant = (rgb.g - rgb.b) / delta;
        // Hues between magenta and red come out negative, so they move to the top of the circle.
        if (sextant < 0.0f)
            sextant += 6.0f;
    } else if (max == rgb.g) {
        sextant = 2.0f + (rgb.b - rgb.r) / delta;
    } else {
        sextant = 4.0f + (rgb.r - rgb.g) / delta;
    }
    h = sextant / 6.0f;
    // Adding 6 to a tiny negative value can round to exactly 6, which would break the [0,1) range.
    if (h >= 1.0f)
        h = 0.0f;
}

Color Color::HSVToRGB(float h, float s, float v) {
    if (s <= 0.0f)
        return {v, v, v, 1.0f};
    // Keeps the fractional part, so -0.25 becomes 0.75.
    h -= Mathf::Floor(h);
    // A tiny negative hue wraps to exactly 1.0f; non-finite hues read as 0.
    if (!(h >= 0.0f && h < 1.0f))
        h = 0.0f;
    const float scaled = h * 6.0f;
    const float sextant = Mathf::Floor(scaled);
    // f is the position within the sextant; p is the lowest component, q falls and t rises. Hue
    // 0.25 with s and v at 1 scales to 1.5: sextant 1, f 0.5, giving (0.5, 1, 0).
    const float f = scaled - sextant;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (static_cast<int>(sextant)) {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

namespace {

void AppendHexByte(std::string& out, std::uint8_t value) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out.push_back(kDigits[value >> 4]);
    out.push_back(kDigits[value & 0x0F]);
}

}  // namespace

bool ColorUtility::TryParseHtmlString(std::string_view html, Color& color) {
    if (html.empty() || html.front() != '#')
        return false;
    const std::string_view digits = html.substr(1);
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8)
        return false;
    // Short forms give one digit per component, repeated: "F80" is "FF8800".
    const std::size_t perComponent = n <= 4 ? 1 : 2;
    // The preset 255 stays as alpha when only three components are given.
    std::array<std::uint8_t, 4> bytes = {0, 0, 0, 255};
    for (std::size_t i = 0; i * perComponent < n; ++i) {
        const int hi = HexDigitValue(digits[i * perComponent]);
        // A short digit serves as both halves: 8 becomes 8 * 16 + 8 = 136.
        const int lo = perComponent == 2 ? HexDigitValue(digits[i * perComponent + 1]) : hi;
        if (hi < 0 || lo < 0)
            return false;
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    // Assigned only after every digit has parsed, so a failure midway leaves the caller's colour
    // alone.
    color = Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

std::string ColorUtility::ToHtmlStringRGB(Color color) {
    const Color32 c = color;
    std::string out;
    out.reserve(6);
    AppendHexByte(out, c.r);
    AppendHexByte(out, c.g);
    AppendHexByte(out, c.b);
    return out;
}

std::string ColorUtility::ToHtmlStringRGBA(Color color) {
    const Color32 c = color;
    std::string out = ToHtmlStringRGB(color);
    AppendHexByte(out, c.a);
    return out;
}

}  // namespace platform
