// A value picked from a range (a volume, an amount to move). The value stays
// in [minValue, maxValue], whole when wholeNumbers is set.
#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Slider : public Selectable {
public:
    // Raised with the new value whenever it changes, and only then.
    Event<float> onValueChanged;

    float minValue() const { return m_minValue; }
    float maxValue() const { return m_maxValue; }
    // Changing the range pulls the value into it (raising the event when
    // that moves it).
    void SetMinValue(float value);
    void SetMaxValue(float value);
    bool wholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool value);

    float value() const { return m_value; }
    // Clamped into the range and rounded when whole; NaN is ignored.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // Where the value lies in the range, in [0, 1]; 0 for an empty range.
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    // Fields "minValue", "maxValue", "wholeNumbers", "value",
    // "interactable", all optional; the value is clamped like a set one.
    void Deserialize(JsonReader& reader) override;

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;

    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    float m_value = 0.0f;
    bool m_wholeNumbers = false;
};

}  // namespace platform
