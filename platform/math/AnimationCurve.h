// Keyframed float curves evaluated by cubic Hermite interpolation between
// keys, with the engine's wrap modes outside the keyed range.
#pragma once

#include <vector>

namespace platform {

// What happens to time outside a curve's keys. Once, Clamp, ClampForever
// and Default all hold the end value.
enum class WrapMode {
    Default = 0,
    Once = 1,
    Clamp = 1,
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,
};

// Which tangent weights of a key are in use. Stored for the game data;
// evaluation is unweighted.
enum class WeightedMode { None = 0, In = 1, Out = 2, Both = 3 };

struct Keyframe {
    // A third of the segment: the weight at which weighted evaluation would
    // match the unweighted one.
    static constexpr float kDefaultWeight = 1.0f / 3.0f;

    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per unit time) arriving at and leaving the key. An
    // infinite tangent makes the segment a step.
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    float inWeight = kDefaultWeight;
    float outWeight = kDefaultWeight;
    WeightedMode weightedMode = WeightedMode::None;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
    constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_,
                       float inWeight_, float outWeight_)
        : time(time_),
          value(value_),
          inTangent(inTangent_),
          outTangent(outTangent_),
          inWeight(inWeight_),
          outWeight(outWeight_) {}
};

// Keys are kept sorted by time, at most one per time, and every key time is
// finite.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Sorts the keys; of keys sharing a time the first is kept, and keys at a
    // non-finite time are dropped.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line; tangents are the slope. One key when the times match.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // An S-curve with flat ends. One key when the times match.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd,
                                    float valueEnd);

    // 0 with no keys, the key's value with one; otherwise Hermite between
    // the keys around time, with preWrapMode / postWrapMode deciding what
    // times before the first and after the last key mean. NaN reads as the
    // first key's time.
    float Evaluate(float time) const;

    // Adds a key with smooth tangents (as SmoothTangents(index, 0)). Returns
    // its index, or -1 when a key already sits at that time.
    int AddKey(float time, float value);
    // Adds the key as given; -1 when a key already sits at its time or the
    // time is not finite.
    int AddKey(const Keyframe& key);
    // Replaces key index with key and returns where it now sits. If another
    // key already has key.time (or key.time is not finite) the key keeps its
    // old time. -1 for an index out of range.
    int MoveKey(int index, Keyframe key);
    // Ignores an index out of range.
    void RemoveKey(int index);
    // Sets both tangents of key index to a blend of the slopes to its
    // neighbours: weight 0 averages them, 1 takes the left slope, -1 the
    // right. End keys take the slope to their only neighbour.
    void SmoothTangents(int index, float weight);

    const std::vector<Keyframe>& keys() const { return m_keys; }
    int length() const { return static_cast<int>(m_keys.size()); }
    // Throws std::out_of_range for an index out of range.
    const Keyframe& operator[](int index) const;

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

private:
    std::vector<Keyframe> m_keys;
};

}  // namespace platform
