// The survivor as a damage doer: who it is, whose side it is on and how
// its skills change the damage it deals.
#include "player/Survivor.h"

#include "actors/stats/ActorStat.h"
#include "combat/DamageTarget.h"
#include "platform/physics/Collider.h"
#include "realtime/ServerEntity.h"

namespace game {

bool Survivor::IsAlive() const {
    const DamageTarget* target = MyDamageTarget();
    // A survivor without a damage target counts as alive.
    return target == nullptr || !target->IsDead();
}

int32_t Survivor::GetEntityId() const {
    const ServerEntity* entity = GetComponent<ServerEntity>();
    int id = -1;
    // Both a missing ServerEntity and one without a server id give -1, whatever the failed call
    // left in id.
    if (entity == nullptr || !entity->TryToGetServerId(id))
        return -1;
    return id;
}

DamageDoerTypes Survivor::GetDamageDoerType() const {
    return m_isLocalPlayer ? DamageDoerTypes::LocalDamageDoer : DamageDoerTypes::RemoteDamageDoer;
}

float Survivor::ModifyWeaponDamage(float weaponDamage) const {
    // The multiplier is held at 1 or more, so the stat can't lower the damage. With a multiplier
    // of 1.5, a weapon damage of 10 becomes 15 below the health threshold and stays 10 at or above
    // it; without a damage target, health counts as 1.
    const float berserk =
        std::max(1.0f, m_berserkMultiplier != nullptr ? m_berserkMultiplier->TotalValue() : 1.0f);
    const DamageTarget* target = MyDamageTarget();
    const float health = target != nullptr ? target->GetHealthProgress() : 1.0f;
    if (berserk > 1.0f && health < BERSERK_HEALTH_THRESHOLD)
        return berserk * weaponDamage;
    return weaponDamage;
}

platform::Collider* Survivor::GetCollider() const {
    if (platform::Collider* cached = m_collider.Get())
        return cached;
    return GetComponent<platform::Collider>();
}

platform::Vector3 Survivor::GetDamageOrigin() const {
    return transform()->position() + platform::Vector3(0.0f, 1.5f, 0.0f);
}

DamageGroups Survivor::GetMyDamageGroup() const {
    const DamageTarget* target = MyDamageTarget();
    return target != nullptr ? target->DamageGroup() : DamageGroups::None;
}

float Survivor::SneakAttackModifier() const {
    const float total =
        m_sneakAttackMultiplier != nullptr ? m_sneakAttackMultiplier->TotalValue() : 0.0f;
    // Zero or less, which includes a missing stat, becomes the neutral factor 1. A positive total
    // passes unchanged, so 0.5 stays 0.5.
    return total <= 0.0f ? 1.0f : total;
}

}  // namespace game
