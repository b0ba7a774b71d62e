#include "creatures/EnemyMeleeAttackSequence.h"

#include <cmath>

#include "actors/actions/ActionControllerPlayer.h"
#include "actors/sequences/StepAction.h"
#include "combat/DamageTarget.h"
#include "combat/MeleeAttackAnimationSO.h"
#include "combat/MeleeAttackSO.h"
#include "combat/MeleeWeapon.h"
#include "creatures/NPCBrain.h"
#include "creatures/NPCMovementController.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(EnemyMeleeAttackSequence);

namespace {
using LockAction = BaseMovementController::LockAction;
// Below this length the drift has no direction.
constexpr float MIN_DIRECTION_LENGTH = 1e-5f;
}  // namespace

// --- EnemyMeleeAttackSequenceParams -------------------------------------------

bool EnemyMeleeAttackSequenceParams::IsEqualTo(const SequenceParam* sequenceParam) const {
    if (!SequenceParam::IsEqualTo(sequenceParam))
        return false;
    const auto* other = dynamic_cast<const EnemyMeleeAttackSequenceParams*>(sequenceParam);
    return other != nullptr && other->AttackIndex == AttackIndex &&
           other->DamageTargetId == DamageTargetId;
}

void EnemyMeleeAttackSequenceParams::Recycle(bool recycleAll) {
    SequenceParam::Recycle(recycleAll);
    AttackIndex = -1;
    DamageTargetId = -1;
}

// --- EnemyMeleeAttackStep ------------------------------------------------------

EnemyMeleeAttackStep::EnemyMeleeAttackStep() = default;

void EnemyMeleeAttackStep::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_meleeAttackActionPrefab", m_meleeAttackActionPrefab);
}

void EnemyMeleeAttackStep::StepRegistered(StepSequence* sequence, int index, bool showLogs) {
    SequenceStep::StepRegistered(sequence, index, showLogs);
    m_enemyAttackSequence = dynamic_cast<EnemyMeleeAttackSequence*>(sequence);
}

void EnemyMeleeAttackStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    if (owner == nullptr)
        return;
    m_actionControllerPlayer = owner->GetComponent<ActionControllerPlayer>();
    m_zombieMovementController = owner->GetComponent<NPCMovementController>();
    ActionControllerPlayer* player = m_actionControllerPlayer.Get();
    if (m_meleeAttackActionInstance || player == nullptr || m_meleeAttackActionPrefab.empty())
        return;
    if (const auto actionTemplate = platform::ObjectTemplate::Load(m_meleeAttackActionPrefab)) {
        m_meleeAttackActionInstance =
            player->CreateActionWithoutNewObject<MeleeAttackAction>(*actionTemplate);
    } else {
        platform::Debug::LogError("[ERROR] " + Name() + " can't find the action template " +
                                  m_meleeAttackActionPrefab);
    }
}

void EnemyMeleeAttackStep::SetWeaponAndAttack(MeleeWeapon* meleeWeapon,
                                              const MeleeAttackSO* meleeAttack,
                                              DamageTarget* damageTarget) {
    m_meleeWeapon = meleeWeapon;
    m_meleeAttack = meleeAttack;
    m_damageTarget = damageTarget;
}

void EnemyMeleeAttackStep::Start() {
    SequenceStep::Start();
    m_meleeActionParameter.Executer = Owner();
    m_meleeActionParameter.Weapon = m_meleeWeapon;
    m_meleeActionParameter.MeleeAttack = m_meleeAttack;
    m_meleeActionParameter.IsChargedAttack = false;
    m_meleeActionParameter.ChargedAttackTime = 0.0f;
    m_meleeActionParameter.AttackAnimationTimeOffset = 0.0f;

    if (NPCMovementController* movement = m_zombieMovementController.Get()) {
        movement->LockOverrideDirection(LockAction::Lock);
        movement->LockAnimatorMovement(LockAction::Lock);
        m_locked = true;
    }

    PlayStepAction(*this, m_actionControllerPlayer.Get(), m_meleeAttackActionInstance.Get(),
                   m_meleeActionParameter);
}

void EnemyMeleeAttackStep::Update() {
    MeleeAttackAction* action = m_meleeAttackActionInstance.Get();
    if (action == nullptr || !action->IsRunning()) {
        End(SequenceEndModes::Success);
        return;
    }
    NPCMovementController* movement = m_zombieMovementController.Get();
    DamageTarget* target = m_damageTarget.Get();
    platform::GameObject* owner = Owner();
    if (movement == nullptr || target == nullptr || owner == nullptr)
        return;  // the swing goes on where it was aimed

    platform::Vector3 offset = target->transform()->position() - owner->transform()->position();
    offset.y = 0.0f;
    const float squared = offset.sqrMagnitude();
    const MeleeAttackAnimationSO* animation =
        m_meleeAttack != nullptr ? m_meleeAttack->m_animationSO : nullptr;
    const float curve =
        animation != nullptr ? animation->GetMovementSpeedMult(action->GetTimer().GetTime()) : 1.0f;
    const float speed =
        m_enemyAttackSequence != nullptr ? m_enemyAttackSequence->SpeedWhileAttacking() : 0.0f;
    // Standing within 1 m, the full drift from about 1.41 m on.
    movement->SetCustomMovementSpeed(platform::Mathf::Clamp01(squared - 1.0f) * curve * speed);

    const float length = std::sqrt(squared);
    if (length > MIN_DIRECTION_LENGTH) {
        movement->SetOverrideRotationTarget(platform::Quaternion::LookRotation(offset),
                                            NPCMovementController::DEFAULT_ROTATION_SPEED, false);
        movement->SetOverrideMovementDirection(offset / length);
    } else {
        movement->SetOverrideMovementDirection(platform::Vector3::zero());
    }
}

void EnemyMeleeAttackStep::End(SequenceEndModes endMode) {
    SequenceStep::End(endMode);
    if (MeleeAttackAction* action = m_meleeAttackActionInstance.Get();
        action != nullptr && action->IsRunning())
        action->Stop(endMode != SequenceEndModes::Success);
    m_meleeActionParameter.Recycle(false);
    ForgetTargets();
    if (NPCMovementController* movement = m_zombieMovementController.Get()) {
        if (m_locked) {
            movement->LockOverrideDirection(LockAction::Unlock);
            movement->LockAnimatorMovement(LockAction::Unlock);
        }
        movement->DisableOverrideRotation(false);
    }
    m_locked = false;
}

void EnemyMeleeAttackStep::ForgetTargets() {
    m_meleeWeapon.Reset();
    m_meleeAttack = nullptr;
    m_damageTarget.Reset();
}

// --- EnemyMeleeAttackSequence --------------------------------------------------

void EnemyMeleeAttackSequence::SetOwner(platform::GameObject* owner) {
    StepSequence::SetOwner(owner);
    m_npcBrain = owner != nullptr ? owner->GetComponent<NPCBrain>() : nullptr;
}

ErrorRegistry& EnemyMeleeAttackSequence::CanBePlayed(
    const std::shared_ptr<EnemyMeleeAttackSequenceParams>& params) {
    ErrorRegistry& errors = Sequence::CanBePlayed(params);
    if (errors.HasErrors() || !params)
        return errors;
    m_damageTarget.Reset();
    m_meleeWeapon.Reset();
    m_meleeAttack = nullptr;

    ServerEntity* entity = nullptr;
    if (!ServerEntities::GetEntityByServerId(params->DamageTargetId, entity) || entity == nullptr) {
        errors.AddError(0, platform::Format("[ERROR] Server entity not found with id {0}",
                                            params->DamageTargetId));
        return errors;
    }
    m_damageTarget = entity->GetComponent<DamageTarget>();

    NPCBrain* brain = m_npcBrain.Get();
    MeleeWeapon* weapon = brain != nullptr ? brain->GetWeapon() : nullptr;
    if (weapon == nullptr) {
        errors.AddError(2, "[ERROR] m_npcBrain " + (brain != nullptr ? brain->name() : "") +
                               " doesn't have a weapon");
        return errors;
    }
    m_meleeWeapon = weapon;
    const MeleeAttackSO* attack = nullptr;
    if (!weapon->GetComboAttack(params->AttackIndex, attack)) {
        errors.AddError(2, platform::Format("[ERROR] Attack index {0} doesn't exist in weapon: {1}",
                                            params->AttackIndex, weapon->name()));
        return errors;
    }
    m_meleeAttack = attack;
    return errors;
}

void EnemyMeleeAttackSequence::Play(int sequencePlayId,
                                    std::shared_ptr<EnemyMeleeAttackSequenceParams> sequenceParam,
                                    SequencePlayer* sequencePlayer) {
    Sequence::Play(sequencePlayId, std::move(sequenceParam), sequencePlayer);
    m_attackStep.SetWeaponAndAttack(m_meleeWeapon.Get(), m_meleeAttack, m_damageTarget.Get());
    StartStep(m_attackStep, false);
}

void EnemyMeleeAttackSequence::StepEnded(SequenceStepBase* step, SequenceEndModes endMode) {
    const bool current = step != nullptr && step == CurrentStep();
    StepSequence::StepEnded(step, endMode);
    // While End itself ends the step, the sequence is already ending.
    if (current && step == &m_attackStep && !m_ending)
        End(endMode);
}

void EnemyMeleeAttackSequence::End(SequenceEndModes endMode) {
    m_ending = true;
    StepSequence::End(endMode);
    m_ending = false;
    m_meleeWeapon.Reset();
    m_meleeAttack = nullptr;
    m_damageTarget.Reset();
}

void EnemyMeleeAttackSequence::Serialize(platform::BinaryWriter& writer) const {
    StepSequence::Serialize(writer);
    const auto params = Params();
    const int index = params ? params->AttackIndex : -1;
    const int targetId = params ? params->DamageTargetId : -1;
    writer.Write(static_cast<uint8_t>(index & 0xFF));
    writer.Write(static_cast<uint16_t>(targetId & 0xFFFF));
}

SequenceState EnemyMeleeAttackSequence::Deserialize(platform::BinaryReader& reader) const {
    SequenceState state = StepSequence::Deserialize(reader);
    auto params = std::make_shared<EnemyMeleeAttackSequenceParams>(SequenceType());
    params->AttackIndex = reader.ReadByte();
    params->DamageTargetId = reader.ReadUInt16();
    state.Params = std::move(params);
    return state;
}

void EnemyMeleeAttackSequence::Deserialize(platform::JsonReader& reader) {
    StepSequence::Deserialize(reader);
    reader.Optional("m_speedWhileAttacking", m_speedWhileAttacking);
    reader.Object(
        "m_attackStep", [this](platform::JsonReader& step) { m_attackStep.Deserialize(step); },
        false);
}

}  // namespace game
