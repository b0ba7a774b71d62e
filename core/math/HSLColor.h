// A colour as hue (degrees), saturation, lightness and alpha, for tinting by
// lightness and hue shifts; converts both ways with the engine's colour.
#pragma once

#include "platform/math/Color.h"

namespace game {

struct HSLColor {
    float h = 0.0f;
    float s = 0.0f;
    float l = 0.0f;
    float a = 0.0f;

    constexpr HSLColor() = default;
    constexpr HSLColor(float h_, float s_, float l_, float a_) : h(h_), s(s_), l(l_), a(a_) {}
    constexpr HSLColor(float h_, float s_, float l_) : h(h_), s(s_), l(l_), a(1.0f) {}
    // Implicit on purpose: colours and HSL colours convert freely.
    HSLColor(platform::Color c) : HSLColor(FromRGBA(c)) {}  // NOLINT

    // Hue in [0, 360); greys have hue and saturation 0. Alpha is kept.
    static HSLColor FromRGBA(platform::Color c);
    platform::Color ToRGBA() const;
    operator platform::Color() const { return ToRGBA(); }  // NOLINT
};

}  // namespace game
