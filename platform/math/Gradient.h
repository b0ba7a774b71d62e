// Colour gradients: colour keys and alpha keys over times 0..1, blended
// between keys or held at a key's value, read at any time with Evaluate. A
// progress bar or a countdown ring takes its colour from one.
#pragma once

#include <vector>

#include "platform/math/Color.h"

namespace platform {

enum class GradientMode {
    // Linear between the keys around the time.
    Blend = 0,
    // The value of the first key at or after the time (the last key's after
    // it): steps of colour.
    Fixed = 1,
};

struct GradientColorKey {
    Color color;  // alpha is not used
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

// Colours and alphas are keyed apart and evaluated apart. Keys are kept
// sorted by time with times clamped to [0, 1]; keys of equal times keep
// their order. Before the first key and after the last one the end key's
// value holds.
class Gradient {
public:
    // White and opaque throughout: one colour key and one alpha key at each
    // end.
    Gradient();

    // Replaces both key lists. A non-finite key time reads as 0. With no
    // colour keys the colour is white, with no alpha keys the alpha is 1.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return m_colorKeys; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return m_alphaKeys; }

    GradientMode mode() const { return m_mode; }
    void SetMode(GradientMode mode) { m_mode = mode; }

    // The colour at time, clamped to [0, 1]; NaN reads as 0.
    Color Evaluate(float time) const;

private:
    std::vector<GradientColorKey> m_colorKeys;
    std::vector<GradientAlphaKey> m_alphaKeys;
    GradientMode m_mode = GradientMode::Blend;
};

}  // namespace platform
