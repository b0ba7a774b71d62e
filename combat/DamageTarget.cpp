#include "combat/DamageTarget.h"

#include "combat/DamageManager.h"
#include "combat/FlagNames.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "realtime/ServerEntity.h"

namespace game {

DamageTarget::DamageTarget() {
    m_damageBuffer.reserve(30);
}

DamageTarget::~DamageTarget() = default;

void DamageTarget::Deserialize(platform::JsonReader& reader) {
    ReadFlagNames(reader, "m_damageGroup", m_damageGroup);
    reader.Optional("m_targetRadius", m_targetRadius);
    reader.OptionalEnum("m_fxMaterial", m_fxMaterial, EnumNames(FXMaterials{}));
}

void DamageTarget::Awake() {
    m_serverEntity = GetComponent<ServerEntity>();
    m_collider = GetComponent<platform::Collider>();
}

void DamageTarget::OnDestroy() {
    Recycle(false);
}

void DamageTarget::AccumulateDamage(const Damage& damage) {
    m_damageBuffer.push_back(damage);
    ++m_damageBufferSize;
    if (damage.DamageDoerType() == DamageDoerTypes::LocalDamageDoer) {
        m_currentDamageHeat =
            platform::Mathf::Clamp01(m_currentDamageHeat + HEAT_DAMAGE_PER_DAMAGE_RECEIVED);
        m_timeToReduceHeatDamage = TIME_TO_REDUCE_HEAT_DAMAGE;
    }
}

bool DamageTarget::CanReceiveDamageFrom(DamageGroups sourceGroup) const {
    if (sourceGroup == DamageGroups::All)
        return true;
    if (sourceGroup == DamageGroups::None) {
        platform::Debug::LogWarning("[WARNING] Can't apply damage if the damageGroup is NONE");
        return false;
    }
    return ToBits(sourceGroup & m_damageGroup) != 0;
}

void DamageTarget::Initialize(float /*maxHealth*/) {
    if (m_initialized) {
        platform::Debug::LogWarning("[WARNING] You can't register the damage target " +
                                    gameObject()->name() + " twice.");
        return;
    }
    if (DamageManager* manager = DamageManager::Instance())
        manager->RegisterDamageTarget(this);
    m_initialized = true;
}

bool DamageTarget::ReadyToReceiveDamage() const {
    const ServerEntity* entity = m_serverEntity.Get();
    return entity != nullptr && entity->IsLinkedWithServer();
}

void DamageTarget::Recycle(bool /*recycleAll*/) {
    if (DamageManager* manager = DamageManager::Instance())
        manager->UnregisterDamageTarget(this);
    m_damageBuffer.clear();
    m_damageBufferSize = 0;
}

int DamageTarget::Id() const {
    int id = -1;
    if (const ServerEntity* entity = m_serverEntity.Get())
        entity->TryToGetServerId(id);
    return id;
}

platform::Collider* DamageTarget::Collider() const {
    return m_collider.Get();
}

void DamageTarget::SetCollider(platform::Collider* collider) {
    m_collider = collider;
}

}  // namespace game
