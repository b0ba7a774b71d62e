// A melee weapon that can also be thrown (a knife, a hatchet): the component
// sits beside the MeleeWeapon on the same object. It holds how the throw is
// charged (animation, thresholds, the distance curve, effects), how far it
// flies, and whom the thrown weapon homes in on.
#pragma once

#include <string>

#include "combat/ThrowableObject.h"
#include "platform/math/AnimationCurve.h"
#include "presentation/AudioCue.h"

namespace game {

class DamageTarget;
class Survivor;
class SurvivorPlayer;

class MeleeThrowable : public ThrowableObject {
public:
    MeleeThrowable();

    // Played when the object leaves the hand.
    AudioCue m_throwSound;
    // The thrower's voice at the start of the throw.
    AudioCue m_attackVoice;
    // The animator state the charge of the throw plays.
    std::string m_chargeAnimatorState = "To Charge";
    // A release before the minimum charge throws at the shortest distance;
    // the maximum completes the charge.
    float m_minTimeThreshold = 1.0f;
    float m_maxTimeThreshold = 2.0f;
    // Fraction of the throw distance over the charge beyond the minimum.
    platform::AnimationCurve m_distanceModifierBetweenThresholds;
    AudioCue m_soundOnCharge;
    // The effect template id shown once the charge is full; empty for none.
    std::string m_particlesOnCharged;

    // The item's DistanceThrow total; 0 without the stat.
    float GetAttackDistance() const override;

    // Readies the flight: the thrower becomes the owner (and its player
    // record the thrower's record) and the throw homes in on
    // `damageTargetToFollow` (may be null). A null owner is refused with an
    // error and changes nothing.
    void ConfigureForLaunch(Survivor* owner, DamageTarget* damageTargetToFollow);
    DamageTarget* DamageTargetToFollow() const;
    SurvivorPlayer* OwnerPlayer() const;

    // Sends the flying weapon along the arc: its MeleeThrowableBullet (the
    // body must be kinematic: the bullet moves it) gets the damage, the arc,
    // a copy of the stack and the wear per throw; the held weapon hides and
    // the player record is cleared. Without ConfigureForLaunch first nothing
    // flies (an error is logged).
    void Launch(const ProjectileData& projectileData) override;
    // The throwable's description with the raw damage scaled by the
    // DamageMultiplierThrow total (1 without the stat).
    PartialDamage GeneratePartialDamage() override;

    // The throwable's fields, then "m_throwSound", "m_attackVoice",
    // "m_soundOnCharge" (cue keys), "m_chargeAnimatorState",
    // "m_minTimeThreshold", "m_maxTimeThreshold",
    // "m_distanceModifierBetweenThresholds" (a curve) and
    // "m_particlesOnCharged" (an effect template id).
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // The throwable's stats, then DistanceThrow and DamageMultiplierThrow
    // and, for an item that can break, DegradationPerThrow (each reported
    // when missing).
    void SetUpItemStats() override;

private:
    ActorStat* m_degradationPerThrow = nullptr;  // stats are owned by the item's module
    ActorStat* m_damageMultiplierThrow = nullptr;
    ActorStat* m_maxDistanceThrow = nullptr;
    platform::Ref<DamageTarget> m_damageTargetToFollow;
    platform::Ref<SurvivorPlayer> m_ownerPlayer;
};

}  // namespace game
