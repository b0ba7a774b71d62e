// What an actor does while a condition takes it over: the condition sequence
// plays one step per condition type (panic on fire or in fear, coughing,
// retching, relieving oneself, standing stunned) for the condition's time
// left, then hands the actor back. Remote copies replay it from the state
// stream.
//
// State block after the generic bytes:
//   4  u8   the condition type
//   5  u16  the active time in whole seconds (little-endian)
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "actors/sequences/Sequence.h"
#include "actors/stats/ActorAnchor.h"
#include "combat/DamageGroups.h"
#include "core/math/ArrayRandomIndex.h"
#include "core/timing/Timer.h"
#include "core/util/DefinitionAssetContainer.h"
#include "needs/IConditionSequence.h"
#include "needs/NeedsTypes.h"
#include "platform/math/Vector3.h"
#include "presentation/AnimationSyncFX.h"
#include "presentation/AudioCue.h"

namespace platform {
class Animator;
class ParticleSystem;
}  // namespace platform

namespace game {

class ActorAnchorModule;
class BaseMovementController;
class ConditionData;
class EquipmentHelper;
class FloatingUI;
class GenericFloatingTaskUI;
class HumanController;
class Immunities;
class InputController;
class ServerEntity;
class Survivor;
class VitalStatesController;

class ConditionSequenceParam : public SequenceParam {
public:
    explicit ConditionSequenceParam(SequenceTypes sequenceType = SequenceTypes::Condition,
                                    ConditionTypes conditionType = ConditionTypes::None)
        : SequenceParam(sequenceType), m_conditionType(conditionType) {}

    ConditionTypes ConditionType() const { return m_conditionType; }
    void SetConditionType(ConditionTypes type) { m_conditionType = type; }

    // Same sequence type and condition type: a peer's block for the playing
    // condition moves the step, another condition plays anew.
    bool IsEqualTo(const SequenceParam* sequenceParam) const override;
    // "SequenceType: {0} ConditionType: {1} ActiveTime: {2}"
    std::string ToString() const override;
    void Recycle(bool recycleAll) override;
    // Content: "m_sequenceType", "m_conditionType", "ActiveTime",
    // "IsIndefinite", all optional.
    void Deserialize(platform::JsonReader& reader);

    ConditionTypes m_conditionType = ConditionTypes::None;
    float ActiveTime = 0.0f;  // seconds
    bool IsIndefinite = false;
};

// A configured condition sequence record.
class ConditionSequenceParamSO : public DefinitionAssetContainer<ConditionSequenceParam> {};

// The common part of every condition step: the owner's parts, the step's
// clock, the movement lock, the condition animation and the countdown marker.
class ConditionStep : public SequenceStep<ConditionSequenceParam> {
public:
    // Cross-fade time into a condition animation, in fixed seconds.
    static constexpr float TRANSITION = 0.2f;
    // The marker floats this high above the owner.
    static constexpr float FLOATING_UI_HEIGHT = 1.5f;
    static int HAS_CONDITION();          // "HasCondition" (bool)
    static int CONDITION_INDEX();        // "ConditionIndex" (int)
    static int FINISHED_VITAL_ACTION();  // "FinishedVitalAction" (trigger)

    // The owner's movement, needs, anchors, held items, immunities, animator
    // (through its animator helper), network identity and survivor.
    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    // Immunity, indefiniteness and the timer from the record and ActiveTime.
    void Start() override;
    // Advances the timer in scaled time; ends with Success when it runs out
    // unless indefinite. Within the blend-out time of the end the exit
    // trigger is set every frame.
    void Update() override;
    // Timers reset, particles stop, the animation and lock are released; the
    // countdown marker is cancelled only on Cancel (else it runs out).
    void End(SequenceEndModes endMode) override;

    ConditionTypes Type() const { return m_conditionType; }
    void SetType(ConditionTypes type) { m_conditionType = type; }
    float BlendOutTime() const { return m_blendOutTime; }
    void SetBlendOutTime(float seconds) { m_blendOutTime = seconds; }
    bool IsImmune() const { return m_isImmune; }
    bool IsLocked() const { return m_isLocked; }
    bool IsIndefinite() const { return m_isIndefinite; }
    const Timer& StepTimer() const { return m_timer; }
    GenericFloatingTaskUI* FloatingInstance() const;

    // The owner's position; zero without an owner.
    platform::Vector3 Position() const;
    // Time left is below the blend-out time.
    bool IsFinishing() const;
    // A survivor: it is the local player; otherwise its networked entity
    // exists and this device manages it.
    bool IsManagedLocally() const;

    // The condition was added again while playing: the timer restarts at the
    // entry's time left.
    void SetConditionData(const ConditionData& data);
    void RestartTimer(float timeLeft);
    // The owner's permanent immunities list the type.
    bool ImmuneTo(ConditionTypes type) const;

    // "m_blendOutTime" (seconds, not negative), optional.
    virtual void Deserialize(platform::JsonReader& reader);

    // Seconds to run, set by the sequence before the step starts.
    float ActiveTime = 0.0f;

protected:
    void PlayAnimation(int index, std::string_view state, bool lockMovement);
    void PlayAnimation(std::string_view state) { PlayAnimation(0, state, true); }
    // Held once: aiming and the direction override are locked with a zero
    // direction, so the actor stands still and ignores its input.
    void LockMovement();
    void UnlockMovement();
    void StopAnimation();
    // The first play makes the instance under the anchor; later plays replay
    // it. Nothing without a template, the anchor module or the anchor.
    void PlayParticles(const std::string& templateId, ActorAnchorTypes anchor);
    void PlayParticles();
    void StopParticles();
    // A copy of the template at the anchor's world position, not parented;
    // null without a template, the anchor module or the anchor.
    platform::GameObject* Instantiate(const std::string& templateId, ActorAnchorTypes anchor);
    // Sets the exit trigger and resets that need of the owner.
    void ResetVitalState(VitalStateTypes type);
    // Only where the actor is managed locally: a countdown marker over the
    // owner for the step's time left.
    void ShowFloatingUI();
    void HideFloatingUI();
    // The owner's side for sounds and effects; None without a damage target.
    DamageGroups OwnerDamageGroup() const;
    // The sound's source moves to the owner while it plays.
    void FollowOwner(const AudioCue& sound) const;
    // Hides or shows the held item; nothing without one.
    void TogglePrimaryItem(bool hide);

    ConditionTypes m_conditionType = ConditionTypes::None;
    float m_blendOutTime = 0.0f;
    platform::Ref<ServerEntity> m_serverEntity;
    bool m_isLocked = false;
    bool m_isImmune = false;
    bool m_isIndefinite = false;
    Timer m_timer;
    Timer m_damageTimer;
    platform::Ref<BaseMovementController> m_movement;
    platform::Ref<platform::Animator> m_animator;
    platform::Ref<VitalStatesController> m_vital;
    platform::Ref<EquipmentHelper> m_equipment;
    platform::Ref<ActorAnchorModule> m_anchor;
    platform::Ref<platform::ParticleSystem> m_particles;
    platform::Ref<Immunities> m_immunities;
    platform::Ref<Survivor> m_survivor;
    platform::Ref<GenericFloatingTaskUI> m_floatingInstance;

private:
    platform::Animator* FindAnimator();
};

// Pee and Poo: holds the actor for the condition's time.
class VitalConditionStep : public ConditionStep {};

// The posture of an urgent need; the survivor keeps moving.
class Pee2ConditionStep : public ConditionStep {
public:
    void Start() override;
};
class Poo2ConditionStep : public ConditionStep {
public:
    void Start() override;
};

// Coughs in place.
class ColdConditionStep : public ConditionStep {
public:
    void Start() override;
};

// Stands still, ignoring input.
class StunConditionStep : public ConditionStep {
public:
    void Start() override;
    void End(SequenceEndModes endMode) override;
};

// Screams and runs in a new random ground direction every half second,
// never repeating one within a cycle of eight; an actor immune to fear keeps
// its own control.
class FearConditionStep : public ConditionStep {
public:
    static const std::array<platform::Vector3, 8> DIRECTIONS;

    FearConditionStep();

    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    void Start() override;
    void Update() override;
    void End(SequenceEndModes endMode) override;
    // The base's, "m_timeToSetDirection", "m_speed" and "m_screamSound".
    void Deserialize(platform::JsonReader& reader) override;

    bool IsAfraid() const { return m_isAfraid; }
    const platform::Vector3& TargetDirection() const { return m_targetDirection; }
    const platform::Vector3& Direction() const { return m_direction; }
    float Speed() const { return m_speed; }
    float TimeToSetDirection() const { return m_timeToSetDirection; }
    AudioCue& ScreamSound() { return m_screamSound; }

protected:
    // The animation, a new cycle, the first direction and the scream.
    void StartPanic();
    void SetFlightDirection();
    void StopFlight();

    float m_timeToSetDirection = 0.5f;
    AudioCue m_screamSound;
    float m_speed = 2.0f;
    Timer m_timerToSetDirection;
    ArrayRandomIndex m_arrayRandomIndex;
    bool m_isAfraid = false;
    platform::Vector3 m_targetDirection;
    platform::Vector3 m_direction;
};

// As fear, with the fire's own sound; no panic when immune to fear or fire.
class FireConditionStep : public FearConditionStep {
public:
    void Start() override;
    void Update() override;
    void End(SequenceEndModes endMode) override;
    // Fear's fields and "m_fireSound".
    void Deserialize(platform::JsonReader& reader) override;

    AudioCue& FireSound() { return m_fireSound; }

private:
    AudioCue m_fireSound;
};

// Relieves the bladder where it stands (it may still turn); the Pee need is
// reset whichever way the step ends.
class PeeCriticalLimitConditionStep : public ConditionStep {
public:
    static constexpr float UI_DELAY = 0.35f;

    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    void Start() override;
    void Update() override;
    void End(SequenceEndModes endMode) override;
    // The base's, "m_peeParticles" and "m_censoredTemplate" (template ids),
    // "m_peeLoopSound".
    void Deserialize(platform::JsonReader& reader) override;

    AnimationSyncFX& SyncFx() { return m_syncFx; }
    FloatingUI* CensoredInstance() const;

private:
    std::string m_peeParticles;
    std::string m_censoredTemplate;
    AnimationSyncFX m_syncFx;
    AudioCue m_peeLoopSound;
    bool m_overrideRotation = false;
    float m_uiTimer = 0.0f;
    platform::Ref<FloatingUI> m_censoredInstance;
    platform::Ref<EquipmentHelper> m_equipmentHelper;
    platform::Ref<InputController> m_inputController;
    platform::Ref<HumanController> m_humanController;
};

// Relieves the bowels: two or three droppings spread over the time; the Poo
// need is reset whichever way the step ends.
class PooCriticalLimitStep : public ConditionStep {
public:
    static constexpr float UI_DELAY = 0.35f;

    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    void Start() override;
    void Update() override;
    void End(SequenceEndModes endMode) override;
    // The base's, "m_droppingTemplate" and "m_censoredTemplate" (template
    // ids).
    void Deserialize(platform::JsonReader& reader) override;

    int ActionCount() const { return m_actionCount; }
    float NextPooTime() const { return m_nextPooTime; }
    AnimationSyncFX& SyncFx() { return m_animationSyncFx; }

private:
    std::string m_droppingTemplate;
    AnimationSyncFX m_animationSyncFx;
    std::string m_censoredTemplate;
    platform::Ref<EquipmentHelper> m_equipmentHelper;
    platform::Ref<FloatingUI> m_censoredInstance;
    int m_actionCount = 0;
    float m_uiTimer = 0.0f;
    float m_nextPooTime = 0.0f;
    float m_currentSequenceTime = 0.0f;
};

// Retches once every 2 to 3 s, at most once per 3 s of the condition; the
// Vomit need is reset when the step ends.
class VomitConditionStep : public ConditionStep {
public:
    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    void Start() override;
    void Update() override;
    void End(SequenceEndModes endMode) override;
    // The base's, "m_vomitParticles" (template id), "m_soundLoop",
    // "m_pukeSound".
    void Deserialize(platform::JsonReader& reader) override;

    // Retches still to come.
    int ActionCount() const { return m_actionCount; }
    // Game time of the next retch.
    float NextAction() const { return m_nextAction; }
    AudioCue& PukeSound() { return m_pukeSound; }

private:
    std::string m_vomitParticles;
    AudioCue m_soundLoop;
    AudioCue m_pukeSound;
    platform::Ref<EquipmentHelper> m_equipmentHelper;
    float m_nextAction = 0.0f;
    int m_actionCount = 0;
    DamageGroups m_damageGroups = DamageGroups::None;
};

class ConditionSequence final : public Sequence<ConditionSequenceParam>, public IConditionSequence {
public:
    ConditionSequence();

    // The conditions controller's side (IConditionSequence).
    ConditionTypes CurrentConditionType() const override { return GetRunningCondition(); }
    void CancelCurrentStep() override;
    void RestartStepTimer(float timeLeft) override;
    // The one record reused for every play of this sequence.
    bool RequestCondition(ActorStateSwitcher& switcher, ConditionTypes type, float activeTime,
                          bool isIndefinite) override;

    void Serialize(platform::BinaryWriter& writer) const override;
    // The record of the received type, timed for the whole seconds received;
    // the step index is the one of the step that plays the type (0 when
    // none does).
    SequenceState Deserialize(platform::BinaryReader& reader) const override;
    using StepSequence::Deserialize;
    // The framework's play, then the step of the record's type runs for the
    // record's active time, cancelling a running step; a type without a step
    // ends the sequence at once with Error.
    void Play(int sequencePlayId, std::shared_ptr<ConditionSequenceParam> sequenceParam,
              SequencePlayer* sequencePlayer) override;
    // Once no step runs any more, the sequence ends with Success.
    void StepEnded(SequenceStepBase* step, SequenceEndModes endMode) override;
    void RegisterSteps() override;
    // The running step ends with the same mode; the sequence does not end
    // twice on its way out.
    void End(SequenceEndModes endMode) override;
    // A step replacing a running one does not end the sequence meanwhile.
    void StartStep(int stepIndex, bool cancelRunningStep,
                   SequenceEndModes endModeOfRunningStep) override;
    using StepSequence::StartStep;

    // The step of the type; null for the types without one.
    ConditionStep* GetStep(ConditionTypes type);
    // The type of the running condition step while the sequence plays; None
    // otherwise.
    ConditionTypes GetRunningCondition() const;

    // The generic settings, then one object per step field
    // ("m_fireConditionStep", ...), each optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    ConditionStep* StepForType(ConditionTypes type) const;

    ColdConditionStep m_coldConditionStep;
    VitalConditionStep m_pooConditionStep;
    Poo2ConditionStep m_poo2ConditionStep;
    PooCriticalLimitStep m_pooCriticalLimitStep;
    StunConditionStep m_stunConditionStep;
    FireConditionStep m_fireConditionStep;
    VitalConditionStep m_peeConditionStep;
    Pee2ConditionStep m_pee2ConditionStep;
    PeeCriticalLimitConditionStep m_peeCriticalLimitConditionStep;
    VomitConditionStep m_vomitConditionStep;
    FearConditionStep m_fearConditionStep;
    std::shared_ptr<ConditionSequenceParam> m_param;
    bool m_replacingStep = false;
    bool m_ending = false;
};

}  // namespace game
