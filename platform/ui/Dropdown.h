// A choice among a list of options (a sort order, a language). The value is
// the index of the chosen option.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Dropdown : public Selectable {
public:
    struct OptionData {
        std::string text;
        // The option's sprite asset key; "" for none.
        std::string image;
    };

    // Raised with the new index whenever it changes, and only then.
    Event<int> onValueChanged;

    const std::vector<OptionData>& options() const { return m_options; }
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    // Empties the list; the value goes back to 0 without an event.
    void ClearOptions();

    int value() const { return m_value; }
    // Clamped to the options' indices (0 when there are none).
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }

    // Fields "options" (texts), "value", "interactable", all optional.
    void Deserialize(JsonReader& reader) override;

private:
    void Set(int value, bool notify);
    int ClampValue(int value) const;

    std::vector<OptionData> m_options;
    int m_value = 0;
};

}  // namespace platform
