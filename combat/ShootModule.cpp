#include "combat/ShootModule.h"

#include "combat/DamageTarget.h"
#include "combat/RangedWeapon.h"

namespace game {

void ShootModule::Initialize(RangedWeapon* weapon) {
    m_weapon = weapon;
    m_shootPoint = weapon != nullptr ? weapon->GetDamageOriginTransform() : nullptr;
    // TODO: the muzzle flash (m_hasMuzzleFlash, m_muzzleFlashPrefab) waits
    // for the particle manager's effect cache (presentation 0.1).
}

void ShootModule::SetPriorityTarget(DamageTarget* target) {
    m_priorityTarget = target;
}

DamageTarget* ShootModule::PriorityTarget() const {
    return m_priorityTarget.Get();
}

RangedWeapon* ShootModule::Weapon() const {
    return m_weapon.Get();
}

}  // namespace game
