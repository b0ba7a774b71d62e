// The survivor's left-hand grab IK on the held weapon: faded in and out by
// the sequences, and lockable by one locker at a time so that a behaviour
// that needs the hand free keeps others from switching it back on.
#pragma once

#include <string>

#include "platform/object/Component.h"

namespace platform {
class ArmIK;
}

namespace game {

class EquipableItem;
class HumanAnimatorHelper;

// TODO: the IK solver weight and its fade over time wait for the inverse
// kinematics' switches; so far the state, the fade target, the lock and
// what the equipment hands in.
class ToggleGrabWeaponIK : public platform::Component {
public:
    // The arm solver the grab drives and the human's animator helper; the
    // equipment hands them in when the actor is built.
    void Initialize(platform::ArmIK* armIk, HumanAnimatorHelper* animatorHelper);
    platform::ArmIK* ArmIk() const;
    // The held weapon whose grip the left hand takes.
    void SetWeapon(EquipableItem* weapon);
    EquipableItem* Weapon() const;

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
    platform::Ref<platform::ArmIK> m_armIk;
    platform::Ref<HumanAnimatorHelper> m_animatorHelper;
    platform::Ref<EquipableItem> m_weapon;
    bool m_currentState = false;
    bool m_lastToggleInstant = false;
    const void* m_locker = nullptr;
    std::string m_lockerName;
};

}  // namespace game
