// An on/off switch. In a toggle group at most one toggle is on; a group that
// does not allow switching off keeps its one toggle on when it is clicked
// again.
#pragma once

#include <vector>

#include "platform/core/Event.h"
#include "platform/object/Object.h"
#include "platform/ui/Selectable.h"

namespace platform {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    // Raised with the new state whenever it changes, and only then.
    Event<bool> onValueChanged;

    bool isOn() const { return m_isOn; }
    // Turning on turns the others of an active group off first (each raises
    // its own event). Turning off the group's last one on is refused unless
    // the group allows switching off.
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    // Null once the group is destroyed.
    ToggleGroup* group() const { return m_group.Get(); }
    // Joining a group while on turns the group's others off.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;

    // Fields "isOn", "interactable", both optional.
    void Deserialize(JsonReader& reader) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    bool InActiveGroup() const;

    bool m_isOn = false;
    Ref<ToggleGroup> m_group;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff() const { return m_allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { m_allowSwitchOff = value; }

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    // Turns every toggle off, raising their events when asked.
    void SetAllTogglesOff(bool sendCallback = true);

    // Field "allowSwitchOff", optional.
    void Deserialize(JsonReader& reader) override;

private:
    friend class Toggle;
    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    // Turns every other registered toggle off.
    void NotifyToggleOn(Toggle* toggle, bool notify);

    // The enabled toggles of the group; destroyed ones read empty.
    std::vector<Ref<Toggle>> m_toggles;
    bool m_allowSwitchOff = false;
};

}  // namespace platform
