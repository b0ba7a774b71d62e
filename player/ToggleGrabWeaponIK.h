// The survivor's left-hand grab IK on the held weapon: faded in and out by
// the sequences, and lockable by one locker at a time so that a behaviour
// that needs the hand free keeps others from switching it back on.
#pragma once

#include <string>

#include "platform/object/Component.h"

namespace game {

// TODO: the IK solver weight and its fade over time, once the hand item's
// grab IK is held by the equipment (EquipmentHelper, player/); so far the
// state, the fade target and the lock.
class ToggleGrabWeaponIK : public platform::Component {
public:
    // Whether the grab IK is on (or fading in).
    bool CurrentState() const { return m_currentState; }
    // The last toggle was instant.
    bool LastToggleInstant() const { return m_lastToggleInstant; }
    // Refused with a warning while locked.
    void Toggle(bool enable, bool instant);

    // One locker at a time; the same locker may lock again. `lockerName`
    // names it in the logs.
    void Lock(const void* locker, const std::string& lockerName);
    void Unlock(const void* locker, const std::string& lockerName);
    bool IsLocked() const { return m_locker != nullptr; }

private:
    bool m_currentState = false;
    bool m_lastToggleInstant = false;
    const void* m_locker = nullptr;
    std::string m_lockerName;
};

}  // namespace game
