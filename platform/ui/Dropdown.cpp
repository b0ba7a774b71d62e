#include "platform/ui/Dropdown.h"

#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

REGISTER_COMPONENT(Dropdown);

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts)
        m_options.push_back({text, ""});
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    m_options.insert(m_options.end(), options.begin(), options.end());
}

void Dropdown::ClearOptions() {
    m_options.clear();
    m_value = 0;
}

int Dropdown::ClampValue(int value) const {
    if (m_options.empty())
        return 0;
    return Mathf::Clamp(value, 0, static_cast<int>(m_options.size()) - 1);
}

void Dropdown::Set(int value, bool notify) {
    const int v = ClampValue(value);
    if (v == m_value)
        return;
    m_value = v;
    if (notify)
        onValueChanged.Invoke(m_value);
}

void Dropdown::Deserialize(JsonReader& reader) {
    Selectable::Deserialize(reader);
    std::vector<std::string> texts;
    if (reader.Optional("options", texts)) {
        m_options.clear();
        AddOptions(texts);
    }
    int value = m_value;
    if (reader.Optional("value", value)) {
        if (value != ClampValue(value))
            reader.Error("value", "expected the index of one of the options");
        else
            m_value = value;
    }
}

}  // namespace platform
