/*
 * Plays a requested body animation for a set time and tells the requester how it ended. Play picks
 * a step by name or, failing that, by index; the step's Start takes the callback, begins the
 * animation and sets the timer, Update counts down and watches for an abort, and End gives back
 * the held item and the movement before it reports. The sequence keeps the owner's components for
 * its steps, so SetOwner has to come before a play. A repeated request can be merged into the
 * running step instead of starting it anew.
 */
#include "actors/player/GenericAnimationSequence.h"

#include <algorithm>

#include "actors/actions/AnimatorHelper.h"
#include "actors/actions/BaseMovementController.h"
#include "core/input/InputController.h"
#include "online/NakamaSessionManager.h"
#include "platform/animation/Animator.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/EquipableItem.h"
#include "player/EquipmentHelper.h"
#include "player/HumanAnimatorHelper.h"
#include "player/Survivor.h"
#include "realtime/ServerEntity.h"
#include "save/SerializationExt.h"

namespace game {

REGISTER_COMPONENT(GenericAnimationSequence);

namespace {

// Writer and reader must share this range, since the sixteen bits hold a fraction of it: 2.5 s is
// sent as 16383 (a quarter of 65535, cut), while 12 s is capped at 65535 and read back as 10 s.
constexpr float kMaxSyncedDuration = 10.0f;

constexpr std::pair<std::string_view, GenericAnimationStep::TriggerType> kTriggerTypeNames[] = {
    {"None", GenericAnimationStep::TriggerType::None},
    {"Generic", GenericAnimationStep::TriggerType::Generic},
    {"Vital", GenericAnimationStep::TriggerType::Vital},
    {"Contextual", GenericAnimationStep::TriggerType::Contextual},
};
constexpr std::pair<std::string_view, GenericAnimationStep::MaskType> kMaskTypeNames[] = {
    {"None", GenericAnimationStep::MaskType::None},
    {"UpperBody", GenericAnimationStep::MaskType::UpperBody},
};

}  // namespace

// --- GenericAnimationSequenceParam -------------------------------------------

void GenericAnimationSequenceParam::OverrideParams(SequenceTypes sequenceType,
                                                   std::string animation, float duration,
                                                   bool showProgressBar, std::string icon,
                                                   Callback callback) {
    m_sequenceType = sequenceType;
    m_animationName = std::move(animation);
    m_duration = duration;
    m_callback = std::move(callback);
    m_taskIcon = std::move(icon);
    m_showProgressBar = showProgressBar;
}

// --- GenericAnimationStep ----------------------------------------------------

const int GenericAnimationStep::FINISHED_GENERIC =
    platform::Animator::StringToHash("FinishedGenericAction");
// The hashed names have to match the trigger parameters of the animator controller, whose
// transitions out of the animation wait for them.
const int GenericAnimationStep::FINISHED_VITAL =
    platform::Animator::StringToHash("FinishedVitalAction");
const int GenericAnimationStep::FINISHED_CONTEXTUAL =
    platform::Animator::StringToHash("FinishedContextualAction");

// Fields absent from the JSON keep the defaults given in the class, so a step may be as short as a
// name and an animation.
void GenericAnimationStep::Deserialize(platform::JsonReader& reader) {
    std::string name;
    if (reader.Optional("name", name))
        SetName(name);
    reader.Optional("m_animationName", m_animationName);
    reader.OptionalEnum(
        "m_triggerType", m_triggerType,
        std::span<const std::pair<std::string_view, TriggerType>>(kTriggerTypeNames));
    reader.OptionalEnum("m_maskType", m_maskType,
                        std::span<const std::pair<std::string_view, MaskType>>(kMaskTypeNames));
    reader.Optional("m_lockMovement", m_lockMovement);
    reader.Optional("m_minAnimTime", m_minAnimTime);
    reader.Object(
        "m_advanced",
        [this](platform::JsonReader& advanced) {
            advanced.Optional("m_canAbort", m_advanced.m_canAbort);
            advanced.Optional("m_taskSeenByAll", m_advanced.m_taskSeenByAll);
            advanced.Optional("m_taskIsUTC", m_advanced.m_taskIsUTC);
            advanced.Optional("m_showFloatingBar", m_advanced.m_showFloatingBar);
            advanced.Optional("m_blendInTime", m_advanced.m_blendInTime);
            advanced.Optional("m_blendOutTime", m_advanced.m_blendOutTime);
            advanced.Optional("m_defaultTaskIcon", m_advanced.m_defaultTaskIcon);
            m_advanced.m_audioCue.Deserialize(advanced, "m_audioCue");
        },
        false);
}

// Zero stands for "no trigger"; callers test for it before they touch the animator.
int GenericAnimationStep::Trigger() const {
    switch (m_triggerType) {
        case TriggerType::Generic:
            return FINISHED_GENERIC;
        case TriggerType::Vital:
            return FINISHED_VITAL;
        case TriggerType::Contextual:
            return FINISHED_CONTEXTUAL;
        case TriggerType::None:
            break;
    }
    return 0;
}

// The cast leaves null when the step belongs to another kind of sequence; the methods below check
// for that and then do without the owner's components.
void GenericAnimationStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    m_animationSequence = dynamic_cast<GenericAnimationSequence*>(sequence);
}

void GenericAnimationStep::Start() {
    SequenceStep::Start();
    // The hash is worked out on the first start and kept; -1 marks it as not yet computed.
    if (m_animId == -1)
        m_animId = platform::Animator::StringToHash(m_animationName);
    EquipmentHelper* equipment =
        m_animationSequence != nullptr ? m_animationSequence->Equipment() : nullptr;
    // The held item is hidden during the animation; End shows it again.
    if (equipment != nullptr && equipment->PrimaryItem() != nullptr)
        equipment->PrimaryItem()->gameObject()->SetActive(false);
    const std::shared_ptr<GenericAnimationSequenceParam> param = SequenceParam();
    // The callback must be copied before PlayAnimation, which can end the step at once and would
    // otherwise have nobody to tell. The resets below are needed because the same step object
    // serves every play.
    m_callback = param != nullptr ? param->GetCallback() : nullptr;
    m_isBlendingOut = false;
    m_framesPressingInput = 0;
    m_extraElapsed = 0.0f;
    PlayAnimation();
    // A missing animator state has ended the step already.
    if (!IsRunning())
        return;
    // The longer of wish and minimum wins: a wish of 0.2 s with a minimum of 1 s plays 1 s.
    // Without a record the minimum alone counts.
    m_timer.SetTime(std::max(param != nullptr ? param->Duration() : 0.0f, m_minAnimTime));
}

void GenericAnimationStep::PlayAnimation() {
    if (m_lockMovement)
        LockMovement();
    GenericAnimationSequence* sequence = m_animationSequence;
    if (sequence == nullptr)
        return;
    if (EquipmentHelper* equipment = sequence->Equipment())
        equipment->ToggleEquipmentAnimatorLayer(false);
    // The animator may not have been there when the owner was set, so it is looked up once more
    // and stored in the sequence for later use.
    if (sequence->Animator() == nullptr) {
        auto* helper = Owner() != nullptr ? Owner()->GetComponent<AnimatorHelper>() : nullptr;
        if (helper != nullptr)
            sequence->SetAnimator(helper->GetAnimator());
    }
    platform::Animator* animator = sequence->Animator();
    if (animator == nullptr)
        return;
    HumanAnimatorHelper* human = sequence->HumanHelper();
    // Layer 0 also serves an upper-body step whose owner has no human helper.
    int layer = 0;
    if (m_maskType == MaskType::UpperBody && human != nullptr) {
        layer = HumanAnimatorHelper::UPPER_BODY_LAYER_INT;
    } else if (m_maskType != MaskType::None && m_maskType != MaskType::UpperBody) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Mask index for type {0} not known", int(m_maskType)));
    }
    // A missing state ends the step as a success, so the requester is told true and carries on.
    // The lock and the equipment layer are already changed by now, and End restores both.
    if (!animator->HasState(layer, m_animId)) {
        platform::Debug::LogError("[ERROR] Animator state " + m_animationName +
                                  " not found! Check for typos");
        End(SequenceEndModes::Success);
        return;
    }
    PlaySound();
    sequence->DisableIK();
    if (human != nullptr) {
        if (m_maskType == MaskType::UpperBody)
            human->ToggleUpperBody(true);
        else if (m_maskType != MaskType::None)
            platform::Debug::LogError(
                platform::Format("[ERROR] Mask type {0} not handled", int(m_maskType)));
    }
    // End sets the trigger even if the blend-out has set it before, so one may be left over from
    // an earlier play. Uncleared, it could make the animator leave the new animation straight
    // away.
    if (const int trigger = Trigger(); trigger != 0)
        animator->ResetTrigger(trigger);
    animator->CrossFadeInFixedTime(m_animId, m_advanced.m_blendInTime, layer);
}

void GenericAnimationStep::Update() {
    if (!IsRunning())
        return;
    // The time spent in the background is added to one update only and then cleared, so it counts
    // once.
    if (m_advanced.m_taskIsUTC) {
        m_timer.Update(platform::Time::unscaledDeltaTime() + m_extraElapsed);
        m_extraElapsed = 0.0f;
    } else {
        m_timer.Update(platform::Time::deltaTime());
    }
    // The abort is tested before the timer, so a step that is aborted on its last frame ends as
    // cancelled. Steps that do not lock movement cannot be aborted this way.
    if (m_lockMovement && AbortByMoving()) {
        End(SequenceEndModes::Cancel);
        return;
    }
    // The trigger fires early so that the way out overlaps the end of the timer: with 2 s and a
    // blend-out of 0.25 s it fires after about 1.75 s. The flag keeps this to one time per play,
    // and with a blend-out of zero the trigger waits for End.
    if (!m_isBlendingOut && m_advanced.m_blendOutTime > 0.0f &&
        m_timer.GetTimeLeft() < m_advanced.m_blendOutTime) {
        m_isBlendingOut = true;
        StopSound();
        SetTrigger();
    }
    if (m_timer.HasFinished())
        End(SequenceEndModes::Success);
}

// Only the local player's own stick can abort. It has to be held for ten updates in a row, so a
// brief nudge does not cancel the animation.
bool GenericAnimationStep::AbortByMoving() {
    if (!m_advanced.m_canAbort || m_animationSequence == nullptr)
        return false;
    game::Survivor* survivor = m_animationSequence->Survivor();
    InputController* input = m_animationSequence->Input();
    if (survivor == nullptr || !survivor->IsLocalPlayer() || input == nullptr)
        return false;
    // The threshold applies to the squared length: a push of 0.8 gives 0.64 and counts, one of 0.7
    // gives 0.49 and resets the count. The tenth counted frame returns true, as 10 > 9.
    if (input->MovementAxisInput().sqrMagnitude() > MOV_AXIS_SQR_THRESHOLD) {
        ++m_framesPressingInput;
        return m_framesPressingInput > FRAMES_PRESSING_INPUT - 1;
    }
    m_framesPressingInput = 0;
    return false;
}

void GenericAnimationStep::End(SequenceEndModes endMode) {
    // The base end may end the whole sequence and recycle its record: what
    // follows uses only the step's own copies.
    SequenceStep::End(endMode);
    EquipmentHelper* equipment =
        m_animationSequence != nullptr ? m_animationSequence->Equipment() : nullptr;
    if (equipment != nullptr && equipment->PrimaryItem() != nullptr)
        equipment->PrimaryItem()->gameObject()->SetActive(true);
    // Needed here as well, because a cancelled step, or one without a blend-out time, has not set
    // its trigger yet.
    SetTrigger();
    if (equipment != nullptr)
        equipment->ToggleEquipmentAnimatorLayer(true);
    UnlockMovement();
    // The callback is moved to a local and the member cleared before the call, so it is told one
    // outcome only, and a callback that starts this step again does not lose the new one it
    // stores.
    if (GenericAnimationSequenceParam::Callback callback = std::move(m_callback)) {
        m_callback = nullptr;
        callback(endMode == SequenceEndModes::Success);
    }
    HumanAnimatorHelper* human =
        m_animationSequence != nullptr ? m_animationSequence->HumanHelper() : nullptr;
    const int layer =
        m_maskType == MaskType::UpperBody ? HumanAnimatorHelper::UPPER_BODY_LAYER_INT : 0;
    // After a cancel or an override the body is sent back explicitly, on the layer the animation
    // used.
    if (endMode != SequenceEndModes::Success && human != nullptr)
        human->ToIdleOrLocomotion(TRANSITION, layer);
    StopSound();
    if (human != nullptr && m_maskType == MaskType::UpperBody)
        human->ToggleUpperBody(false);
}

// The name is compared with the animator state, not the step name: a step "Searching" that plays
// "Search" merges a request for "Search". With a trigger type, a 2 s request merged after 1 s runs
// 2 s more; without one, the remaining 1 s just runs out.
bool GenericAnimationStep::TryMerge(GenericAnimationSequenceParam& param) {
    if (param.AnimationName() != m_animationName)
        return false;
    if (m_triggerType != TriggerType::None)
        m_timer.SetTime(std::max(param.Duration(), m_minAnimTime));
    // The new callback is in place before the old one is told false, so an old callback that makes
    // another request finds the step in a consistent state.
    GenericAnimationSequenceParam::Callback old = std::move(m_callback);
    m_callback = param.GetCallback();
    if (old)
        old(false);
    return true;
}

void GenericAnimationStep::SetFocusedAndRunning(bool focusedAndRunning) {
    if (!m_advanced.m_taskIsUTC)
        return;
    if (!focusedAndRunning) {
        m_pausedAt = NakamaSessionManager::UtcNow();
        return;
    }
    // Assigned, not added: pause and focus can both report the same return, and 30 s away must
    // then count as 30, not 60. A clock that was set back gives a negative span, which is ignored.
    const double seconds = (NakamaSessionManager::UtcNow() - m_pausedAt).TotalSeconds();
    if (seconds > 0.0)
        m_extraElapsed = static_cast<float>(seconds);
}

void GenericAnimationStep::SetTrigger() {
    platform::Animator* animator =
        m_animationSequence != nullptr ? m_animationSequence->Animator() : nullptr;
    if (const int trigger = Trigger(); animator != nullptr && trigger != 0)
        animator->SetTrigger(trigger);
}

void GenericAnimationStep::LockMovement() {
    BaseMovementController* movement =
        m_animationSequence != nullptr ? m_animationSequence->Movement() : nullptr;
    // The flag keeps locks and unlocks paired, one of each per play. Actors managed elsewhere are
    // not locked, as their movement is not decided here.
    if (m_isLocked || movement == nullptr || !m_animationSequence->IsManagedLocally())
        return;
    movement->LockAiming(BaseMovementController::LockAction::Lock);
    movement->LockOverrideDirection(BaseMovementController::LockAction::Lock);
    // A zero override direction holds the actor still while the lock is on.
    movement->SetOverrideMovementDirection(platform::Vector3{});
    m_isLocked = true;
}

void GenericAnimationStep::UnlockMovement() {
    // This tests only the flag and not who manages the actor, so a lock once taken is given back
    // even if the management has changed since.
    if (!m_isLocked)
        return;
    m_isLocked = false;
    BaseMovementController* movement =
        m_animationSequence != nullptr ? m_animationSequence->Movement() : nullptr;
    if (movement == nullptr)
        return;
    movement->SetOverrideMovementDirection(platform::Vector3{});
    movement->LockAiming(BaseMovementController::LockAction::Unlock);
    movement->LockOverrideDirection(BaseMovementController::LockAction::Unlock);
}

void GenericAnimationStep::PlaySound() {
    // The flag stops a second sound until StopSound clears it; a step without a cue definition
    // stays silent.
    if (m_advanced.m_audioCue.GetAudioCueSO() == nullptr || m_isAudioPlaying)
        return;
    const platform::Vector3 position =
        Owner() != nullptr ? Owner()->transform()->position() : platform::Vector3{};
    m_advanced.m_audioCue.PlaySound(position, DamageGroups::None, HearingIntensities::None);
    m_isAudioPlaying = true;
}

// The cues of this build play one-shot clips only, so there is no loop to stop.
void GenericAnimationStep::StopSound() {
    m_isAudioPlaying = false;
}

// --- GenericAnimationSequence ------------------------------------------------

void GenericAnimationSequence::Deserialize(platform::JsonReader& reader) {
    Sequence::Deserialize(reader);
    // Clearing first keeps a second read from appending to the old steps. They are held by
    // pointer, so a registered step keeps its address when the vector grows.
    m_animationSteps.clear();
    reader.Array(
        "m_animationSteps",
        [this](platform::JsonReader& element, size_t) {
            auto step = std::make_unique<GenericAnimationStep>();
            step->Deserialize(element);
            m_animationSteps.push_back(std::move(step));
        },
        false);
}

void GenericAnimationSequence::RegisterSteps() {
    // The order in the template matters: a step's index is what the state block carries, so all
    // peers need the same list in the same order.
    for (const auto& step : m_animationSteps) {
        if (step != nullptr)
            RegisterStep(*step);
    }
}

void GenericAnimationSequence::SetOwner(platform::GameObject* owner) {
    Sequence::SetOwner(owner);
    if (owner == nullptr)
        return;
    m_helper = owner->GetComponent<AnimatorHelper>();
    // The same component seen as its human kind; null for an actor with another helper, and the
    // upper-body handling is then skipped.
    m_humanHelper = dynamic_cast<HumanAnimatorHelper*>(m_helper.Get());
    m_animator = m_helper ? m_helper->GetAnimator() : nullptr;
    m_serverEntity = owner->GetComponent<ServerEntity>();
    m_survivor = owner->GetComponent<game::Survivor>();
    m_movement = owner->GetComponent<BaseMovementController>();
    m_equipment = owner->GetComponent<EquipmentHelper>();
    m_input = owner->GetComponent<InputController>();
}

bool GenericAnimationSequence::IsManagedLocally() const {
    // An owner without a server entity counts as not managed locally, so its movement is not
    // locked.
    return m_serverEntity && m_serverEntity->IsManagedLocally();
}
EquipmentHelper* GenericAnimationSequence::Equipment() const {
    return m_equipment.Get();
}
InputController* GenericAnimationSequence::Input() const {
    return m_input.Get();
}
game::Survivor* GenericAnimationSequence::Survivor() const {
    return m_survivor.Get();
}
BaseMovementController* GenericAnimationSequence::Movement() const {
    return m_movement.Get();
}
platform::Animator* GenericAnimationSequence::Animator() const {
    return m_animator.Get();
}
void GenericAnimationSequence::SetAnimator(platform::Animator* animator) {
    m_animator = animator;
}
HumanAnimatorHelper* GenericAnimationSequence::HumanHelper() const {
    return m_humanHelper.Get();
}

GenericAnimationStep* GenericAnimationSequence::GetStepForAnimation(const std::string& name) const {
    // Two full passes instead of one test of both fields, so that a name match late in the list
    // still beats a state match ahead of it.
    for (const auto& step : m_animationSteps) {
        if (step != nullptr && step->Name() == name)
            return step.get();
    }
    for (const auto& step : m_animationSteps) {
        if (step != nullptr && step->AnimationName() == name)
            return step.get();
    }
    return nullptr;
}

void GenericAnimationSequence::Play(int sequencePlayId,
                                    std::shared_ptr<GenericAnimationSequenceParam> sequenceParam,
                                    SequencePlayer* sequencePlayer) {
    Sequence::Play(sequencePlayId, sequenceParam, sequencePlayer);
    const std::string name = sequenceParam != nullptr ? sequenceParam->AnimationName() : "";
    if (GenericAnimationStep* step = GetStepForAnimation(name)) {
        StartStep(*step, true);
        return;
    }
    // A record read from a state block has an index but no animation name, so it is meant to
    // arrive here. The range check guards against an index that this template does not have.
    if (sequenceParam != nullptr && sequenceParam->StepIndex() >= 0 &&
        sequenceParam->StepIndex() < GetStepsCount()) {
        StartStep(sequenceParam->StepIndex(), true, SequenceEndModes::Overriden);
        return;
    }
    platform::Debug::LogError("[ERROR] No step found for animation: " + name);
    // No step will run to report the outcome, so it is told here, as true, although the sequence
    // itself ends with an error. It comes before End, which may recycle the record.
    if (sequenceParam != nullptr && sequenceParam->GetCallback())
        sequenceParam->GetCallback()(true);
    End(SequenceEndModes::Error);
}

void GenericAnimationSequence::StepEnded(SequenceStepBase* step, SequenceEndModes endMode) {
    Sequence::StepEnded(step, endMode);
    // The base handles the step first; if no step is current afterwards, the sequence ends with
    // the mode of the step that ended last.
    if (CurrentStep() == nullptr)
        End(endMode);
}

void GenericAnimationSequence::End(SequenceEndModes endMode) {
    Sequence::End(endMode);
}

bool GenericAnimationSequence::TryMerge(GenericAnimationSequenceParam& param) {
    // The record's comparison accepts any other record, so in practice the running step decides by
    // its animation.
    if (Params() == nullptr || !Params()->IsEqualTo(&param))
        return false;
    auto* step = dynamic_cast<GenericAnimationStep*>(CurrentStep());
    return step != nullptr && step->TryMerge(param);
}

void GenericAnimationSequence::Serialize(platform::BinaryWriter& writer) const {
    Sequence::Serialize(writer);
    const std::shared_ptr<GenericAnimationSequenceParam> params = Params();
    // The wished duration is sent, not the time left or the step's minimum; the receiving step
    // applies its own minimum again.
    SerializationExt::WriteLowPrecisionFloat(writer, params != nullptr ? params->Duration() : 0.0f,
                                             0.0f, kMaxSyncedDuration);
}

SequenceState GenericAnimationSequence::Deserialize(platform::BinaryReader& reader) const {
    // The base fields must be read first, in the order Serialize writes them. The new record gets
    // no callback, so a remote copy reports to nobody.
    SequenceState state = Sequence::Deserialize(reader);
    auto params = std::make_shared<GenericAnimationSequenceParam>(SequenceType());
    params->SetDuration(SerializationExt::ReadLowPrecisionFloat(reader, 0.0f, kMaxSyncedDuration));
    params->SetStepIndex(state.StepIndex);
    state.Params = params;
    return state;
}

void GenericAnimationSequence::PassFocus(bool focusedAndRunning) {
    if (auto* step = dynamic_cast<GenericAnimationStep*>(CurrentStep()))
        step->SetFocusedAndRunning(focusedAndRunning);
}

void GenericAnimationSequence::OnApplicationPause(bool paused) {
    // Pause and focus have opposite senses, hence the negation.
    PassFocus(!paused);
}
void GenericAnimationSequence::OnApplicationFocus(bool focused) {
    PassFocus(focused);
}

}  // namespace game
