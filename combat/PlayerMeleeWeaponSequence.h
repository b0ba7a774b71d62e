// The survivor's behaviour while it holds a melee weapon: it loads and binds
// the weapon object, turns the attack button into chained combo swings, a held
// charge with its charged swing or, for a throwable weapon, its throw, and
// streams its step changes so remote copies replay them. The state switcher
// plays it as the default state for as long as the weapon is held.
//
// Steps, in registration (and state block) order, with n attack steps set on
// the template: 0..n-1 the combo swings, n charging, n+1 the charged swing,
// n+2 the throw.
//
// State block fields after the generic three bytes (see Sequence.h):
//   4  i32  the weapon's ItemIds number
//   and only while the throw step runs:
//   8  i16  the throw target's server id, -1 for none
//  10  f32 x3  the throw origin
//  22  f32 x3  the throw end
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "actors/actions/MeleeAttackAction.h"
#include "actors/actions/MeleeThrowAction.h"
#include "actors/player/InterruptSequence.h"
#include "actors/sequences/Sequence.h"
#include "combat/ItemSequenceParam.h"
#include "core/timing/Timer.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/ParticleSystem.h"
#include "player/EquipableItem.h"

namespace game {

class ActionControllerPlayer;
class ActorStateSwitcher;
class AnimatorHelper;
class AudioCue;
class ChargedAttackSO;
class DamageTarget;
class HumanController;
class HumanControllerMovementSpeed;
class InputController;
class MeleeAttackAnimationSO;
class MeleeAttackSO;
class MeleeThrowable;
class MeleeWeapon;
class PlayerMeleeWeaponSequence;
class ServerEntity;
class Survivor;
class SurvivorInventoryUser;
class SurvivorPlayer;

// One swing: a combo position, or the charged swing. It plays the melee attack
// action and, while it runs, turns the survivor toward the best target in
// front and moves it by the swing's speed curve.
class PlayerMeleeAttackStep : public SequenceStep<ItemSequenceParam> {
public:
    static constexpr float AIM_HELPER_ANGLE = 180.0f;
    static constexpr float AIM_HELPER_CLOSE_ANGLE = 160.0f;
    // Targets farther than this are not turned to.
    static constexpr float AIM_HELPER_MAX_DISTANCE = 2.0f;

    PlayerMeleeAttackStep();

    void StepRegistered(StepSequence* sequence, int index, bool showLogs) override;
    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    void Start() override;
    void End(SequenceEndModes endMode) override;
    void Update() override;

    // Binds a combo attack (null unbinds).
    void SetMeleeAttack(const MeleeAttackSO* meleeAttack, bool isComboAttack);
    // Binds the weapon's charged attack.
    void SetChargedMeleeAttack(const ChargedAttackSO* chargedAttack);
    void SetMeleeWeapon(MeleeWeapon* meleeWeapon);
    void SetChargedAttackTime(float chargedAttackTime) { m_chargedAttackTime = chargedAttackTime; }
    // Seconds skipped at the start of the next swing's animation.
    void SetNextTimeAnimationOffset(float offset) { m_attackTimeOffset = offset; }
    const MeleeAttackSO* GetMeleAttackSO() const { return m_meleeAttackSo; }
    float AttackTimeOffset() const { return m_attackTimeOffset; }
    float ChargedAttackTime() const { return m_chargedAttackTime; }
    MeleeAttackAction* ActionInstance() const { return m_meleeActionInstance.Get(); }

    // Combo timing on the bound combo attack's animation, against the
    // running action's clock; all false without a running action.
    bool CanDoCombo() const;
    bool CanStartNextComboAttack() const;
    bool ComboWindowLeftBehind() const;

    // Fields: "m_meleeAttackActionPrefab" (an object template id),
    // "m_rotationSpeedWhileAttacking", "m_speedModifierByDistanceToTarget"
    // (a curve).
    void Deserialize(platform::JsonReader& reader);

private:
    // The bound combo attack's animation, and the weapon's attack speed.
    bool ComboClock(const MeleeAttackAnimationSO*& animation, float& speed, float& elapsed) const;

    std::string m_meleeAttackActionPrefab;
    float m_rotationSpeedWhileAttacking = 15.0f;
    platform::AnimationCurve m_speedModifierByDistanceToTarget;
    std::shared_ptr<InterruptSequenceParam> m_interruptSequenceParam;
    MeleeAttackActionParameter m_meleeAttackActionParameter;
    const MeleeAttackSO* m_meleeAttackSo = nullptr;  // definitions are shared, not owned
    const ChargedAttackSO* m_chargedMeleeAttackSo = nullptr;
    const MeleeAttackSO* m_activeMeleeAttack = nullptr;
    platform::Ref<MeleeAttackAction> m_meleeActionInstance;
    platform::Ref<MeleeWeapon> m_meleeWeapon;
    platform::Ref<HumanControllerMovementSpeed> m_humanControllerMovementSpeed;
    platform::Ref<HumanController> m_humanController;
    platform::Ref<InputController> m_inputController;
    platform::Ref<ActionControllerPlayer> m_actionControllerPlayer;
    platform::Ref<ActorStateSwitcher> m_actorStateSwitcher;
    platform::Ref<ServerEntity> m_serverEntity;
    PlayerMeleeWeaponSequence* m_playerMeleeSequence = nullptr;  // the owning sequence
    float m_chargedAttackTime = 0.0f;
    float m_attackTimeOffset = 0.0f;
    platform::Quaternion m_targetRotation = platform::Quaternion::identity();
    bool m_hasChangedDirection = false;
    platform::Quaternion m_latestDesiredQuaternion = platform::Quaternion::identity();
    platform::Vector3 m_latestDesiredDirection;
    platform::Vector3 m_newDirectionOfAttack;
};

// Holding the attack button: brakes the survivor, plays the charge and its
// effects, aims a throwable weapon, and on release reports how long it
// charged (the sequence then picks the swing or the throw).
class MeleeChargingAttackStep : public SequenceStep<ItemSequenceParam> {
public:
    static constexpr float AIM_HELPER_ANGLE = 180.0f;
    static constexpr float AIM_HELPER_CLOSE_ANGLE = 160.0f;
    static constexpr float ANIMATION_FADE_TIME = 0.17f;
    static constexpr float IDLE_FADE_TIME = 0.15f;
    static constexpr float TIME_TO_EMIT_CHARGE_SOUND = 0.4f;

    MeleeChargingAttackStep();

    void StepRegistered(StepSequence* sequence, int index, bool showLogs) override;
    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    void Start() override;
    void End(SequenceEndModes endMode) override;
    void Update() override;

    // Also its throwable part, when the object has one.
    void SetMeleeWeapon(MeleeWeapon* meleeWeapon);
    void SetChargedMeleeAttack(const ChargedAttackSO* chargedAttack) {
        m_chargedAttack = chargedAttack;
    }
    // The throwable's values for a throwable weapon, else the charged attack's.
    float GetMinDamageTimeThreshold() const;
    float GetMaxDamageTimeThreshold() const;
    std::string GetChargeAnimatorStateName() const;
    std::string GetParticlesOnCharge() const;
    AudioCue* GetSoundOnCharge() const;

    // The target the throw is aimed at; null for none.
    DamageTarget* DamageTargetSelected() const;
    // Results, read when the step has ended.
    bool DoChargeAttack = false;
    float ChargedAttackTime = 0.0f;
    platform::Vector3 OriginThrow;
    platform::Vector3 EndThrow;

    // Fields: "m_offsetOriginPosition", "m_rotationSpeed", "m_brakeCurve" (a
    // curve), "m_brakingTime".
    void Deserialize(platform::JsonReader& reader);

private:
    // Picks and faces the throw's target along the stick.
    void AimHelper();
    // The throw's end and origin from the charge time.
    void CalculateThrowableBulletDisplacement();
    bool IsLocalPlayer() const;

    platform::Vector3 m_offsetOriginPosition;
    float m_rotationSpeed = 1.0f;
    platform::AnimationCurve m_brakeCurve;
    float m_brakingTime = 1.0f;
    const ChargedAttackSO* m_chargedAttack = nullptr;  // shared, not owned
    platform::Ref<MeleeWeapon> m_meleeWeapon;
    platform::Ref<MeleeThrowable> m_meleeThrowable;
    bool m_isThrowable = false;
    Timer m_chargingTimer;
    Timer m_brakingTimer;
    platform::Ref<InputController> m_playerInputController;
    platform::Ref<HumanController> m_humanController;
    platform::Ref<HumanControllerMovementSpeed> m_humanControllerMovementSpeed;
    platform::Ref<AnimatorHelper> m_animatorHelper;
    platform::Ref<DamageTarget> m_damageTarget;
    platform::Ref<Survivor> m_survivor;
    PlayerMeleeWeaponSequence* m_playerMeleeSequence = nullptr;  // the owning sequence
    platform::Ref<DamageTarget> m_closestTarget;
    bool m_hasDoneParticleEndCharge = false;
    float m_currentTimeToChargeStartSound = 0.0f;
    bool m_hasEmittedChargeStartSound = false;
};

// The throw of a throwable melee weapon: the throw action, then the weapon
// flies from the hand and, for the local player, one unit leaves the slot.
class MeleeThrowStep : public SequenceStep<ItemSequenceParam> {
public:
    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    void Start() override;
    void End(SequenceEndModes endMode) override;
    void Update() override;

    void SetMeleeThrowable(MeleeThrowable* meleeThrowable);
    MeleeThrowable* GetMeleeThrowable() const;
    void SetDamageTargetToFollow(DamageTarget* target);
    DamageTarget* DamageTargetToFollow() const;
    void SetTrajectory(const platform::Vector3& origin, const platform::Vector3& end) {
        OriginBullet = origin;
        EndBullet = end;
    }
    // The throw action's callback: the weapon has left the hand.
    void EndCurrentStep();

    platform::Vector3 OriginBullet;
    platform::Vector3 EndBullet;

    // Fields: "m_meleeThrowActionPrefab" (an object template id).
    void Deserialize(platform::JsonReader& reader);

private:
    std::string m_meleeThrowActionPrefab;
    MeleeThrowActionParameter m_meleeThrowActionParameter;
    platform::Ref<SurvivorPlayer> m_survivorPlayer;
    platform::Ref<Survivor> m_survivor;
    platform::Ref<SurvivorInventoryUser> m_survivorInventoryUser;
    platform::Ref<ActionControllerPlayer> m_actionControllerPlayer;
    platform::Ref<HumanController> m_humanController;
    platform::Ref<MeleeThrowAction> m_meleeThrowActionInstance;
    platform::Ref<MeleeThrowable> m_meleeThrowable;
    platform::Ref<DamageTarget> m_damageTargetToFollow;
    bool m_movementLocked = false;
};

class PlayerMeleeWeaponSequence : public Sequence<ItemSequenceParam> {
public:
    // Seconds the attack button is held before charging starts.
    static constexpr float TIME_TO_START_CHARGING = 0.27f;
    // The attack gate: a target in this cone along the wanted direction lets
    // the first swing out ...
    static constexpr float GATE_ANGLE = 180.0f;
    static constexpr float GATE_CLOSE_ANGLE = 160.0f;
    static constexpr float GATE_DISTANCE = 3.0f;
    // ... and, failing that, any target this close holds it back.
    static constexpr float GATE_NEAR_DISTANCE = 1.55f;

    // While set, the local player's survivor ignores all melee input; remote
    // copies keep following their streams. The travel sequence sets it while
    // it plays; the level and city start-ups clear it.
    static inline bool LockMeleeAttacks = false;

    PlayerMeleeWeaponSequence();
    ~PlayerMeleeWeaponSequence() override;

    void SetOwner(platform::GameObject* owner) override;
    // Cancels a pending weapon load unless the end is a Success, and gives
    // back the aiming lock and the custom speed.
    void End(SequenceEndModes endMode) override;
    void Serialize(platform::BinaryWriter& writer) const override;
    // A throw block also hands its trajectory and target to the throw step.
    SequenceState Deserialize(platform::BinaryReader& reader) const override;
    // Applied at once once the weapon is bound; before that the latest one
    // is kept and applied when it is.
    void SyncStep(int newStep, SequenceEndModes endModeOfCurrentRunningStep, int oldStep,
                  SequenceEndModes oldStepEndMode) override;
    // The running step, then the attack button.
    void Update() override;
    // Locks aiming and requests the weapon object as the primary item.
    void Play(int sequencePlayId, std::shared_ptr<ItemSequenceParam> sequenceParam,
              SequencePlayer* sequencePlayer) override;
    // After a successful charge: the first swing part-way in (too short a
    // charge), the throw, or the charged swing.
    void StepEnded(SequenceStepBase* step, SequenceEndModes endMode) override;
    void RegisterSteps() override;

    // Binds the loaded weapon; without one the sequence ends with Error.
    void WeaponLoadedCallback(MeleeWeapon* meleeWeapon, bool success);
    void SetupThrowMeleeStep(const platform::Vector3& originThrow,
                             const platform::Vector3& finalPosition,
                             DamageTarget* targetToFollow = nullptr);
    float SpeedWhileAttacking() const { return m_movementSpeedWhileAttacking; }

    MeleeWeapon* BoundWeapon() const;
    bool HasChargedAttack() const { return m_hasChargedAttack; }
    bool IsThrowable() const { return m_isThrowable; }
    bool ComboAttackQueued() const { return m_doComboAttack; }
    int RequestId() const { return m_requestId; }
    bool HasPendingSyncStep() const { return m_pendingSyncStep.has_value(); }
    int AttackStepsCount() const { return static_cast<int>(m_attackSteps.size()); }
    PlayerMeleeAttackStep& AttackStep(int index) {
        return *m_attackSteps[static_cast<size_t>(index)];
    }
    MeleeChargingAttackStep& ChargingStep() { return m_chargingStep; }
    PlayerMeleeAttackStep& ChargedAttackStep() { return m_chargedAttackStep; }
    MeleeThrowStep& ThrowStep() { return m_meleeThrowStep; }

    // The attack gate of the first swing.
    bool CanAttackBecauseOfGameplayTweak() const;

    using StepSequence::Deserialize;
    // The template's settings, "m_movementSpeedWhileAttacking" and the step
    // objects "m_attackSteps" (an array, one per combo position),
    // "m_chargingStep", "m_chargedAttackStep" and "m_meleeThrowStep".
    void Deserialize(platform::JsonReader& reader) override;

private:
    void ReadAttackButton();
    bool IsLocalPlayer() const;
    // The index of the first attack step bound to `attack`, -1 for none.
    int AttackStepIndexOf(const MeleeAttackSO* attack) const;

    std::vector<std::unique_ptr<PlayerMeleeAttackStep>> m_attackSteps;
    MeleeChargingAttackStep m_chargingStep;
    PlayerMeleeAttackStep m_chargedAttackStep;
    // A received throw block sets the throw's trajectory and target here.
    mutable MeleeThrowStep m_meleeThrowStep;
    float m_movementSpeedWhileAttacking = 5.0f;
    platform::Ref<MeleeWeapon> m_meleeWeapon;
    platform::Ref<MeleeThrowable> m_meleeThrowable;
    bool m_doComboAttack = false;
    platform::Ref<HumanController> m_humanController;
    platform::Ref<HumanControllerMovementSpeed> m_humanControllerMovementSpeed;
    platform::Ref<InputController> m_inputController;
    platform::Ref<Survivor> m_survivor;
    Timer m_chargedAttackTimer;
    bool m_attackButtonWasPressed = false;
    int m_requestId = -1;
    bool m_hasChargedAttack = false;
    bool m_isThrowable = false;
    // The aiming lock is taken once per play and given back once.
    bool m_aimingLocked = false;
};

}  // namespace game
