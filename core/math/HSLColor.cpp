#include "core/math/HSLColor.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

float WrapHue(float hue) {
    hue = std::fmod(hue, 360.0f);
    return hue < 0.0f ? hue + 360.0f : hue;
}

float HueToChannel(float m1, float m2, float hue) {
    hue = WrapHue(hue);
    if (hue < 60.0f)
        return m1 + (m2 - m1) * hue / 60.0f;
    if (hue < 180.0f)
        return m2;
    if (hue < 240.0f)
        return m1 + (m2 - m1) * (240.0f - hue) / 60.0f;
    return m1;
}

}  // namespace

HSLColor HSLColor::FromRGBA(platform::Color c) {
    const float max = std::max({c.r, c.g, c.b});
    const float min = std::min({c.r, c.g, c.b});
    HSLColor out(0.0f, 0.0f, (max + min) / 2.0f, c.a);
    if (max == min)
        return out;
    const float d = max - min;
    out.s = out.l <= 0.5f ? d / (max + min) : d / (2.0f - max - min);
    float hue;
    if (c.r == max)
        hue = (c.g - c.b) / d;
    else if (c.g == max)
        hue = 2.0f + (c.b - c.r) / d;
    else
        hue = 4.0f + (c.r - c.g) / d;
    out.h = WrapHue(hue * 60.0f);
    return out;
}

platform::Color HSLColor::ToRGBA() const {
    if (s == 0.0f)
        return {l, l, l, a};
    const float m2 = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float m1 = 2.0f * l - m2;
    return {HueToChannel(m1, m2, h + 120.0f), HueToChannel(m1, m2, h),
            HueToChannel(m1, m2, h - 120.0f), a};
}

}  // namespace game
