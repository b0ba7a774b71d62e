#include "core/math/MinMax.h"

#include <cmath>

#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"

namespace game {

using platform::Mathf;
using platform::Random;

void MinMax::Deserialize(platform::JsonReader& reader) {
    reader.Optional("min", min);
    reader.Optional("valueForMin", valueForMin);
    reader.Optional("max", max);
    reader.Optional("valueForMax", valueForMax);
    reader.Optional("currentValue", currentValue);
}

void MinMax::SetValue(float newValue) {
    currentValue = Mathf::Clamp(newValue, min, max);
}

float MinMax::Sample(float percentage) const {
    return min + Mathf::Clamp01(percentage) * (max - min);
}

float MinMax::SampleWithData(float data) const {
    const float span = valueForMax - valueForMin;
    const float t = span != 0.0f ? (data - valueForMin) / span : (data < valueForMin ? 0.0f : 1.0f);
    return min + (max - min) * Mathf::Clamp01(t);
}

float MinMax::SetPercentage(float percentage) {
    currentValue = Sample(percentage);
    return currentValue;
}

float MinMax::SetWithRandomValue() {
    currentValue = Mathf::Clamp(Random::Range(min, max), min, max);
    return currentValue;
}

int MinMax::SetWithRandomValueInt() {
    const int drawn = Random::Range(static_cast<int>(min), static_cast<int>(max));
    currentValue = Mathf::Clamp(static_cast<float>(drawn), min, max);
    return static_cast<int>(currentValue);
}

std::string MinMax::ToString() const {
    return platform::Format("[MinMax: Value={0}]", currentValue);
}

void MinMaxFloat::SetMin(float value) {
    m_min = Mathf::Clamp(value, m_minLimit, m_maxLimit);
}

void MinMaxFloat::SetMax(float value) {
    m_max = Mathf::Clamp(value, m_minLimit, m_maxLimit);
}

float MinMaxFloat::Get(float value) const {
    return m_min + Mathf::Clamp01(value) * Range();
}

std::string MinMaxFloat::ToString() const {
    return platform::Format("{0},{1}", m_min, m_max);
}

float MinMaxRandom::GetRandom() const {
    return Random::Range(m_min, m_max);
}

void IntervalRange::Deserialize(platform::JsonReader& reader) {
    reader.Optional("minValue", minValue);
    reader.Optional("maxValue", maxValue);
    reader.Optional("minLimit", minLimit);
    reader.Optional("maxLimit", maxLimit);
}

float IntervalRange::GetRandomBetweenMinAndMax() const {
    return Random::Range(minValue, maxValue);
}

float IntervalRange::GetRandom(float lowerValue, float higherValue) {
    return lowerValue + (higherValue - lowerValue) * Mathf::Clamp01(Random::value());
}

float IntervalRange::GetRandomValue() const {
    const float low = std::fabs(minLimit - minValue);
    const float high = std::fabs(maxLimit - maxValue);
    bool useLow;
    if (low < Mathf::Epsilon)
        useLow = false;
    else if (high < Mathf::Epsilon)
        useLow = true;
    else
        useLow = Random::value() <= low / (low + high);
    if (useLow)
        return minLimit + (minValue - minLimit) * Mathf::Clamp01(Random::value());
    return maxValue + (maxLimit - maxValue) * Mathf::Clamp01(Random::value());
}

}  // namespace game
