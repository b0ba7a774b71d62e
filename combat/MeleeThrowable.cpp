#include "combat/MeleeThrowable.h"

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "combat/DamageTarget.h"
#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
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
