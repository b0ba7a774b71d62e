#include "combat/BasicDamageTarget.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(BasicDamageTarget);

void BasicDamageTarget::SetAsInvulnerable(bool invulnerable, bool skipFX, bool skipLabel) {
    ServerEntity* entity = GetComponent<ServerEntity>();
    const bool inMatch = entity != nullptr && entity->IsLinkedWithServer();
    if (inMatch && !entity->IsManagedLocally())
        return;
    m_invulnerable = invulnerable;
    m_skipFX = invulnerable && skipFX;
    m_skipLabel = invulnerable && skipLabel;
    if (inMatch)
        entity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
}

void BasicDamageTarget::Initialize(float maxHealth) {
    DamageTarget::Initialize(maxHealth);
    m_maxHealth = maxHealth;
    m_health = maxHealth;
}

platform::Vector3 BasicDamageTarget::GetDamageCenter() const {
    return gameObject()->transform()->position();
}

void BasicDamageTarget::OverrideHealth(float newHealth, bool clampToMaxHealth) {
    m_health = clampToMaxHealth ? std::min(newHealth, m_maxHealth) : newHealth;
}

float BasicDamageTarget::GetDamageQuantityReducedByArmor(float rawDamage,
                                                         DamageTypes /*damageType*/,
                                                         float /*normalizedArmorPiercing*/) const {
    return rawDamage;
}

}  // namespace game
