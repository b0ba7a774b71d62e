#include "combat/MeleeThrowable.h"

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "combat/DamageTarget.h"
#include "combat/IDamageDoer.h"
#include "combat/MeleeThrowableBullet.h"
#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"

namespace game {

REGISTER_COMPONENT(MeleeThrowable);

MeleeThrowable::MeleeThrowable()
    : m_distanceModifierBetweenThresholds(
          platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)) {}

void MeleeThrowable::Deserialize(platform::JsonReader& reader) {
    ThrowableObject::Deserialize(reader);
    m_throwSound.Deserialize(reader, "m_throwSound");
    m_attackVoice.Deserialize(reader, "m_attackVoice");
    m_soundOnCharge.Deserialize(reader, "m_soundOnCharge");
    reader.Optional("m_chargeAnimatorState", m_chargeAnimatorState);
    reader.Optional("m_minTimeThreshold", m_minTimeThreshold);
    reader.Optional("m_maxTimeThreshold", m_maxTimeThreshold);
    platform::ReadAnimationCurve(reader, "m_distanceModifierBetweenThresholds",
                                 m_distanceModifierBetweenThresholds);
    reader.Optional("m_particlesOnCharged", m_particlesOnCharged);
}

float MeleeThrowable::GetAttackDistance() const {
    const ActorStatModule* stats = GetActorStatModule();
    const ActorStat* distance =
        stats != nullptr ? stats->GetActorStat(ActorStatTypes::DistanceThrow, false) : nullptr;
    return distance != nullptr ? distance->TotalValue() : 0.0f;
}

void MeleeThrowable::SetUpItemStats() {
    ThrowableObject::SetUpItemStats();
    ActorStatModule* stats = GetActorStatModule();
    const auto find = [&](ActorStatTypes type, const char* statName) -> ActorStat* {
        ActorStat* stat = stats != nullptr ? stats->GetActorStat(type, false) : nullptr;
        if (stat == nullptr)
            platform::Debug::LogError("[ERROR] The weapon " + name() + " have to have the stat " +
                                      statName + ".");
        return stat;
    };
    m_maxDistanceThrow = find(ActorStatTypes::DistanceThrow, "DistanceThrow");
    m_damageMultiplierThrow = find(ActorStatTypes::DamageMultiplierThrow, "DamageMultiplierThrow");
    if (CanBeDestroyed())
        m_degradationPerThrow = find(ActorStatTypes::DegradationPerThrow, "DegradationPerThrow");
}

PartialDamage MeleeThrowable::GeneratePartialDamage() {
    PartialDamage damage = ThrowableObject::GeneratePartialDamage();
    damage.ModifyDamage(m_damageMultiplierThrow != nullptr ? m_damageMultiplierThrow->TotalValue()
                                                           : 1.0f);
    return damage;
}

void MeleeThrowable::Launch(const ProjectileData& projectileData) {
    SurvivorPlayer* player = m_ownerPlayer.Get();
    if (player == nullptr) {
        platform::Debug::LogError("[ERROR] You need to configure for launch first.");
        return;
    }
    platform::Rigidbody* body = LastThrowableObjectInstance();
    MeleeThrowableBullet* bullet =
        body != nullptr ? body->gameObject()->GetComponent<MeleeThrowableBullet>() : nullptr;
    if (bullet == nullptr) {
        platform::Debug::LogError("[ERROR] The object thrown by " + name() +
                                  " has no MeleeThrowableBullet.");
        return;
    }
    const PartialDamage damage = GeneratePartialDamage();
    if (IDamageDoer* owner = Owner())
        platform::Physics::IgnoreCollision(bullet->MyCollider(), owner->GetCollider());
    const ActorStatModule* stats = GetActorStatModule();
    const ActorStat* durability =
        stats != nullptr ? stats->GetActorStat(ActorStatTypes::Durability, false) : nullptr;
    const float wear = m_degradationPerThrow != nullptr
                           ? m_degradationPerThrow->TotalValue() /
                                 (durability != nullptr ? durability->TotalValue() : 1.0f)
                           : 0.0f;
    const InventoryItemData item = ItemData() != nullptr ? *ItemData() : InventoryItemData();
    bullet->Initialize(player->PlayerId(), damage, projectileData, item, wear,
                       m_damageTargetToFollow.Get());
    gameObject()->SetActive(false);
    m_ownerPlayer.Reset();
}

DamageTarget* MeleeThrowable::DamageTargetToFollow() const {
    return m_damageTargetToFollow.Get();
}

SurvivorPlayer* MeleeThrowable::OwnerPlayer() const {
    return m_ownerPlayer.Get();
}

void MeleeThrowable::ConfigureForLaunch(Survivor* owner, DamageTarget* damageTargetToFollow) {
    if (owner == nullptr) {
        platform::Debug::LogError("[ERROR] Owner can not be null.");
        return;
    }
    SetOwner(dynamic_cast<IDamageDoer*>(owner));
    m_damageTargetToFollow = damageTargetToFollow;
    m_ownerPlayer = owner->Player();
}

}  // namespace game
