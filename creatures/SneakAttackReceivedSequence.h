// The creature's side of a takedown: while a survivor executes it from behind,
// the creature's AI is switched off and held off, its scale matches the
// attacker's so the paired animation lines up, and its execution animation
// plays when the attacker's does.
#pragma once

#include <memory>
#include <string>

#include "actors/sequences/Sequence.h"
#include "platform/math/Vector3.h"

namespace game {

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

// The creature's execution animation, started by the attacker's execution
// step. It runs until the sequence ends.
class SneakAttackReceivedAnimStep : public SequenceStep<SneakAttackReceivedSequenceParam> {
public:
    void Start() override;

    // The animator state played; none when empty.
    const std::string& AnimStateName() const { return m_animStateName; }
    void SetAnimStateName(std::string name) { m_animStateName = std::move(name); }

private:
    std::string m_animStateName;
};

// State block after the generic bytes: the scale as three floats x, y, z.
class SneakAttackReceivedSequence : public Sequence<SneakAttackReceivedSequenceParam> {
public:
    static constexpr int EXECUTION_ANIM_STEP = 0;
    static constexpr float CROSS_FADE_TIME = 0.2f;

    void SetOwner(platform::GameObject* owner) override;
    // Where the creature is managed on this device, the AI goes off and its
    // changes are locked; the scale becomes the record's everywhere.
    void Play(int sequencePlayId, std::shared_ptr<SneakAttackReceivedSequenceParam> sequenceParam,
              SequencePlayer* sequencePlayer) override;
    // Ends with Cancel once the creature is dead.
    void Update() override;
    // Gives the AI back (and makes it think at once) where it was taken, and
    // restores the scale, whichever way the takedown ends.
    void End(SequenceEndModes endMode) override;
    void RegisterSteps() override { RegisterStep(m_executionAnimStep); }

    // Starts the execution animation, cancelling a running step.
    void PlayStepExecutionAnim();

    void Serialize(platform::BinaryWriter& writer) const override;
    SequenceState Deserialize(platform::BinaryReader& reader) const override;
    using StepSequence::Deserialize;
    // The generic settings, then "m_executionAnimName" (the creature's
    // execution animator state).
    void Deserialize(platform::JsonReader& reader) override;

    SneakAttackReceivedAnimStep& ExecutionAnimStep() { return m_executionAnimStep; }

private:
    // No networked entity counts as managed here (a match-less game).
    bool IsManagedLocally() const;

    SneakAttackReceivedAnimStep m_executionAnimStep;
    platform::Ref<NPCBrain> m_brain;
    platform::Ref<ServerEntity> m_serverEntity;
    platform::Ref<BasicDamageTarget> m_damageTarget;
    platform::Vector3 m_originalScale = platform::Vector3::one();
    bool m_aiTaken = false;
    bool m_scaleChanged = false;
};

}  // namespace game
