#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UiWriteCounter.h"

namespace platform {

REGISTER_COMPONENT(Slider);

float Slider::ClampValue(float value) const {
    const float low = m_minValue < m_maxValue ? m_minValue : m_maxValue;
    const float high = m_minValue < m_maxValue ? m_maxValue : m_minValue;
    float v = Mathf::Clamp(value, low, high);
    if (m_wholeNumbers)
        v = std::round(v);
    return v;
}

void Slider::Set(float value, bool notify) {
    if (std::isnan(value))
        return;
    const float v = ClampValue(value);
    if (v == m_value)
        return;
    m_value = v;
    UiWriteCounter::Note();
    if (notify)
        onValueChanged.Invoke(m_value);
}

void Slider::SetMinValue(float value) {
    if (std::isnan(value))
        return;
    m_minValue = value;
    Set(m_value, true);
}

void Slider::SetMaxValue(float value) {
    if (std::isnan(value))
        return;
    m_maxValue = value;
    Set(m_value, true);
}

void Slider::SetWholeNumbers(bool value) {
    m_wholeNumbers = value;
    Set(m_value, true);
}

float Slider::normalizedValue() const {
    return Mathf::InverseLerp(m_minValue, m_maxValue, m_value);
}

void Slider::SetNormalizedValue(float value) {
    if (std::isnan(value))
        return;
    Set(Mathf::Lerp(m_minValue, m_maxValue, value), true);
}

void Slider::Deserialize(JsonReader& reader) {
    Selectable::Deserialize(reader);
    reader.Optional("minValue", m_minValue);
    reader.Optional("maxValue", m_maxValue);
    reader.Optional("wholeNumbers", m_wholeNumbers);
    float value = m_value;
    reader.Optional("value", value);
    m_value = ClampValue(std::isnan(value) ? m_value : value);
}

}  // namespace platform
