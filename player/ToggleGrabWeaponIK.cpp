#include "player/ToggleGrabWeaponIK.h"

#include "platform/animation/IKSolvers.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/EquipableItem.h"
#include "player/HumanAnimatorHelper.h"

namespace game {

REGISTER_COMPONENT(ToggleGrabWeaponIK);

void ToggleGrabWeaponIK::Initialize(platform::ArmIK* armIk, HumanAnimatorHelper* animatorHelper) {
    m_armIk = armIk;
    m_animatorHelper = animatorHelper;
}

void ToggleGrabWeaponIK::SetWeapon(EquipableItem* weapon) {
    m_weapon = weapon;
}

platform::ArmIK* ToggleGrabWeaponIK::ArmIk() const {
    return m_armIk.Get();
}

EquipableItem* ToggleGrabWeaponIK::Weapon() const {
    return m_weapon.Get();
}

void ToggleGrabWeaponIK::Toggle(bool enable, bool instant) {
    if (IsLocked()) {
        platform::Debug::LogWarning("[WARNING] " + gameObject()->name() +
                                    " grab IK toggle refused: locked by " + m_lockerName);
        return;
    }
    m_currentState = enable;
    m_lastToggleInstant = instant;
}

void ToggleGrabWeaponIK::Lock(const void* locker, const std::string& lockerName) {
    if (m_locker != nullptr && m_locker != locker) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Can't Lock {0} {1} by {2} when is already locked by {3}. You should "
            "unlock before doing this.",
            gameObject()->name(), "ToggleGrabWeaponIK", lockerName, m_lockerName));
        return;
    }
    m_locker = locker;
    m_lockerName = lockerName;
}

void ToggleGrabWeaponIK::Unlock(const void* locker, const std::string& lockerName) {
    if (m_locker == nullptr) {
        platform::Debug::LogError("[ERROR] Can't unlock when is already unlocked");
        return;
    }
    if (m_locker != locker) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Can't Unlock {0} {1} by {2} when is already locked by {3}. You should "
            "unlock before doing this.",
            gameObject()->name(), "ToggleGrabWeaponIK", lockerName, m_lockerName));
        return;
    }
    m_locker = nullptr;
    m_lockerName.clear();
}

}  // namespace game
