#include "creatures/SneakAttackReceivedSequence.h"

#include "actors/actions/AnimatorHelper.h"
#include "combat/BasicDamageTarget.h"
#include "creatures/NPCBrain.h"
#include "platform/animation/Animator.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(SneakAttackReceivedSequence);

void SneakAttackReceivedSequenceParam::Recycle(bool recycleAll) {
    SequenceParam::Recycle(recycleAll);
    ZombieScale = platform::Vector3::one();
}

void SneakAttackReceivedAnimStep::Start() {
    SequenceStep::Start();
    platform::GameObject* owner = Owner();
    if (m_animStateName.empty() || owner == nullptr)
        return;
    if (auto* helper = owner->GetComponent<AnimatorHelper>()) {
        if (platform::Animator* animator = helper->GetAnimator())
            animator->CrossFadeInFixedTime(m_animStateName,
                                           SneakAttackReceivedSequence::CROSS_FADE_TIME, 0);
    }
}

void SneakAttackReceivedSequence::SetOwner(platform::GameObject* owner) {
    StepSequence::SetOwner(owner);
    if (owner == nullptr)
        return;
    m_brain = owner->GetComponent<NPCBrain>();
    m_serverEntity = owner->GetComponent<ServerEntity>();
    m_damageTarget = owner->GetComponent<BasicDamageTarget>();
}

bool SneakAttackReceivedSequence::IsManagedLocally() const {
    return !m_serverEntity || m_serverEntity->IsManagedLocally();
}

void SneakAttackReceivedSequence::Play(
    int sequencePlayId, std::shared_ptr<SneakAttackReceivedSequenceParam> sequenceParam,
    SequencePlayer* sequencePlayer) {
    const platform::Vector3 scale =
        sequenceParam ? sequenceParam->ZombieScale : platform::Vector3::one();
    Sequence::Play(sequencePlayId, std::move(sequenceParam), sequencePlayer);
    m_aiTaken = false;
    if (IsManagedLocally() && m_brain) {
        m_brain->ToggleAI(false);
        m_brain->LockAIChanges(true);
        m_aiTaken = true;
    }
    m_scaleChanged = false;
    if (platform::GameObject* owner = Owner()) {
        m_originalScale = owner->transform()->localScale();
        owner->transform()->SetLocalScale(scale);
        m_scaleChanged = true;
    }
}

void SneakAttackReceivedSequence::PlayStepExecutionAnim() {
    StartStep(EXECUTION_ANIM_STEP, true, SequenceEndModes::Overriden);
}

void SneakAttackReceivedSequence::Update() {
    StepSequence::Update();
    if (RunningMode() == SequenceRunningModes::None)
        return;
    if (m_damageTarget && m_damageTarget->IsDead())
        End(SequenceEndModes::Cancel);
}

void SneakAttackReceivedSequence::End(SequenceEndModes endMode) {
    if (RunningMode() == SequenceRunningModes::None)
        return;
    if (m_aiTaken && m_brain) {
        m_brain->LockAIChanges(false);
        m_brain->ToggleAI(true);
        m_brain->ThinkNow();
    }
    m_aiTaken = false;
    if (m_scaleChanged) {
        if (platform::GameObject* owner = Owner())
            owner->transform()->SetLocalScale(m_originalScale);
        m_scaleChanged = false;
    }
    StepSequence::End(endMode);
}

void SneakAttackReceivedSequence::Serialize(platform::BinaryWriter& writer) const {
    StepSequence::Serialize(writer);
    const auto params = Params();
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
    state.Params = std::move(params);
    return state;
}

void SneakAttackReceivedSequence::Deserialize(platform::JsonReader& reader) {
    StepSequence::Deserialize(reader);
    std::string animName;
    if (reader.Optional("m_executionAnimName", animName))
        m_executionAnimStep.SetAnimStateName(std::move(animName));
}

}  // namespace game
