// A hit strong enough to move its target (Light or KnockBack) played as an
// actor behaviour: the actor's movement is locked while its hit reaction runs,
// and the play is mirrored to the other devices of a match.
//
// State block fields after the generic three bytes (see Sequence.h):
//   4  u16  DamageSourceId (its low 16 bits; -1 travels as 65535)
//   6  u8   AttackDirection
//   7  u8   HitForce
//   8  f32  DamageOrigin x, then y (12) and z (16)
#pragma once

#include <memory>
#include <string>

#include "actors/sequences/Sequence.h"
#include "combat/DamageEnums.h"
#include "combat/HitForceTypes.h"
#include "platform/math/Vector3.h"

namespace game {

class AnimatorHelper;
class BaseMovementController;
class FeetController;
class HitFeedbackController;
class RTPlayerMovement;
class RtNpcMovement;
class ServerEntity;

class DamageSequenceParam : public SequenceParam {
public:
    explicit DamageSequenceParam(SequenceTypes sequenceType = SequenceTypes::Damage)
        : SequenceParam(sequenceType) {}

    // Entity id of the damage doer.
    int32_t DamageSourceId = -1;
    HitForceTypes HitForce = HitForceTypes::None;
    AttackDirections AttackDirection = AttackDirections::None;
    // The weapon's damage origin.
    platform::Vector3 DamageOrigin;

    // The base, then the defaults above.
    void Recycle(bool recycleAll) override;
    // Also the same source, direction and force, and origins at most
    // sqrt(0.1) apart.
    bool IsEqualTo(const SequenceParam* other) const override;
    std::string ToString() const override;
};

// The only step: plays the hit reaction and, on the device that manages the
// actor, ends as soon as no reaction is active any more. Elsewhere it runs
// until the state stream ends it.
class DamageWithMovementStep final : public SequenceStep<DamageSequenceParam> {
public:
    // Looks up the hit feedback, animator helper, feet, the movement sync of
    // a survivor or a creature (when present) and the networked entity
    // (required) on the owner.
    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    void Start() override;
    void Update() override;
    void End(SequenceEndModes endMode) override;

private:
    // Whether this device authors the actor.
    bool IsManagedHere() const;

    platform::Ref<HitFeedbackController> m_hitFeedbackController;
    platform::Ref<AnimatorHelper> m_animatorHelper;
    platform::Ref<FeetController> m_feetController;
    platform::Ref<RTPlayerMovement> m_rtPlayerMovement;
    platform::Ref<RtNpcMovement> m_rtNpcPlayerMovement;
    platform::Ref<ServerEntity> m_serverEntity;
    // A missing hit feedback is reported once per step, not every play.
    bool m_missingFeedbackLogged = false;
};

class DamageSequence : public Sequence<DamageSequenceParam> {
public:
    static inline const ErrorEntry INVALID_HIT_FORCE{0,
                                                     "Supported HitForces are Light and Knockback"};

    void SetOwner(platform::GameObject* owner) override;
    void Serialize(platform::BinaryWriter& writer) const override;
    SequenceState Deserialize(platform::BinaryReader& reader) const override;
    // A new step index that is the damage step's own needs no sync: remote
    // copies run their step until the stream ends it.
    SequenceSyncReason HaveToSyncSequence(const SequenceParam* newParams,
                                          int newStepIndex) const override;
    // The reaction a hit of `force` asks of this sequence: a knock-down,
    // which it has no reaction for, plays as its hardest, the knock-back.
    // Damage targets ask with it, so a close shotgun blast or a heavy swing
    // does not end up refused (and logged) by CanBePlayed.
    static HitForceTypes PlayableHitForce(HitForceTypes force) {
        return force == HitForceTypes::KnockDown ? HitForceTypes::KnockBack : force;
    }
    // Only Light and KnockBack.
    ErrorRegistry& CanBePlayed(const std::shared_ptr<DamageSequenceParam>& param) override;
    // Locks all of the owner's movement, then starts the step.
    void Play(int sequencePlayId, std::shared_ptr<DamageSequenceParam> sequenceParam,
              SequencePlayer* sequencePlayer) override;
    // Unlocks the movement and ends the sequence with the step's end mode.
    void StepEnded(SequenceStepBase* step, SequenceEndModes endMode) override;
    // However the play ends (overridden, cancelled), the lock taken in Play
    // is given back exactly once.
    void End(SequenceEndModes endMode) override;
    void RegisterSteps() override;

    bool MovementLocked() const { return m_locksHeld; }
    using StepSequence::Deserialize;

private:
    void ReleaseMovement();

    DamageWithMovementStep m_damageWithMovement;
    platform::Ref<BaseMovementController> m_movementController;
    bool m_locksHeld = false;
};

}  // namespace game
