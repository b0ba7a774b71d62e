/*
 * Evaluates a gradient whose colour and alpha keys form two separate tracks. SetKeys cleans and
 * sorts both, which the binary search in EvaluateKeys relies on; Evaluate then samples each track
 * at the same time and joins the results.
 */
#include "platform/math/Gradient.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {
namespace {

float CleanTime(float time) {
    // NaN would break the ordering that sorting and searching need. Infinities also become 0, not
    // the nearer end.
    return std::isfinite(time) ? Mathf::Clamp01(time) : 0.0f;
}

// The value at time of keys sorted by time: the first key at or after it,
// blended from the key before it in Blend mode.
template <class Key, class Value, class Lerp>
Value EvaluateKeys(const std::vector<Key>& keys, float time, GradientMode mode, Value fallback,
                   Value (*read)(const Key&), Lerp lerp) {
    if (keys.empty())
        return fallback;
    const auto next = std::lower_bound(keys.begin(), keys.end(), time,
                                       [](const Key& k, float t) { return k.time < t; });
    // Past the last key its value holds, as the first key's does before it.
    if (next == keys.end())
        return read(keys.back());
    if (next == keys.begin() || mode == GradientMode::Fixed)
        return read(*next);
    const Key& before = *(next - 1);
    const float span = next->time - before.time;
    // With keys at 0.2 and 0.6, time 0.3 gives 0.1 / 0.4 = 0.25.
    const float t = span > 0.0f ? (time - before.time) / span : 1.0f;
    return lerp(read(before), read(*next), t);
}

Color ReadColor(const GradientColorKey& k) {
    return k.color;
}

float ReadAlpha(const GradientAlphaKey& k) {
    return k.alpha;
}

}  // namespace

Gradient::Gradient() {
    SetKeys({{Color::white(), 0.0f}, {Color::white(), 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}});
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys,
                       std::vector<GradientAlphaKey> alphaKeys) {
    for (GradientColorKey& k : colorKeys)
        k.time = CleanTime(k.time);
    for (GradientAlphaKey& k : alphaKeys)
        k.time = CleanTime(k.time);
    // Stability keeps keys with equal times in the caller's order, so such a pair makes a
    // predictable hard step.
    std::stable_sort(colorKeys.begin(), colorKeys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    m_colorKeys = std::move(colorKeys);
    m_alphaKeys = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    const float t = CleanTime(time);
    const Color rgb = EvaluateKeys(m_colorKeys, t, m_mode, Color::white(), &ReadColor,
                                   [](Color a, Color b, float f) { return Color::Lerp(a, b, f); });
    const float alpha =
        EvaluateKeys(m_alphaKeys, t, m_mode, 1.0f, &ReadAlpha,
                     [](float a, float b, float f) { return Mathf::Lerp(a, b, f); });
    // The alpha inside a colour key is ignored; only the alpha track counts.
    return {rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace platform
