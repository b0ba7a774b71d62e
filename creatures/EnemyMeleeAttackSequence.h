// A creature's strike: one attack of the melee weapon its brain holds against
// one damage target. Its single step plays the melee attack action and, while
// the swing runs, keeps the creature turned to the target and lets it drift
// toward it by the attack's movement curve.
#pragma once

#include <memory>
#include <string>

#include "actors/actions/MeleeAttackAction.h"
#include "actors/sequences/Sequence.h"

namespace game {

class ActionControllerPlayer;
class DamageTarget;
class EnemyMeleeAttackSequence;
class MeleeAttackSO;
class MeleeWeapon;
class NPCBrain;
class NPCMovementController;

class EnemyMeleeAttackSequenceParams : public SequenceParam {
public:
    explicit EnemyMeleeAttackSequenceParams(SequenceTypes sequenceType = SequenceTypes::MeleeWeapon)
        : SequenceParam(sequenceType) {}

    // Index into the weapon's combo attacks.
    int AttackIndex = -1;
    // Server entity id of the target; -1 when it has none.
    int DamageTargetId = -1;

    bool IsEqualTo(const SequenceParam* sequenceParam) const override;
    void Recycle(bool recycleAll) override;
};

class EnemyMeleeAttackStep : public SequenceStep<EnemyMeleeAttackSequenceParams> {
public:
    EnemyMeleeAttackStep();

    void StepRegistered(StepSequence* sequence, int index, bool showLogs) override;
    // Takes the owner's action player and movement controller and makes the
    // action from its template the first time.
    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    // Plays the action; the movement direction override and the animator
    // movement stay locked until the step ends. An action that refuses to
    // play ends the step with Error.
    void Start() override;
    // Success once the action stops; until then turn to the target and drift.
    void Update() override;
    // Stops the action (cancelled unless Success) and gives every lock back.
    void End(SequenceEndModes endMode) override;

    void SetWeaponAndAttack(MeleeWeapon* meleeWeapon, const MeleeAttackSO* meleeAttack,
                            DamageTarget* damageTarget);

    MeleeAttackAction* ActionInstance() const { return m_meleeAttackActionInstance.Get(); }

    // "m_meleeAttackActionPrefab": the action's template id.
    void Deserialize(platform::JsonReader& reader);

private:
    void ForgetTargets();

    std::string m_meleeAttackActionPrefab;
    MeleeAttackActionParameter m_meleeActionParameter;
    platform::Ref<ActionControllerPlayer> m_actionControllerPlayer;
    platform::Ref<MeleeAttackAction> m_meleeAttackActionInstance;
    platform::Ref<NPCMovementController> m_zombieMovementController;
    platform::Ref<MeleeWeapon> m_meleeWeapon;
    const MeleeAttackSO* m_meleeAttack = nullptr;  // shared definition
    platform::Ref<DamageTarget> m_damageTarget;
    EnemyMeleeAttackSequence* m_enemyAttackSequence = nullptr;  // the owning sequence
    bool m_locked = false;
};

// State block after the generic bytes: u8 attack index, u16 target id (both
// the low bits; -1 travels as 255 and 65535).
class EnemyMeleeAttackSequence : public Sequence<EnemyMeleeAttackSequenceParams> {
public:
    void SetOwner(platform::GameObject* owner) override;
    // Forgets the weapon, attack and target after the common end.
    void End(SequenceEndModes endMode) override;
    void Serialize(platform::BinaryWriter& writer) const override;
    SequenceState Deserialize(platform::BinaryReader& reader) const override;
    using StepSequence::Deserialize;
    // Resolves the target entity, the brain's melee weapon and the attack.
    ErrorRegistry& CanBePlayed(
        const std::shared_ptr<EnemyMeleeAttackSequenceParams>& params) override;
    void Play(int sequencePlayId, std::shared_ptr<EnemyMeleeAttackSequenceParams> sequenceParam,
              SequencePlayer* sequencePlayer) override;
    // The attack step ending ends the sequence the same way.
    void StepEnded(SequenceStepBase* step, SequenceEndModes endMode) override;
    void RegisterSteps() override { RegisterStep(m_attackStep); }

    NPCBrain* NpcBrain() const { return m_npcBrain.Get(); }
    float SpeedWhileAttacking() const { return m_speedWhileAttacking; }
    EnemyMeleeAttackStep& AttackStep() { return m_attackStep; }
    // The damage target of the strike being played; null between strikes.
    DamageTarget* StrikeTarget() const { return m_damageTarget.Get(); }

    // The generic settings, "m_speedWhileAttacking" (2) and "m_attackStep"
    // (the step's fields).
    void Deserialize(platform::JsonReader& reader) override;

private:
    EnemyMeleeAttackStep m_attackStep;
    float m_speedWhileAttacking = 2.0f;
    platform::Ref<NPCBrain> m_npcBrain;
    platform::Ref<MeleeWeapon> m_meleeWeapon;
    const MeleeAttackSO* m_meleeAttack = nullptr;  // shared definition
    platform::Ref<DamageTarget> m_damageTarget;
    bool m_ending = false;
};

}  // namespace game
