// The survivor's left-hand grab IK on the held weapon: fades the arm
// solver's weights onto and off the weapon's grip after a short delay, and
// is lockable by one locker at a time so that a behaviour that needs the
// hand free keeps others from switching it back on.
#pragma once

#include <string>

#include "core/timing/Timer.h"
#include "platform/object/Component.h"
#include "player/IKOwnerLock.h"

namespace platform {
class ArmIK;
class Transform;
}  // namespace platform

namespace game {

class EquipableItem;
class HumanAnimatorHelper;

class ToggleGrabWeaponIK : public platform::Component {
public:
    // The arm solver the grab drives and the human's animator helper; the
    // equipment hands them in when the actor is built. The grab starts off,
    // with its "Follow IK" anchor made under this object.
    void Initialize(platform::ArmIK* armIk, HumanAnimatorHelper* animatorHelper);
    bool Initialized() const { return m_initialized; }
    platform::ArmIK* ArmIk() const;
    // The held weapon whose grip the left hand takes; the grip becomes the
    // arm solver's target (none without a grip or a weapon).
    void SetWeapon(EquipableItem* weapon);
    EquipableItem* Weapon() const;

    // Whether the grab IK is on (or fading in).
    bool IsEnabled() const { return m_currentState; }
    bool CurrentState() const { return m_currentState; }
    // Refused with a warning while locked; enabling without a weapon's grip
    // is refused with an error.
    void Toggle(bool enable, bool instant);
    // The holder started or stopped aiming.
    void ToggleAim(bool option);
    // Solver position weight over target weight, or the weight toward 0.
    float GetProgress() const;
    bool FinishedTransition() const { return m_finishedIKTransition; }
    // The anchor the hand eases out from when released mid-hold.
    platform::Transform* FollowAnchor() const { return m_auxAnchorForUnequipingState.Get(); }

    // One locker at a time, compared by identity; the same locker may lock
    // again. `lockerName` names it in the logs.
    void Lock(const void* locker, const std::string& lockerName);
    void Unlock(const void* locker, const std::string& lockerName);
    bool IsLocked() const { return m_lock.IsLocked(); }

    // Fields: "m_speed" (weight per second), "m_delayToGrabWeapon" (seconds).
    void Deserialize(platform::JsonReader& reader) override;
    void LateUpdate() override;

private:
    float m_speed = 5.0f;
    float m_delayToGrabWeapon = 0.5f;
    Timer m_delayTimer;
    platform::Ref<platform::Transform> m_auxAnchorForUnequipingState;
    platform::Ref<platform::Transform> m_anchorToFollowIK;
    platform::Ref<platform::ArmIK> m_armIk;
    platform::Ref<HumanAnimatorHelper> m_animatorHelper;
    platform::Ref<EquipableItem> m_rangedWeapon;
    float m_targetWeight = 0.0f;
    bool m_currentState = true;
    IKOwnerLock m_lock;
    bool m_finishedIKTransition = true;
    bool m_initialized = false;
};

}  // namespace game
