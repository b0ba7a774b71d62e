#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UiWriteCounter.h"

namespace platform {

REGISTER_COMPONENT(Toggle);
REGISTER_COMPONENT(ToggleGroup);

bool Toggle::InActiveGroup() const {
    ToggleGroup* g = m_group.Get();
    return g != nullptr && g->isActiveAndEnabled() && isActiveAndEnabled();
}

void Toggle::Set(bool value, bool notify) {
    if (value == m_isOn)
        return;
    if (InActiveGroup()) {
        ToggleGroup* g = m_group.Get();
        if (!value && !g->allowSwitchOff())
            return;
        if (value)
            g->NotifyToggleOn(this, notify);
    }
    m_isOn = value;
    UiWriteCounter::Note();
    if (notify)
        onValueChanged.Invoke(m_isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = m_group.Get())
        old->Unregister(this);
    m_group = group;
    if (group != nullptr && isActiveAndEnabled()) {
        group->Register(this);
        if (m_isOn && group->isActiveAndEnabled())
            group->NotifyToggleOn(this, true);
    }
}

void Toggle::OnPointerClick(PointerEventData& /*eventData*/) {
    if (IsActiveAndInteractable())
        SetIsOn(!m_isOn);
}

void Toggle::Deserialize(JsonReader& reader) {
    Selectable::Deserialize(reader);
    reader.Optional("isOn", m_isOn);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = m_group.Get()) {
        g->Register(this);
        if (m_isOn && g->isActiveAndEnabled())
            g->NotifyToggleOn(this, true);
    }
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = m_group.Get())
        g->Unregister(this);
}

void ToggleGroup::Register(Toggle* toggle) {
    if (std::find(m_toggles.begin(), m_toggles.end(), Ref<Toggle>(toggle)) == m_toggles.end())
        m_toggles.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    std::erase_if(m_toggles, [toggle](const Ref<Toggle>& t) { return !t || t == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // A copy: the handlers of the toggles turned off may change the group.
    const std::vector<Ref<Toggle>> toggles = m_toggles;
    for (const Ref<Toggle>& ref : toggles) {
        Toggle* t = ref.Get();
        if (t == nullptr || t == toggle || !t->m_isOn)
            continue;
        t->m_isOn = false;
        if (notify)
            t->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(m_toggles.begin(), m_toggles.end(),
                       [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : m_toggles) {
        if (t && t->isOn())
            out.push_back(t.Get());
    }
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const std::vector<Ref<Toggle>> toggles = m_toggles;
    for (const Ref<Toggle>& ref : toggles) {
        Toggle* t = ref.Get();
        if (t == nullptr || !t->m_isOn)
            continue;
        t->m_isOn = false;
        if (sendCallback)
            t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::Deserialize(JsonReader& reader) {
    reader.Optional("allowSwitchOff", m_allowSwitchOff);
}

}  // namespace platform
