/*
 * Plays a hit reaction as a sequence of one step and keeps the actor's movement locked while it
 * runs. Play takes the lock and starts the step, which hands the hit to the HitFeedbackController
 * and, on the managing device, ends once no feedback is active. StepEnded then unlocks the
 * movement and ends the sequence, while End also covers plays stopped from outside. These paths
 * share m_locksHeld, which pairs each lock with one unlock. Serialize and Deserialize must keep
 * the same fields, widths and order.
 */
#include "combat/DamageSequence.h"

#include "actors/actions/AnimatorHelper.h"
#include "actors/actions/BaseMovementController.h"
#include "combat/HitFeedbackController.h"
#include "core/util/PeltoExtensionMethods.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/FeetController.h"
#include "realtime/RTPlayerMovement.h"
#include "realtime/RtNpcMovement.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(DamageSequence);

namespace {
// A value with no entry in EnumNames, such as an odd byte taken from a state stream, is printed as
// its number instead of being lost.
template <class E>
std::string NameOf(E value) {
    for (const auto& [name, candidate] : EnumNames(E{})) {
        if (candidate == value)
            return std::string(name);
    }
    return std::to_string(static_cast<int>(value));
}

std::string ToText(const platform::Vector3& v) {
    return platform::Format("({0:F2}, {1:F2}, {2:F2})", v.x, v.y, v.z);
}
}  // namespace

// --- DamageSequenceParam ------------------------------------------------------

void DamageSequenceParam::Recycle(bool recycleAll) {
    SequenceParam::Recycle(recycleAll);
    DamageSourceId = -1;
    HitForce = HitForceTypes::None;
    AttackDirection = AttackDirections::None;
    DamageOrigin = platform::Vector3();
}

bool DamageSequenceParam::IsEqualTo(const SequenceParam* other) const {
    // The cast gives null both for a null argument and for a parameter of another type, so it has
    // to be tested before any field is read.
    const auto* o = dynamic_cast<const DamageSequenceParam*>(other);
    return o != nullptr && SequenceParam::IsEqualTo(other) && o->DamageSourceId == DamageSourceId &&
           o->AttackDirection == AttackDirection && o->HitForce == HitForce &&
           (o->DamageOrigin - DamageOrigin).sqrMagnitude() <= 0.1f;
}

std::string DamageSequenceParam::ToString() const {
    return platform::Format("{0}, {1}: {2}, {3}: {4}, {5}: {6}, {7}: {8}",
                            SequenceParam::ToString(), "DamageSourceId", DamageSourceId, "HitForce",
                            NameOf(HitForce), "AttackDirection", NameOf(AttackDirection),
                            "DamageOrigin", ToText(DamageOrigin));
}

// --- DamageWithMovementStep -------------------------------------------------

void DamageWithMovementStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    if (owner == nullptr)
        return;
    m_hitFeedbackController = owner->GetComponent<HitFeedbackController>();
    m_animatorHelper = owner->GetComponent<AnimatorHelper>();
    m_feetController = owner->GetComponent<FeetController>();
    m_rtPlayerMovement = owner->GetComponent<RTPlayerMovement>();
    m_rtNpcPlayerMovement = owner->GetComponent<RtNpcMovement>();
    PeltoExtensionMethods::GetRequiredComponent(owner, m_serverEntity);
}

// An actor without an entity counts as managed elsewhere: its reaction applies no movement, and
// its step waits for an End from outside.
bool DamageWithMovementStep::IsManagedHere() const {
    const ServerEntity* entity = m_serverEntity.Get();
    return entity != nullptr && entity->IsManagedLocally();
}

void DamageWithMovementStep::Start() {
    SequenceStep::Start();
    const std::shared_ptr<DamageSequenceParam> param = SequenceParam();
    if (HitFeedbackController* feedback = m_hitFeedbackController.Get()) {
        // Set before ReceiveAttack, so the reaction already starts with the right choice: only the
        // managing device lets it move the actor.
        feedback->SetApplyMovement(IsManagedHere());
        if (param != nullptr)
            feedback->ReceiveAttack(param->AttackDirection, param->HitForce, param->DamageOrigin);
    } else if (!m_missingFeedbackLogged) {
        m_missingFeedbackLogged = true;
        platform::GameObject* owner = Owner();
        platform::Debug::LogError("[ERROR] There is no HitFeedbackController in " +
                                  (owner != nullptr ? owner->name() : std::string("None")));
    }
    // The walking particles stay off for the length of the step; End turns them on again whatever
    // the end mode.
    if (FeetController* feet = m_feetController.Get())
        feet->ToggleWalkMoveParticles(false);
}

void DamageWithMovementStep::Update() {
    SequenceStep::Update();
    if (!IsManagedHere())
        return;
    // Without a hit feedback nothing can hold the actor: it is released at
    // once instead of staying locked for good.
    const HitFeedbackController* feedback = m_hitFeedbackController.Get();
    // This also ends a play whose reaction never became active, for example for want of its
    // parameter asset, so the movement lock does not outlast it.
    if (feedback == nullptr || !feedback->IsSomeFeedbackActive())
        End(SequenceEndModes::Success);
}

void DamageWithMovementStep::End(SequenceEndModes endMode) {
    SequenceStep::End(endMode);
    if (FeetController* feet = m_feetController.Get())
        feet->ToggleWalkMoveParticles(true);
}

// --- DamageSequence -----------------------------------------------------------

void DamageSequence::RegisterSteps() {
    RegisterStep(m_damageWithMovement);
}

void DamageSequence::SetOwner(platform::GameObject* owner) {
    Sequence::SetOwner(owner);
    // A null owner clears the reference, and locking then has no controller to act on.
    m_movementController =
        owner != nullptr ? owner->GetComponent<BaseMovementController>() : nullptr;
}

ErrorRegistry& DamageSequence::CanBePlayed(const std::shared_ptr<DamageSequenceParam>& param) {
    ErrorRegistry& errors = Sequence::CanBePlayed(param);
    // Missing parameters count as force None and are refused. The error is added to whatever the
    // base has already found.
    const HitForceTypes force = param != nullptr ? param->HitForce : HitForceTypes::None;
    if (force != HitForceTypes::Light && force != HitForceTypes::KnockBack)
        errors.AddError(INVALID_HIT_FORCE, true);
    return errors;
}

void DamageSequence::Play(int sequencePlayId, std::shared_ptr<DamageSequenceParam> sequenceParam,
                          SequencePlayer* sequencePlayer) {
    Sequence::Play(sequencePlayId, std::move(sequenceParam), sequencePlayer);
    // A hit may restart the sequence while the lock is still held. Locking only once keeps it
    // matched with the single unlock in ReleaseMovement.
    if (!m_locksHeld) {
        if (BaseMovementController* movement = m_movementController.Get())
            movement->ToggleAll(BaseMovementController::LockAction::Lock);
        m_locksHeld = true;
    }
    // Comes after the lock: if the step ended straight away, StepEnded would find the lock already
    // taken and could give it back.
    StartStep(m_damageWithMovement, false);
}

void DamageSequence::ReleaseMovement() {
    if (!m_locksHeld)
        return;
    // Cleared before unlocking, so the second call that follows when StepEnded goes on to End does
    // nothing.
    m_locksHeld = false;
    if (BaseMovementController* movement = m_movementController.Get())
        movement->ToggleAll(BaseMovementController::LockAction::Unlock);
}

void DamageSequence::StepEnded(SequenceStepBase* step, SequenceEndModes endMode) {
    // Read before the base call, which may change the current step. The end of any other step must
    // neither unlock the actor nor end the play.
    const bool wasCurrent = step == CurrentStep();
    Sequence::StepEnded(step, endMode);
    if (!wasCurrent)
        return;
    ReleaseMovement();
    End(endMode);
}

void DamageSequence::End(SequenceEndModes endMode) {
    // Nothing is running, so there is nothing to end. StepEnded unlocks before it calls End, so
    // this return cannot leave its lock held.
    if (RunningMode() == SequenceRunningModes::None)
        return;
    Sequence::End(endMode);
    // A play ended before its step started, or whose step had ended already.
    ReleaseMovement();
}

BaseSequence::SequenceSyncReason DamageSequence::HaveToSyncSequence(const SequenceParam* newParams,
                                                                    int newStepIndex) const {
    const SequenceSyncReason reason = Sequence::HaveToSyncSequence(newParams, newStepIndex);
    // Only this one reason is overruled; any other difference the base reports still asks for a
    // sync.
    if (reason == SequenceSyncReason::DifferentStepIndex &&
        newStepIndex == m_damageWithMovement.Index())
        return SequenceSyncReason::NoNeedToSync;
    return reason;
}

void DamageSequence::Serialize(platform::BinaryWriter& writer) const {
    Sequence::Serialize(writer);
    const std::shared_ptr<DamageSequenceParam> params = Params();
    // Without parameters the defaults are written, so the block keeps its length and a reader
    // stays aligned.
    const DamageSequenceParam none;
    const DamageSequenceParam& p = params != nullptr ? *params : none;
    // Only the low 16 bits survive: an id of 70000 would arrive as 4464.
    writer.Write(static_cast<uint16_t>(static_cast<uint32_t>(p.DamageSourceId) & 0xFFFFu));
    writer.Write(static_cast<uint8_t>(p.AttackDirection));
    writer.Write(static_cast<uint8_t>(p.HitForce));
    writer.Write(p.DamageOrigin.x);
    writer.Write(p.DamageOrigin.y);
    writer.Write(p.DamageOrigin.z);
}

SequenceState DamageSequence::Deserialize(platform::BinaryReader& reader) const {
    SequenceState state = Sequence::Deserialize(reader);
    // A new object is filled for the returned state; the parameters of the running play are left
    // alone.
    auto params = std::make_shared<DamageSequenceParam>(SequenceTypes::Damage);
    params->DamageSourceId = reader.ReadUInt16();
    params->AttackDirection = static_cast<AttackDirections>(reader.ReadByte());
    params->HitForce = static_cast<HitForceTypes>(reader.ReadByte());
    params->DamageOrigin.x = reader.ReadSingle();
    params->DamageOrigin.y = reader.ReadSingle();
    params->DamageOrigin.z = reader.ReadSingle();
    state.Params = params;
    return state;
}

}  // namespace game
