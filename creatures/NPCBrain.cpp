#include "creatures/NPCBrain.h"

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "combat/DamageTarget.h"
#include "combat/FlagNames.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(NPCBrain);

void NPCBrain::Deserialize(platform::JsonReader& reader) {
    ReadFlagNames(reader, "m_doDamageTo", m_doDamageTo);
}

void NPCBrain::Awake() {
    m_serverEntity = GetComponent<ServerEntity>();
    m_actorStatModule = GetComponent<ActorStatModule>();
    m_damageTarget = GetComponent<DamageTarget>();
    m_collider = GetComponent<platform::Collider>();
}

DamageTarget* NPCBrain::OwnDamageTarget() const {
    if (!m_damageTarget)
        m_damageTarget = GetComponent<DamageTarget>();
    return m_damageTarget.Get();
}

bool NPCBrain::IsAlive() const {
    const DamageTarget* target = OwnDamageTarget();
    return target != nullptr && !target->IsDead();
}

int32_t NPCBrain::GetEntityId() const {
    int id = -1;
    if (const ServerEntity* entity = m_serverEntity.Get())
        entity->TryToGetServerId(id);
    return id;
}

DamageDoerTypes NPCBrain::GetDamageDoerType() const {
    const ServerEntity* entity = m_serverEntity.Get();
    return entity != nullptr && entity->IsManagedLocally() ? DamageDoerTypes::LocalDamageDoer
                                                           : DamageDoerTypes::RemoteDamageDoer;
}

float NPCBrain::ModifyWeaponDamage(float weaponDamage) const {
    const ActorStatModule* stats = m_actorStatModule.Get();
    const ActorStat* damage =
        stats != nullptr ? stats->GetActorStat(ActorStatTypes::Damage, false) : nullptr;
    return (damage != nullptr ? damage->TotalValue() : 0.0f) + weaponDamage;
}

platform::Collider* NPCBrain::GetCollider() const {
    return m_collider.Get();
}

platform::Vector3 NPCBrain::GetDamageOrigin() const {
    return transform()->position() + platform::Vector3::up() * 1.5f;
}

DamageGroups NPCBrain::GetMyDamageGroup() const {
    const DamageTarget* target = OwnDamageTarget();
    return target != nullptr ? target->DamageGroup() : DamageGroups::None;
}

}  // namespace game
