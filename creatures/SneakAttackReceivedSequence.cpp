/*
 * Holds a creature for a takedown and undoes the changes afterwards. Play saves the creature's
 * scale, applies the one from the parameters and, where the creature is managed locally, switches
 * its AI off under a lock; PlayStepExecutionAnim later starts the one step that plays the
 * animation. Update cancels the takedown when the creature is dead, and End uses the two flags set
 * in Play to reverse just what that play changed. The binary Serialize and Deserialize must keep
 * the same field order.
 */
#include "creatures/SneakAttackReceivedSequence.h"

#include "actors/actions/ActionControllerPlayer.h"
#include "actors/sequences/StepAction.h"
#include "combat/BasicDamageTarget.h"
#include "creatures/NPCBrain.h"
#include "platform/codec/JsonReader.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/time/Time.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(SneakAttackReceivedSequence);

void SneakAttackReceivedSequenceParam::Recycle(bool recycleAll) {
    SequenceParam::Recycle(recycleAll);
    // Reset whatever recycleAll is, so a reused record cannot carry the last attacker's scale into
    // the next takedown.
    ZombieScale = platform::Vector3::one();
}

// --- SneakAttackReceivedAnimStep ---------------------------------------------

void SneakAttackReceivedAnimStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    if (owner == nullptr)
        return;
    m_actionControllerPlayer = owner->GetComponent<ActionControllerPlayer>();
    if (!m_actionControllerPlayer) {
        platform::Debug::LogError("[ERROR] " + owner->name() +
                                  " needs an ActionControllerPlayer for its received animation");
    } else if (!m_playSimpleAnimationActionInstance) {
        // On the creature's own actions object, as its other actions: a
        // pooled creature carries its actions with it.
        if (const auto actionTemplate =
                platform::ObjectTemplate::Load(m_playSimpleAnimationActionPrefab)) {
            m_playSimpleAnimationActionInstance =
                m_actionControllerPlayer
                    ->CreateActionWithoutNewObject<PlaySimpleAnimationActionController>(
                        *actionTemplate);
        } else {
            platform::Debug::LogError("[ERROR] " + owner->name() +
                                      " can't find the action template " +
                                      m_playSimpleAnimationActionPrefab);
        }
    }
    // Remembers that an action existed, which the reference alone cannot tell later: Update ends
    // the step when a known action is gone, but keeps it running when there never was one.
    m_thereIsActionInstance = static_cast<bool>(m_playSimpleAnimationActionInstance);
}

void SneakAttackReceivedAnimStep::Start() {
    SequenceStep::Start();
    platform::GameObject* owner = Owner();
    if (m_thereIsActionInstance && m_actionControllerPlayer) {
        // One parameter object serves each play, so it is recycled before its fields are filled
        // in.
        m_playSimpleAnimationActionParameters.Recycle(false);
        m_playSimpleAnimationActionParameters.Executer = owner;
        m_playSimpleAnimationActionParameters.SetAnimatorState(m_sneakAttackAnimName);
        m_playSimpleAnimationActionParameters.IsLoop = false;
        // On failure the step has already been ended, so the timed effects must not start.
        if (!PlayStepAction(*this, m_actionControllerPlayer.Get(),
                            m_playSimpleAnimationActionInstance.Get(),
                            m_playSimpleAnimationActionParameters))
            return;
    }
    const auto* target = owner != nullptr ? owner->GetComponent<BasicDamageTarget>() : nullptr;
    m_animationSyncFx.Initialize(m_totalAnimationTime,
                                 target != nullptr ? target->DamageGroup() : DamageGroups::None,
                                 false);
}

void SneakAttackReceivedAnimStep::Update() {
    SequenceStep::Update();
    if (m_thereIsActionInstance && (!m_playSimpleAnimationActionInstance ||
                                    !m_playSimpleAnimationActionInstance->IsRunning())) {
        End(SequenceEndModes::Success);
        return;
    }
    const platform::GameObject* owner = Owner();
    const platform::Vector3 position =
        owner != nullptr ? owner->transform()->position() : platform::Vector3();
    m_animationSyncFx.Update(position, position, platform::Time::deltaTime());
}

// After a natural finish the action no longer runs and only the base End is left to do; a
// cancelled or overridden step still finds it running and stops it first.
void SneakAttackReceivedAnimStep::End(SequenceEndModes endMode) {
    if (m_playSimpleAnimationActionInstance && m_playSimpleAnimationActionInstance->IsRunning())
        m_playSimpleAnimationActionInstance->Stop(true);
    SequenceStep::End(endMode);
}

void SneakAttackReceivedAnimStep::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_playSimpleAnimationActionPrefab", m_playSimpleAnimationActionPrefab);
    reader.Optional("m_sneakAttackAnimName", m_sneakAttackAnimName);
    // The negated comparison refuses NaN as well as 0 and negative values. An absent field is no
    // error and keeps the current time.
    if (reader.Optional("m_totalAnimationTime", m_totalAnimationTime) &&
        !(m_totalAnimationTime > 0.0f))
        reader.Error("m_totalAnimationTime", "must be above 0");
}

// --- SneakAttackReceivedSequence ---------------------------------------------

void SneakAttackReceivedSequence::SetOwner(platform::GameObject* owner) {
    StepSequence::SetOwner(owner);
    if (owner == nullptr)
        return;
    if (!m_myDamageTarget)
        m_myDamageTarget = owner->GetComponent<BasicDamageTarget>();
    if (!m_npcBrain)
        m_npcBrain = owner->GetComponent<NPCBrain>();
    m_serverEntity = owner->GetComponent<ServerEntity>();
    if (!m_serverEntity)
        platform::Debug::LogWarning("[WARNING] " + owner->name() +
                                    " has no ServerEntity: its takedowns count as managed here");
}

bool SneakAttackReceivedSequence::ShouldChangeAiState() const {
    return !m_serverEntity || m_serverEntity->IsManagedLocally();
}

void SneakAttackReceivedSequence::Play(
    int sequencePlayId, std::shared_ptr<SneakAttackReceivedSequenceParam> sequenceParam,
    SequencePlayer* sequencePlayer) {
    // Copied out first because the move below leaves sequenceParam empty.
    const platform::Vector3 scale =
        sequenceParam ? sequenceParam->ZombieScale : platform::Vector3::one();
    Sequence::Play(sequencePlayId, std::move(sequenceParam), sequencePlayer);
    m_aiStateChanged = false;
    if (ShouldChangeAiState() && m_npcBrain) {
        m_aiStateChanged = true;
        // The order matters: toggles are refused while the lock is held, so the AI has to go off
        // before it is taken.
        m_npcBrain->ToggleAllAi(false);
        m_npcBrain->LockToggleAllAiChanges(true, this);
    }
    m_scaleChanged = false;
    if (platform::GameObject* owner = Owner()) {
        // Read before it is overwritten, since End restores it: a creature at 0.9 that takes 1.2
        // for the takedown returns to 0.9.
        m_oldZombieScale = owner->transform()->localScale();
        owner->transform()->SetLocalScale(scale);
        m_scaleChanged = true;
    }
}

void SneakAttackReceivedSequence::PlayStepExecutionAnim() {
    StartStep(EXECUTION_ANIM_STEP, true, SequenceEndModes::Overriden);
}

void SneakAttackReceivedSequence::Update() {
    StepSequence::Update();
    // The base update may already have ended the sequence, and then there is nothing left to
    // cancel.
    if (RunningMode() == SequenceRunningModes::None)
        return;
    if (m_myDamageTarget && m_myDamageTarget->IsDead())
        End(SequenceEndModes::Cancel);
}

void SneakAttackReceivedSequence::End(SequenceEndModes endMode) {
    // A repeated End stops here, so the AI and the scale are given back once per play.
    if (RunningMode() == SequenceRunningModes::None)
        return;
    // The lock is released whenever this play took it, even if the creature has since passed to
    // another machine. Only a creature still managed here is also switched on and made to think.
    if (m_aiStateChanged && m_npcBrain) {
        m_npcBrain->LockToggleAllAiChanges(false, this);
        if (ShouldChangeAiState()) {
            m_npcBrain->ToggleAllAi(true);
            m_npcBrain->ForceThink();
        }
    }
    if (m_scaleChanged) {
        if (platform::GameObject* owner = Owner())
            owner->transform()->SetLocalScale(m_oldZombieScale);
        m_scaleChanged = false;
    }
    m_aiStateChanged = false;
    StepSequence::End(endMode);
}

void SneakAttackReceivedSequence::Serialize(platform::BinaryWriter& writer) const {
    StepSequence::Serialize(writer);
    const auto params = Params();
    // Without parameters a scale of one is written, so the block keeps its three floats and the
    // reader stays aligned.
    const platform::Vector3 scale = params ? params->ZombieScale : platform::Vector3::one();
    writer.Write(scale.x);
    writer.Write(scale.y);
    writer.Write(scale.z);
}

SequenceState SneakAttackReceivedSequence::Deserialize(platform::BinaryReader& reader) const {
    SequenceState state = StepSequence::Deserialize(reader);
    auto params = std::make_shared<SneakAttackReceivedSequenceParam>();
    params->ZombieScale.x = reader.ReadSingle();
    params->ZombieScale.y = reader.ReadSingle();
    params->ZombieScale.z = reader.ReadSingle();
    // The record travels in the returned state; this const method changes nothing on the sequence
    // itself.
    state.Params = std::move(params);
    return state;
}

void SneakAttackReceivedSequence::Deserialize(platform::JsonReader& reader) {
    StepSequence::Deserialize(reader);
    reader.Object(
        "m_sneakAttackReceivedAnimStep",
        [this](platform::JsonReader& step) { m_sneakAttackReceivedAnimStep.Deserialize(step); },
        false);
    std::string animName;
    // Read after the step object, so a non-empty m_executionAnimName wins over the step's own
    // m_sneakAttackAnimName.
    if (reader.Optional("m_executionAnimName", animName) && !animName.empty())
        m_sneakAttackReceivedAnimStep.SetAnimStateName(std::move(animName));
}

}  // namespace game
