// The creature's side of a takedown: while a survivor executes it from behind,
// the creature's AI is switched off and held off, its scale matches the
// attacker's so the paired animation lines up, and its received or execution
// animation plays when the attacker's execution step asks for it.
#pragma once

#include <memory>
#include <string>

#include "actors/actions/PlaySimpleAnimationActionController.h"
#include "actors/sequences/Sequence.h"
#include "platform/math/Vector3.h"
#include "presentation/AnimationSyncFX.h"

namespace game {

class ActionControllerPlayer;
class BasicDamageTarget;
class NPCBrain;
class ServerEntity;

class SneakAttackReceivedSequenceParam : public SequenceParam {
public:
    explicit SneakAttackReceivedSequenceParam(
        SequenceTypes sequenceType = SequenceTypes::SneakAttackReceived)
        : SequenceParam(sequenceType) {}

    // The local scale the creature takes for the takedown: the attacker's.
    platform::Vector3 ZombieScale = platform::Vector3::one();

    void Recycle(bool recycleAll) override;
};

// The creature's received animation, started by the attacker's execution
// step on the machine that manages the creature. It ends with Success when
// the animation has played; a creature without an action player logs that
// once and holds the step without animation until the sequence ends.
class SneakAttackReceivedAnimStep : public SequenceStep<SneakAttackReceivedSequenceParam> {
public:
    // The owner's ActionControllerPlayer (required, logged when missing) and
    // the animation action made from its template the first time.
    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    // Plays the state once; an action that cannot play is logged and ends
    // the step with Error. The timed effects start over the total time.
    void Start() override;
    // Ends with Success once the action no longer runs; advances the timed
    // effects at the owner's position.
    void Update() override;
    // A still running action is stopped as cancelled.
    void End(SequenceEndModes endMode) override;

    // "m_playSimpleAnimationActionPrefab" (the action's template id),
    // "m_sneakAttackAnimName" (the animator state), "m_totalAnimationTime"
    // (seconds, above 0), all optional.
    void Deserialize(platform::JsonReader& reader);

    const std::string& AnimStateName() const { return m_sneakAttackAnimName; }
    void SetAnimStateName(std::string name) { m_sneakAttackAnimName = std::move(name); }
    float TotalAnimationTime() const { return m_totalAnimationTime; }
    void SetTotalAnimationTime(float seconds) { m_totalAnimationTime = seconds; }
    AnimationSyncFX& AnimationSyncFx() { return m_animationSyncFx; }
    PlaySimpleAnimationActionController* AnimationAction() const {
        return m_playSimpleAnimationActionInstance.Get();
    }

private:
    std::string m_playSimpleAnimationActionPrefab = "PlaySimpleAnimationActionController";
    std::string m_sneakAttackAnimName = "Sneak Attack";
    float m_totalAnimationTime = 2.0f;
    AnimationSyncFX m_animationSyncFx;
    platform::Ref<ActionControllerPlayer> m_actionControllerPlayer;
    platform::Ref<PlaySimpleAnimationActionController> m_playSimpleAnimationActionInstance;
    bool m_thereIsActionInstance = false;
    PlaySimpleAnimationActionParameters m_playSimpleAnimationActionParameters;
};

// State block after the generic bytes: the scale as three floats x, y, z.
class SneakAttackReceivedSequence : public Sequence<SneakAttackReceivedSequenceParam> {
public:
    static constexpr int EXECUTION_ANIM_STEP = 0;

    // Takes the owner's damage target and brain when not yet known, and its
    // networked entity (logged when missing).
    void SetOwner(platform::GameObject* owner) override;
    // Where the creature is managed on this machine, the AI goes off and its
    // toggles are locked with this sequence as the key; the scale becomes the
    // record's everywhere. No step starts: the attacker's execution asks.
    void Play(int sequencePlayId, std::shared_ptr<SneakAttackReceivedSequenceParam> sequenceParam,
              SequencePlayer* sequencePlayer) override;
    // Ends with Cancel once the creature is dead.
    void Update() override;
    // Releases the lock this play took and, where the creature is managed
    // here, gives the AI back and makes it think at once; restores the scale
    // whichever way the takedown ends.
    void End(SequenceEndModes endMode) override;
    void RegisterSteps() override { RegisterStep(m_sneakAttackReceivedAnimStep); }

    // Starts the received animation, cancelling a running step.
    void PlayStepExecutionAnim();
    // The creature is managed on this machine (no networked entity: a game
    // without a match, so yes).
    bool ShouldChangeAiState() const;

    void Serialize(platform::BinaryWriter& writer) const override;
    SequenceState Deserialize(platform::BinaryReader& reader) const override;
    using StepSequence::Deserialize;
    // The generic settings, then "m_sneakAttackReceivedAnimStep" (the step's
    // fields) and the older "m_executionAnimName" (the step's state name).
    void Deserialize(platform::JsonReader& reader) override;

    SneakAttackReceivedAnimStep& ExecutionAnimStep() { return m_sneakAttackReceivedAnimStep; }

private:
    SneakAttackReceivedAnimStep m_sneakAttackReceivedAnimStep;
    platform::Ref<BasicDamageTarget> m_myDamageTarget;
    platform::Ref<NPCBrain> m_npcBrain;
    platform::Ref<ServerEntity> m_serverEntity;
    platform::Vector3 m_oldZombieScale = platform::Vector3::one();
    bool m_aiStateChanged = false;
    bool m_scaleChanged = false;
};

}  // namespace game
