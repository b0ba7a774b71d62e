/*
 * Turns a throw into an armed explosion. Deserialize fills the content settings, SetUpItemStats
 * caches two stat pointers, and Throw uses both to configure the ExplosionController on the body
 * the base class has just launched. The radius and fuse are read from the stats at throw time and
 * handed over as plain numbers.
 */
#include "combat/Grenade.h"

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "combat/ExplosionController.h"
#include "combat/IDamageDoer.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(Grenade);

void Grenade::Deserialize(platform::JsonReader& reader) {
    ThrowableObject::Deserialize(reader);
    reader.Optional("m_explodeOnHit", m_explodeOnHit);
    reader.Optional("m_startTimerWhenHit", m_startTimerWhenHit);
    reader.Records("m_hitForcesByAreaDistance", m_hitForcesByAreaDistance, false);
}

void Grenade::SetUpItemStats() {
    ThrowableObject::SetUpItemStats();
    ActorStatModule* stats = GetActorStatModule();
    // Without a stat module both pointers become null, and Throw then uses 0 for the fuse and the
    // radius.
    m_timerStat = stats != nullptr ? stats->GetActorStat(ActorStatTypes::Timer, true) : nullptr;
    m_damageAreaStat =
        stats != nullptr ? stats->GetActorStat(ActorStatTypes::DamageArea, true) : nullptr;
}

void Grenade::Throw(const platform::Vector3& origin, const platform::Vector3& target,
                    float forceHeightNormalized) {
    // The base throw comes first because the lookup below asks for the last thrown instance.
    ThrowableObject::Throw(origin, target, forceHeightNormalized);
    platform::Rigidbody* body = LastThrowableObjectInstance();
    if (body == nullptr)
        return;
    ExplosionController* explosion = body->gameObject()->GetComponent<ExplosionController>();
    if (explosion == nullptr) {
        platform::Debug::LogError("[ERROR] The object thrown by " + name() +
                                  " has no ExplosionController.");
        return;
    }
    IDamageDoer* owner = Owner();
    // This only stops physical contact between the two colliders; the blast can still hurt the
    // thrower.
    if (owner != nullptr)
        platform::Physics::IgnoreCollision(explosion->MyCollider(), owner->GetCollider());

    PartialDamage blast = GeneratePartialDamage();
    blast.DamageGroup = DamageGroups::All;
    const float radius = m_damageAreaStat != nullptr ? m_damageAreaStat->TotalValue() : 0.0f;
    explosion->Initialize(blast, radius, m_explodeOnHit, m_hitForcesByAreaDistance);
    const float fuse = m_timerStat != nullptr ? m_timerStat->TotalValue() : 0.0f;
    explosion->ActiveCustomTimer(fuse, m_startTimerWhenHit);
    // The blast's group is already All, so the thrower's side is passed separately, with Scenario
    // when there is no owner.
    explosion->SetThrownBy(owner != nullptr ? owner->GetMyDamageGroup() : DamageGroups::Scenario);
}

}  // namespace game
