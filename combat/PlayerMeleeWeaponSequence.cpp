#include "combat/PlayerMeleeWeaponSequence.h"

#include <limits>

#include "actors/actions/ActionControllerPlayer.h"
#include "actors/actions/AnimatorHelper.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "camera_hud/CameraManager.h"
#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/MaterialFlash.h"
#include "combat/MeleeAttackAnimationSO.h"
#include "combat/MeleeAttackSO.h"
#include "combat/MeleeThrowable.h"
#include "combat/MeleeWeapon.h"
#include "core/effects/ParticleSystemManager.h"
#include "core/input/InputController.h"
#include "core/pools/AssetLoader.h"
#include "core/pools/Prefabs.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/animation/Animator.h"
#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/core/RunState.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/HumanController.h"
#include "player/HumanControllerMovementSpeed.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayer.h"
#include "player/SurvivorUtils.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(PlayerMeleeWeaponSequence);

REGISTER_RUN_STATE_RESET([] { PlayerMeleeWeaponSequence::LockMeleeAttacks = false; });

namespace {

using LockAction = BaseMovementController::LockAction;
using platform::Vector3;

}  // namespace

// --- PlayerMeleeWeaponSequence ------------------------------------------------

PlayerMeleeWeaponSequence::PlayerMeleeWeaponSequence() = default;
PlayerMeleeWeaponSequence::~PlayerMeleeWeaponSequence() = default;

void PlayerMeleeWeaponSequence::Deserialize(platform::JsonReader& reader) {
    Sequence::Deserialize(reader);
    reader.Optional("m_movementSpeedWhileAttacking", m_movementSpeedWhileAttacking);
    reader.Array(
        "m_attackSteps",
        [this](platform::JsonReader& element, size_t /*index*/) {
            auto step = std::make_unique<PlayerMeleeAttackStep>();
            step->Deserialize(element);
            m_attackSteps.push_back(std::move(step));
        },
        false);
    reader.Object(
        "m_chargingStep", [this](platform::JsonReader& step) { m_chargingStep.Deserialize(step); },
        false);
    reader.Object(
        "m_chargedAttackStep",
        [this](platform::JsonReader& step) { m_chargedAttackStep.Deserialize(step); }, false);
    reader.Object(
        "m_meleeThrowStep",
        [this](platform::JsonReader& step) { m_meleeThrowStep.Deserialize(step); }, false);
}

void PlayerMeleeWeaponSequence::RegisterSteps() {
    for (const std::unique_ptr<PlayerMeleeAttackStep>& step : m_attackSteps)
        RegisterStep(*step);
    RegisterStep(m_chargingStep);
    RegisterStep(m_chargedAttackStep);
    RegisterStep(m_meleeThrowStep);
}

void PlayerMeleeWeaponSequence::SetOwner(platform::GameObject* owner) {
    Sequence::SetOwner(owner);
    if (owner == nullptr)
        return;
    m_humanController = owner->GetComponent<HumanController>();
    m_inputController = owner->GetComponent<InputController>();
    m_humanControllerMovementSpeed = owner->GetComponent<HumanControllerMovementSpeed>();
    m_survivor = owner->GetComponent<Survivor>();
}

MeleeWeapon* PlayerMeleeWeaponSequence::BoundWeapon() const {
    return m_meleeWeapon.Get();
}

bool PlayerMeleeWeaponSequence::IsLocalPlayer() const {
    const Survivor* survivor = m_survivor.Get();
    return survivor != nullptr && survivor->IsLocalPlayer();
}

void PlayerMeleeWeaponSequence::Play(int sequencePlayId,
                                     std::shared_ptr<ItemSequenceParam> sequenceParam,
                                     SequencePlayer* sequencePlayer) {
    Sequence::Play(sequencePlayId, sequenceParam, sequencePlayer);
    // Until the new weapon is bound the sequence has no weapon: input is
    // ignored and received step changes wait.
    m_meleeWeapon.Reset();
    m_meleeThrowable.Reset();
    m_isThrowable = false;
    m_hasChargedAttack = false;
    if (HumanController* movement = m_humanController.Get();
        movement != nullptr && !m_aimingLocked) {
        movement->LockAiming(LockAction::Lock);
        m_aimingLocked = true;
    }
    if (sequenceParam == nullptr)
        return;
    // A load that completes after this play ended, or after a newer play
    // began, binds nothing.
    platform::Ref<PlayerMeleeWeaponSequence> self = this;
    auto callback = [self, sequencePlayId](MeleeWeapon* weapon, bool success) {
        PlayerMeleeWeaponSequence* sequence = self.Get();
        if (sequence == nullptr || sequence->RunningMode() == SequenceRunningModes::None ||
            sequence->SequencePlayId() != sequencePlayId)
            return;
        sequence->m_requestId = -1;
        sequence->WeaponLoadedCallback(weapon, success);
    };
    const int requestId = SurvivorUtils::InstantiateAndEquipWeapon<MeleeWeapon>(
        sequenceParam->ItemData(), sequenceParam->GetItemId(), Owner(), false, callback);
    // A load that finished at once has already run its callback.
    if (RunningMode() != SequenceRunningModes::None && SequencePlayId() == sequencePlayId &&
        !m_meleeWeapon)
        m_requestId = requestId;
}

void PlayerMeleeWeaponSequence::WeaponLoadedCallback(MeleeWeapon* meleeWeapon, bool /*success*/) {
    const std::shared_ptr<ItemSequenceParam> params = Params();
    if (meleeWeapon == nullptr) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Couldn't load weapon {0} sequence will stop",
                             params != nullptr ? params->GetItemId() : ItemIds::None));
        End(SequenceEndModes::Error);
        return;
    }
    m_meleeWeapon = meleeWeapon;
    if (IsLocalPlayer()) {
        if (CameraManager* cameras = CameraManager::Instance())
            cameras->ToggleCamera(meleeWeapon->CamerasType(), true);
    }

    const std::vector<const MeleeAttackSO*>& combos = meleeWeapon->ComboAttacks();
    const int stepCount = static_cast<int>(m_attackSteps.size());
    const int comboCount = static_cast<int>(combos.size());
    if (comboCount > stepCount)
        platform::Debug::LogError(platform::Format(
            "[ERROR] Unsupported combo length of: {0} max: {1}", comboCount, stepCount));
    for (int i = 0; i < stepCount; ++i) {
        // Steps past the weapon's combo list hold no attack: the chain never
        // links to them, and starting one ends it with Error.
        const MeleeAttackSO* attack = i < comboCount ? combos[static_cast<size_t>(i)] : nullptr;
        m_attackSteps[static_cast<size_t>(i)]->SetMeleeAttack(attack, false);
        m_attackSteps[static_cast<size_t>(i)]->SetMeleeWeapon(meleeWeapon);
    }

    if (const ChargedAttackSO* charged = meleeWeapon->ChargedAttack()) {
        m_chargingStep.SetMeleeWeapon(meleeWeapon);
        m_chargingStep.SetChargedMeleeAttack(charged);
        m_chargedAttackStep.SetMeleeWeapon(meleeWeapon);
        m_chargedAttackStep.SetChargedMeleeAttack(charged);
        m_hasChargedAttack = true;
    } else {
        m_hasChargedAttack = false;
    }
    m_chargedAttackTimer.SetTime(TIME_TO_START_CHARGING);
    if (params != nullptr && params->ItemData() != nullptr)
        meleeWeapon->SetItemData(params->ItemData());

    m_meleeThrowable = meleeWeapon->GetComponent<MeleeThrowable>();
    m_isThrowable = static_cast<bool>(m_meleeThrowable);
    if (MeleeThrowable* throwable = m_meleeThrowable.Get()) {
        throwable->SetItemData(meleeWeapon->ItemData());
        m_meleeThrowStep.SetMeleeThrowable(throwable);
    }

    if (m_pendingSyncStep) {
        const PendingSyncStep pending = *m_pendingSyncStep;
        m_pendingSyncStep.reset();
        Sequence::SyncStep(pending.NewStep, pending.EndModeOfCurrentRunningStep, pending.OldStep,
                           pending.OldStepEndMode);
    }
}

void PlayerMeleeWeaponSequence::SyncStep(int newStep, SequenceEndModes endModeOfCurrentRunningStep,
                                         int oldStep, SequenceEndModes oldStepEndMode) {
    if (m_meleeWeapon) {
        Sequence::SyncStep(newStep, endModeOfCurrentRunningStep, oldStep, oldStepEndMode);
        return;
    }
    m_pendingSyncStep =
        PendingSyncStep{newStep, endModeOfCurrentRunningStep, oldStep, oldStepEndMode};
}

void PlayerMeleeWeaponSequence::SetupThrowMeleeStep(const Vector3& originThrow,
                                                    const Vector3& finalPosition,
                                                    DamageTarget* targetToFollow) {
    m_meleeThrowStep.SetTrajectory(originThrow, finalPosition);
    m_meleeThrowStep.SetDamageTargetToFollow(targetToFollow);
}

void PlayerMeleeWeaponSequence::StepEnded(SequenceStepBase* step, SequenceEndModes endMode) {
    const bool wasCurrent = step != nullptr && step == CurrentStep();
    Sequence::StepEnded(step, endMode);
    if (!wasCurrent || step != &m_chargingStep || endMode != SequenceEndModes::Success)
        return;
    if (!m_chargingStep.DoChargeAttack) {
        if (m_attackSteps.empty())
            return;
        const ChargedAttackSO* charged = m_meleeWeapon ? m_meleeWeapon->ChargedAttack() : nullptr;
        m_attackSteps.front()->SetNextTimeAnimationOffset(
            charged != nullptr ? charged->m_comboAttack1AnimTimeOffsetWhenChargeFails : 0.0f);
        StartStep(*m_attackSteps.front(), true);
    } else if (m_isThrowable) {
        StartStep(m_meleeThrowStep, true);
    } else {
        m_chargedAttackStep.SetChargedAttackTime(m_chargingStep.ChargedAttackTime);
        StartStep(m_chargedAttackStep, true);
    }
}

int PlayerMeleeWeaponSequence::AttackStepIndexOf(const MeleeAttackSO* attack) const {
    for (const std::unique_ptr<PlayerMeleeAttackStep>& step : m_attackSteps) {
        if (step->GetMeleAttackSO() == attack)
            return step->Index();
    }
    return -1;
}

bool PlayerMeleeWeaponSequence::CanAttackBecauseOfGameplayTweak() const {
    const MeleeWeapon* weapon = m_meleeWeapon.Get();
    const platform::GameObject* owner = Owner();
    if (weapon == nullptr || owner == nullptr)
        return false;
    const InputController* input = m_inputController.Get();
    const Vector3 origin = owner->transform()->position();
    const Vector3 direction = input != nullptr && input->IsMovementAxisInput()
                                  ? input->GetWorldAimDirection(input->MovementAxisInput())
                                  : owner->transform()->forward();
    DamageManager* manager = DamageManager::Instance();
    const std::vector<DamageTarget*>* targets = nullptr;
    if (manager != nullptr &&
        manager->GetDamageTargetsInAngle(origin, direction, GATE_ANGLE, GATE_CLOSE_ANGLE,
                                         GATE_DISTANCE, weapon->GetDamageGroup(), targets))
        return true;
    IDamageDoer* doer = nullptr;
    if (!weapon->GetDamageDoer(doer))
        return false;
    if (manager == nullptr)
        return true;
    DamageTarget* nearest = nullptr;
    return !manager->GetDamageTargetsInArea(origin, GATE_NEAR_DISTANCE, weapon->GetDamageGroup(),
                                            targets, nearest, doer->GetGameObject());
}

void PlayerMeleeWeaponSequence::Update() {
    Sequence::Update();
    ReadAttackButton();
}

void PlayerMeleeWeaponSequence::ReadAttackButton() {
    // Input belongs to the device that plays the survivor; remote copies
    // only replay their streams.
    if (!IsLocalPlayer() || LockMeleeAttacks || RunningMode() == SequenceRunningModes::None ||
        !m_meleeWeapon)
        return;
    const InputController* input = m_inputController.Get();
    if (input == nullptr)
        return;

    int i = 0;
    bool attacking = false;
    for (const std::unique_ptr<PlayerMeleeAttackStep>& step : m_attackSteps) {
        if (step->IsRunning()) {
            i = step->Index();
            attacking = true;
            break;
        }
    }
    const bool charged = m_chargedAttackStep.IsRunning();
    const bool charging = m_chargingStep.IsRunning();

    const bool button = input->AttackButton();
    bool released = false;
    if (button) {
        m_attackButtonWasPressed = true;
    } else {
        released = m_attackButtonWasPressed;
        m_attackButtonWasPressed = false;
        m_chargedAttackTimer.SetTime(TIME_TO_START_CHARGING);
    }
    bool held = false;
    if (button && !charging && !charged) {
        m_chargedAttackTimer.Update(platform::Time::deltaTime());
        held = m_chargedAttackTimer.HasFinished();
    }

    PlayerMeleeAttackStep* running =
        m_attackSteps.empty() ? nullptr : m_attackSteps[static_cast<size_t>(i)].get();
    if (released && attacking && !charged && running->CanDoCombo())
        m_doComboAttack = true;

    if (charged || charging || m_meleeThrowStep.IsRunning())
        return;

    if (attacking && m_doComboAttack) {
        if (running->CanStartNextComboAttack() && CanAttackBecauseOfGameplayTweak()) {
            m_doComboAttack = false;
            const MeleeAttackSO* current = running->GetMeleAttackSO();
            const MeleeAttackSO* next = current != nullptr ? current->m_comboAttack : nullptr;
            // A link to an attack no step holds starts nothing (logged by
            // the engine as a negative index).
            const int nextIndex = next == nullptr ? 0 : AttackStepIndexOf(next);
            StartStep(nextIndex, true, SequenceEndModes::Overriden);
        }
        return;
    }
    if (released && attacking) {
        if (running->ComboWindowLeftBehind())
            StartStep(0, true, SequenceEndModes::Overriden);
        return;
    }
    if (released && !attacking) {
        if (!m_attackSteps.empty() && CanAttackBecauseOfGameplayTweak())
            StartStep(0, true, SequenceEndModes::Overriden);
        return;
    }
    if (m_hasChargedAttack && held && (!attacking || running->CanStartNextComboAttack())) {
        m_chargedAttackTimer.SetTime(TIME_TO_START_CHARGING);
        StartStep(m_chargingStep, true);
    }
}

void PlayerMeleeWeaponSequence::End(SequenceEndModes endMode) {
    if (RunningMode() == SequenceRunningModes::None)
        return;
    if (endMode != SequenceEndModes::Success && m_requestId != -1) {
        if (AssetLoader* loader = AssetLoader::Instance())
            loader->CancelLoadAsset(m_requestId);
    }
    m_doComboAttack = false;
    if (m_aimingLocked) {
        if (HumanController* movement = m_humanController.Get())
            movement->LockAiming(LockAction::Unlock);
        m_aimingLocked = false;
    }
    if (HumanControllerMovementSpeed* speed = m_humanControllerMovementSpeed.Get())
        speed->CancelCustomMovementSpeed();
    m_chargedAttackTimer.Reset();
    m_attackButtonWasPressed = false;
    m_requestId = -1;
    m_hasChargedAttack = false;
    Sequence::End(endMode);
    m_meleeWeapon.Reset();
    m_meleeThrowable.Reset();
    m_isThrowable = false;
}

void PlayerMeleeWeaponSequence::Serialize(platform::BinaryWriter& writer) const {
    Sequence::Serialize(writer);
    const std::shared_ptr<ItemSequenceParam> params = Params();
    writer.Write(static_cast<int32_t>(params != nullptr ? params->GetItemId() : ItemIds::None));
    if (m_stepIndex < 0 || m_stepIndex != m_meleeThrowStep.Index())
        return;
    const DamageTarget* target = m_meleeThrowStep.DamageTargetToFollow();
    writer.Write(static_cast<int16_t>(target != nullptr ? target->Id() : -1));
    for (const Vector3& point : {m_meleeThrowStep.OriginBullet, m_meleeThrowStep.EndBullet}) {
        writer.Write(point.x);
        writer.Write(point.y);
        writer.Write(point.z);
    }
}

SequenceState PlayerMeleeWeaponSequence::Deserialize(platform::BinaryReader& reader) const {
    SequenceState state = Sequence::Deserialize(reader);
    state.Params = ItemSequenceParam::ReadItemId(reader, SequenceType());
    if (state.StepIndex < 0 || state.StepIndex != m_meleeThrowStep.Index())
        return state;
    const int16_t targetId = reader.ReadInt16();
    Vector3 points[2];
    for (Vector3& point : points) {
        point.x = reader.ReadSingle();
        point.y = reader.ReadSingle();
        point.z = reader.ReadSingle();
    }
    if (!reader.Ok())
        return state;  // a cut block changes nothing; the caller sees the failed reader
    DamageTarget* target = nullptr;
    if (targetId != -1) {
        ServerEntity* entity = nullptr;
        if (ServerEntities::GetEntityByServerId(targetId, entity) && entity != nullptr)
            target = entity->GetComponent<DamageTarget>();
        if (target == nullptr)
            platform::Debug::LogError(platform::Format(
                "[ERROR] The received damage target with id: {0} doesn't exist.", targetId));
    }
    m_meleeThrowStep.SetDamageTargetToFollow(target);
    m_meleeThrowStep.SetTrajectory(points[0], points[1]);
    return state;
}

}  // namespace game
