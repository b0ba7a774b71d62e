#include "platform/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/math/Mathf.h"

namespace platform {

namespace {

bool EarlierThan(const Keyframe& key, float time) {
    return key.time < time;
}

float Slope(const Keyframe& from, const Keyframe& to) {
    return (to.value - from.value) / (to.time - from.time);
}

// Maps a time outside [start, end] back into it for the repeating modes; the
// clamping modes leave it for Evaluate to clamp.
float WrapTime(float time, WrapMode mode, float start, float end) {
    switch (mode) {
        case WrapMode::Loop:
            return start + Mathf::Repeat(time - start, end - start);
        case WrapMode::PingPong:
            return start + Mathf::PingPong(time - start, end - start);
        default:
            return time;
    }
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    std::erase_if(keys, [](const Keyframe& k) { return !std::isfinite(k.time); });
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
               keys.end());
    m_keys = std::move(keys);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
    if (timeStart == timeEnd)
        return AnimationCurve({Keyframe(timeStart, valueStart)});
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve(
        {Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
    if (timeStart == timeEnd)
        return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty())
        return 0.0f;
    const Keyframe& first = m_keys.front();
    const Keyframe& last = m_keys.back();
    if (m_keys.size() == 1)
        return first.value;

    if (time < first.time) {
        time = WrapTime(time, preWrapMode, first.time, last.time);
    } else if (time > last.time) {
        time = WrapTime(time, postWrapMode, first.time, last.time);
    }
    // Written so that NaN lands here too.
    if (!(time > first.time))
        return first.value;
    if (!(time < last.time))
        return last.value;

    // The segment [k0, k1) holding time; a time on a key starts its segment.
    const auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent))
        return k0.value;

    const float dt = k1.time - k0.time;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(float time, float value) {
    const int index = AddKey(Keyframe(time, value));
    if (index >= 0)
        SmoothTangents(index, 0.0f);
    return index;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time))
        return -1;
    const auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key.time, EarlierThan);
    if (at != m_keys.end() && at->time == key.time)
        return -1;
    const auto inserted = m_keys.insert(at, key);
    return static_cast<int>(inserted - m_keys.begin());
}

int AnimationCurve::MoveKey(int index, Keyframe key) {
    if (index < 0 || index >= length())
        return -1;
    const float oldTime = m_keys[index].time;
    m_keys.erase(m_keys.begin() + index);
    if (!std::isfinite(key.time))
        key.time = oldTime;
    auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key.time, EarlierThan);
    if (at != m_keys.end() && at->time == key.time) {
        key.time = oldTime;
        at = std::lower_bound(m_keys.begin(), m_keys.end(), key.time, EarlierThan);
    }
    const auto inserted = m_keys.insert(at, key);
    return static_cast<int>(inserted - m_keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length())
        return;
    m_keys.erase(m_keys.begin() + index);
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    if (index < 0 || index >= length() || m_keys.size() < 2)
        return;
    const std::size_t i = static_cast<std::size_t>(index);
    float slope;
    if (i == 0) {
        slope = Slope(m_keys[0], m_keys[1]);
    } else if (i + 1 == m_keys.size()) {
        slope = Slope(m_keys[i - 1], m_keys[i]);
    } else {
        const float left = Slope(m_keys[i - 1], m_keys[i]);
        const float right = Slope(m_keys[i], m_keys[i + 1]);
        slope = (1.0f + weight) * 0.5f * left + (1.0f - weight) * 0.5f * right;
    }
    m_keys[i].inTangent = slope;
    m_keys[i].outTangent = slope;
}

const Keyframe& AnimationCurve::operator[](int index) const {
    if (index < 0 || index >= length())
        detail::ThrowIndexOutOfRange("AnimationCurve");
    return m_keys[static_cast<std::size_t>(index)];
}

}  // namespace platform
