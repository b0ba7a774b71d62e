// Value ranges of designer data: MinMax (a clamped current value with
// sampling by percentage or by a driving value), MinMaxFloat (a sub-range
// inside fixed limits), MinMaxRandom (a random pick, as for sound volume and
// pitch) and IntervalRange (random values from two bands around a forbidden
// middle). Random draws use the engine's global random stream.
#pragma once

#include <string>

namespace platform {
class JsonReader;
}

namespace game {

class MinMax {
public:
    float min = 0.0f;
    float valueForMin = 0.0f;
    float max = 0.0f;
    float valueForMax = 0.0f;
    float currentValue = 0.0f;

    MinMax() = default;
    MinMax(float min_, float valueForMin_, float max_, float valueForMax_)
        : min(min_),
          valueForMin(valueForMin_),
          max(max_),
          valueForMax(valueForMax_),
          currentValue(min_) {}

    // Fields "min", "valueForMin", "max", "valueForMax", "currentValue", all
    // optional.
    void Deserialize(platform::JsonReader& reader);

    // Stores the value clamped into [min, max].
    void SetValue(float newValue);
    float GetValue() const { return currentValue; }
    // min + clamp01(percentage) * (max - min).
    float Sample(float percentage) const;
    // Maps data from [valueForMin, valueForMax] onto [min, max], clamped. When
    // the two driving values are equal the map is a step at that value
    // (below gives min, from it up gives max) instead of NaN.
    float SampleWithData(float data) const;
    float SetPercentage(float percentage);
    // current / max.
    float GetPercentage() const { return currentValue / max; }
    float SetWithRandomValue();
    // A random integer in [trunc(min), trunc(max)), clamped into [min, max]
    // and stored; returned truncated.
    int SetWithRandomValueInt();
    static MinMax Clone(const MinMax& source) { return source; }
    // "[MinMax: Value={0}]"
    std::string ToString() const;
};

class MinMaxFloat {
public:
    // Stored as passed, without clamping.
    explicit MinMaxFloat(float minLimit = 0.0f, float maxLimit = 2.0f, float min = 0.75f,
                         float max = 1.25f)
        : m_minLimit(minLimit), m_maxLimit(maxLimit), m_min(min), m_max(max) {}

    float Min() const { return m_min; }
    float Max() const { return m_max; }
    // Both setters clamp into [minLimit, maxLimit].
    void SetMin(float value);
    void SetMax(float value);
    float Range() const { return m_max - m_min; }
    // min + clamp01(value) * range.
    float Get(float value) const;
    // min + range * value, unclamped.
    float GetFast(float value) const { return m_min + Range() * value; }
    // "{0},{1}" with min and max.
    std::string ToString() const;

private:
    float m_minLimit;
    float m_maxLimit;
    float m_min;
    float m_max;
};

class MinMaxRandom {
public:
    MinMaxRandom(float min, float max) : m_min(min), m_max(max) {}

    float Min() const { return m_min; }
    float Max() const { return m_max; }
    // Uniform in [min, max].
    float GetRandom() const;

private:
    float m_min;
    float m_max;
};

class IntervalRange {
public:
    float minValue = -5.0f;
    float maxValue = 5.0f;
    float minLimit = -10.0f;
    float maxLimit = 10.0f;

    IntervalRange() = default;
    IntervalRange(float minLimit_, float maxLimit_, float minValue_, float maxValue_)
        : minValue(minValue_), maxValue(maxValue_), minLimit(minLimit_), maxLimit(maxLimit_) {}

    // Fields "minValue", "maxValue", "minLimit", "maxLimit", all optional.
    void Deserialize(platform::JsonReader& reader);

    // Uniform in [minValue, maxValue]: the forbidden middle itself.
    float GetRandomBetweenMinAndMax() const;
    // lowerValue + (higherValue - lowerValue) * clamp01(a random value).
    static float GetRandom(float lowerValue, float higherValue);
    // A value from [minLimit, minValue] or [maxValue, maxLimit], the band
    // chosen in proportion to its length.
    float GetRandomValue() const;
};

}  // namespace game
