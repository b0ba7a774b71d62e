#include "combat/DeathSequence.h"

#include <algorithm>

#include "actors/actions/AnimationNotifier.h"
#include "actors/actions/AnimatorHelper.h"
#include "actors/player/GenericAnimationSequence.h"
#include "core/grid/GridEntity.h"
#include "core/math/Truncation.h"
#include "flow/GameController.h"
#include "items/tasks/TimeManager.h"
#include "needs/GenericContextualActionSource.h"
#include "platform/animation/Animator.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Clock.h"
#include "player/PlayerDamageTarget.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/PacketVector3.h"
#include "save/SerializationExt.h"
#include "ui/GameUI.h"

namespace game {

REGISTER_COMPONENT(DeathSequence);

namespace {

// The stream keeps whole units: the truncated value's low 16 bits.
uint16_t WholeLow16(float value) {
    return static_cast<uint16_t>(TruncatedLow16(value));
}

}  // namespace

// --- DeathSequenceParam ---

DeathSequenceParam::DeathSequenceParam(SequenceTypes sequenceType)
    : SequenceParam(sequenceType), m_deathTime(platform::Clock::UtcNow()) {}

std::string DeathSequenceParam::ToString() const {
    return platform::Format("{0}, {1}: {2}, {3}: {4}", SequenceParam::ToString(), "m_deathOptions",
                            m_deathOptions.ToString(), "m_targetID", m_targetID);
}

void DeathSequenceParam::Recycle(bool recycleAll) {
    SequenceParam::Recycle(recycleAll);
    m_canBeRevived = false;
    m_deathOptions = game::DeathOptions();
    m_targetID = -1;
    m_deathTime = platform::DateTime::MinValue();
}

bool DeathSequenceParam::IsEqualTo(const SequenceParam* sequenceParam) const {
    if (!SequenceParam::IsEqualTo(sequenceParam))
        return false;
    const auto* other = dynamic_cast<const DeathSequenceParam*>(sequenceParam);
    return other != nullptr && IsEqualTo(*other, false);
}

bool DeathSequenceParam::IsEqualTo(const DeathSequenceParam& other, bool ignoreDeathTime) const {
    return m_canBeRevived == other.m_canBeRevived && m_targetID == other.m_targetID &&
           m_deathOptions.IsEqualTo(other.m_deathOptions) &&
           (ignoreDeathTime || m_deathTime == other.m_deathTime);
}

// --- DyingStep ---

void DyingStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    if (owner == nullptr)
        return;
    m_deathController = owner->GetComponent<DeathController>();
    m_survivor = owner->GetComponent<Survivor>();
    m_animatorHelper = owner->GetComponent<AnimatorHelper>();
    if (AnimatorHelper* helper = m_animatorHelper.Get())
        m_animationNotifier = helper->GetAnimationNotifier();
}

PlayerDamageTarget* DyingStep::DamageTarget() const {
    platform::GameObject* owner = Owner();
    return owner != nullptr ? owner->GetComponent<PlayerDamageTarget>() : nullptr;
}

void DyingStep::Start() {
    SequenceStep::Start();
    PlayerDamageTarget* target = DamageTarget();
    m_reviveContextualAction = target != nullptr ? target->ReviveContextualAction() : nullptr;
    if (m_sequence != nullptr)
        m_dyingCoroutine = m_sequence->StartCoroutine(DyingRoutine());
    if (target != nullptr) {
        target->SetState(PlayerDamageTarget::PlayerDeathStates::Dying);
        target->RefreshMiniMapIcon();
    }
}

platform::Routine DyingStep::DyingRoutine() {
    const auto param = SequenceParam();
    const game::DeathOptions options = param ? param->DeathOptions() : game::DeathOptions();
    if (DeathController* controller = m_deathController.Get()) {
        controller->SetRagDollLock(true);
        controller->DieWithSelectedType(options, DeathType::Normal);
    }
    co_await platform::WaitForSeconds(SECONDS_BEFORE_DYING_POPUP);

    // The popup opens only when nobody on this device is left standing: a
    // squad mate whose own survivor lives sees nothing.
    bool everyLocalPlayerDown = true;
    if (const GameController* controller = GameController::Instance()) {
        for (const SurvivorPlayer* player : controller->Players()) {
            if (player->IsLocalPlayer() && player->HealthNormalized() > 0.0f)
                everyLocalPlayerDown = false;
        }
    }
    if (GameUI* ui = GameUI::Instance(); ui != nullptr && everyLocalPlayerDown) {
        ui->SetPlayerDying(true);
        m_dyingWindowOpened = true;
    }
    InitContextualAction();
    if (AnimatorHelper* helper = m_animatorHelper.Get()) {
        helper->ToggleAnimator(true);
        if (platform::Animator* animator = helper->GetAnimator())
            animator->CrossFadeInFixedTime(DYING_ANIM, CROSS_FADE_TIME);
    }
    while (m_timeLeftNormalized > 0.0f)
        co_await platform::NextFrame();
    // This routine ends here; DieNow must not wait for it.
    m_dyingCoroutine = {};
    DieNow();
}

bool DyingStep::DyingRoutineRunning() const {
    return m_dyingCoroutine && m_sequence != nullptr &&
           m_sequence->IsCoroutineRunning(m_dyingCoroutine);
}

void DyingStep::StopDyingRoutine() {
    if (DyingRoutineRunning())
        m_sequence->StopCoroutine(m_dyingCoroutine);
    m_dyingCoroutine = {};
}

void DyingStep::Update() {
    SequenceStep::Update();
    GameUI* ui = GameUI::Instance();
    const auto param = SequenceParam();
    if (ui != nullptr && param != nullptr) {
        const double elapsed = (TimeManager::ServerNow() - param->DeathTime()).TotalSeconds();
        m_timeLeftNormalized =
            std::clamp(1.0f - static_cast<float>(elapsed / DEATH_TIMER), 0.0f, 1.0f);
        if (DyingPopup* popup = ui->DyingOverlay())
            popup->UpdateTimeLeft(m_timeLeftNormalized, DEATH_TIMER);
        // TODO: the revive ring of the action's floating icon waits on the
        // survivor panel's widgets (RevivePlayerTimeLeftForFloatingContextualAction).
    }
}

void DyingStep::DieNow() {
    StopDyingRoutine();
    if (AnimatorHelper* helper = m_animatorHelper.Get()) {
        if (platform::Animator* animator = helper->GetAnimator())
            animator->CrossFadeInFixedTime(FINAL_DEATH_ANIM, CROSS_FADE_TIME);
    }
    StopContextualAction();
    if (PlayerDamageTarget* target = DamageTarget())
        target->PlayKillCue();
    End(SequenceEndModes::Success);
}

void DyingStep::InitContextualAction() {
    GenericContextualActionSource* action = m_reviveContextualAction.Get();
    if (action == nullptr) {
        platform::Debug::Log(
            "[ERROR] Revive contextual action must be assigned in the "
            "DamageTarget of: " +
            (Owner() != nullptr ? Owner()->name() : std::string("None")));
        return;
    }
    action->gameObject()->SetActive(true);
    action->AddForbiddenUser(Owner());
    action->EnableAndRegister();
}

void DyingStep::StopContextualAction() {
    if (GenericContextualActionSource* action = m_reviveContextualAction.Get()) {
        action->SetEnabled(false);
        action->gameObject()->SetActive(false);
    }
}

void DyingStep::End(SequenceEndModes endMode) {
    SequenceStep::End(endMode);
    if (DeathController* controller = m_deathController.Get())
        controller->SetRagDollLock(false);
    StopDyingRoutine();
    if (m_dyingWindowOpened) {
        if (GameUI* ui = GameUI::Instance())
            ui->SetPlayerDying(false);
    }
    StopContextualAction();
    m_timeLeftNormalized = 1.0f;
    m_dyingWindowOpened = false;
    m_contextualFloatingIconSetup = false;
}

// --- DeathSequence ---

void DeathSequence::SetOwner(platform::GameObject* owner) {
    Sequence::SetOwner(owner);
    if (owner == nullptr)
        return;
    m_deathController = owner->GetComponent<DeathController>();
    if (!m_deathController)
        platform::Debug::LogError("[ERROR] Required component DeathController not found in " +
                                  owner->name());
    m_survivor = owner->GetComponent<Survivor>();
}

ErrorRegistry& DeathSequence::CanBePlayed(
    const std::shared_ptr<DeathSequenceParam>& sequenceParam) {
    ErrorRegistry& errors = Sequence::CanBePlayed(sequenceParam);
    if (sequenceParam != nullptr && sequenceParam->CanBeRevived() && !m_survivor)
        errors.AddError(0, "Can't revive a non survivor entity.");
    return errors;
}

void DeathSequence::Play(int sequencePlayId, std::shared_ptr<DeathSequenceParam> sequenceParam,
                         SequencePlayer* sequencePlayer) {
    Sequence::Play(sequencePlayId, sequenceParam, sequencePlayer);
    if (sequenceParam != nullptr && sequenceParam->CanBeRevived()) {
        StartStep(DYING_STEP, false, SequenceEndModes::Overriden);
        return;
    }
    if (DeathController* controller = m_deathController.Get())
        controller->Die(sequenceParam != nullptr ? sequenceParam->DeathOptions()
                                                 : game::DeathOptions());
    FinalDeath();
}

void DeathSequence::StepEnded(SequenceStepBase* step, SequenceEndModes endMode) {
    const bool wasCurrent = step == CurrentStep();
    Sequence::StepEnded(step, endMode);
    if (wasCurrent && step == &m_dyingStep && endMode == SequenceEndModes::Success)
        FinalDeath();
}

void DeathSequence::FinalDeath() {
    platform::GameObject* owner = Owner();
    if (owner == nullptr)
        return;
    if (auto* grid = owner->GetComponent<GridEntity>())
        grid->SetIcon(EntityIconType::None);
    if (m_survivor) {
        if (auto* target = owner->GetComponent<PlayerDamageTarget>())
            target->ProcessPlayerDeath();
    }
}

float DeathSequence::GetNormalizedDyingTime() const {
    if (RunningMode() == SequenceRunningModes::Running && CurrentStep() == &m_dyingStep)
        return m_dyingStep.TimeLeftNormalized();
    return 1.0f;
}

void DeathSequence::DieNow() {
    if (m_dyingStep.IsRunning())
        m_dyingStep.DieNow();
}

void DeathSequence::Serialize(platform::BinaryWriter& writer) const {
    StepSequence::Serialize(writer);
    const auto params = Params();
    const DeathSequenceParam none;
    const DeathSequenceParam& p = params != nullptr ? *params : none;
    const game::DeathOptions& options = p.DeathOptions();
    writer.Write(p.TargetID());
    writer.Write(p.CanBeRevived());
    SerializationExt::WriteUtc(writer, p.DeathTime());
    writer.Write(WholeLow16(options.DamageReceived()));
    writer.Write(options.RandomDeathNumber());
    writer.Write(WholeLow16(options.ReceiverTotalLife()));
    WriteVector3(writer, options.AttackPosition());
    writer.Write(static_cast<uint8_t>(options.GetAmputableOptionTypes()));
    WriteVector3(writer, options.DirectionOfAttack());
    writer.Write(static_cast<uint8_t>(options.SourceDeathTypes()));
    writer.Write(static_cast<uint8_t>(options.DeathHitPresetType()));
    writer.Write(options.IsExecution());
}

SequenceState DeathSequence::Deserialize(platform::BinaryReader& reader) const {
    SequenceState state = StepSequence::Deserialize(reader);
    auto params = std::make_shared<DeathSequenceParam>(SequenceTypes::Death);
    params->SetTargetID(reader.ReadInt32());
    params->SetCanBeRevived(reader.ReadBoolean());
    params->SetDeathTime(SerializationExt::ReadUtc(reader));
    const float damageReceived = reader.ReadUInt16();
    const float randomDeathNumber = reader.ReadSingle();
    const float receiverTotalLife = reader.ReadUInt16();
    const platform::Vector3 attackPosition = ReadVector3(reader);
    const auto amputation = static_cast<AmputableOptionTypes>(reader.ReadByte());
    const platform::Vector3 direction = ReadVector3(reader);
    const auto sourceDeathTypes = static_cast<DeathType>(reader.ReadByte());
    const auto preset = static_cast<DeathHitPresetTypes>(reader.ReadByte());
    const bool isExecution = reader.ReadBoolean();
    params->SetDeathOptions(game::DeathOptions(damageReceived, receiverTotalLife, sourceDeathTypes,
                                               attackPosition, preset, randomDeathNumber,
                                               amputation, direction, isExecution));
    state.Params = std::move(params);
    return state;
}

BaseSequence::SequenceSyncReason DeathSequence::HaveToSyncSequence(const SequenceParam* newParams,
                                                                   int newStepIndex) const {
    const SequenceSyncReason reason = StepSequence::HaveToSyncSequence(newParams, newStepIndex);
    if (reason != SequenceSyncReason::ParamsAreDifferent)
        return reason;
    const auto* received = dynamic_cast<const DeathSequenceParam*>(newParams);
    const std::shared_ptr<DeathSequenceParam> running = Params();
    if (newStepIndex == m_dyingStep.Index() && received != nullptr && running != nullptr &&
        running->IsEqualTo(*received, true)) {
        // Only the death time differs: the countdown follows the sender's.
        running->SetDeathTime(received->DeathTime());
        return SequenceSyncReason::NoNeedToSync;
    }
    return SequenceSyncReason::ParamsAreDifferent;
}

}  // namespace game
