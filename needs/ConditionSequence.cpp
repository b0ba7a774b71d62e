/*
 * Plays a condition on an actor as a sequence, with one step object for each condition type it
 * supports. RequestCondition hands a request to the state switcher; Play picks the step by type,
 * StartStep gives it its running time, and the step's Start, Update and End drive animation,
 * movement lock, particles, sounds and markers. ConditionStep::End undoes what the shared helpers
 * set up, so a derived End cleans up its own part and then calls it. When the current step ends by
 * itself, StepEnded ends the sequence; m_replacingStep and m_ending hold that back during a step
 * change or a running End.
 */
#include "needs/ConditionSequence.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "actors/actions/AnimatorHelper.h"
#include "actors/actions/BaseMovementController.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "actors/stats/ActorAnchorModule.h"
#include "combat/DamageTarget.h"
#include "core/input/InputController.h"
#include "core/pools/Prefabs.h"
#include "creatures/AIMovementHelper.h"
#include "needs/ConditionData.h"
#include "needs/Immunities.h"
#include "needs/VitalStatesController.h"
#include "platform/animation/Animator.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/EquipmentHelper.h"
#include "player/HumanController.h"
#include "player/Survivor.h"
#include "realtime/ServerEntity.h"
#include "ui/floating/FloatingUI.h"
#include "ui/floating/FloatingUIManager.h"
#include "ui/floating/GenericFloatingTaskUI.h"

namespace game {

REGISTER_COMPONENT(ConditionSequence);
REGISTER_ASSET(ConditionSequenceParamSO);

namespace {

using LockAction = BaseMovementController::LockAction;
using platform::Vector3;

// Spherical interpolation of two directions: the angle between them and
// their lengths are interpolated, so a turning direction keeps its speed.
Vector3 SlerpDirection(Vector3 from, Vector3 to, float t) {
    t = platform::Mathf::Clamp01(t);
    const float fromLength = from.magnitude();
    const float toLength = to.magnitude();
    // A vector this short has no usable direction and would make the divisions below blow up, so
    // the plain blend is used.
    if (fromLength < 1e-5f || toLength < 1e-5f)
        return Vector3::Lerp(from, to, t);
    const Vector3 a = from / fromLength;
    const Vector3 b = to / toLength;
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN.
    const float dot = std::clamp(Vector3::Dot(a, b), -1.0f, 1.0f);
    const float angle = std::acos(dot);
    // The length is blended apart from the turn: going from length 1 to length 3 at t = 0.5 gives
    // length 2 at half the angle.
    const float length = fromLength + (toLength - fromLength) * t;
    // Nearly parallel directions have a cross product too small to serve as an axis, but blending
    // them straight and normalizing is accurate enough at this angle.
    if (angle < 1e-4f)
        return Vector3::Lerp(a, b, t).normalized() * length;
    Vector3 axis = Vector3::Cross(a, b);
    if (axis.sqrMagnitude() < 1e-10f) {  // opposite: turn about any perpendicular
        // This cross product vanishes as well when the direction is vertical, so the right vector
        // is tried next; a vertical direction is not parallel to that one.
        axis = Vector3::Cross(a, Vector3::up());
        if (axis.sqrMagnitude() < 1e-10f)
            axis = Vector3::Cross(a, Vector3::right());
    }
    const platform::Quaternion turn =
        platform::Quaternion::AngleAxis(angle * t * platform::Mathf::Rad2Deg, axis.normalized());
    return (turn * a) * length;
}

// Whole seconds, truncated toward zero, in the low 16 bits. No time left (or
// no number) is 0: a remote copy never runs a step for 18 hours because a
// timer overshot.
uint16_t WholeSeconds(float seconds) {
    // The negated test also catches NaN, since a comparison with NaN is false.
    if (!(seconds > 0.0f))
        return 0;
    const double truncated = std::trunc(static_cast<double>(seconds));
    // Converting a double beyond the int64_t range is undefined behaviour, so huge and infinite
    // times are answered before the cast.
    if (truncated >= static_cast<double>(std::numeric_limits<int64_t>::max()))
        return 0xFFFF;
    // 12.9 gives 12. Values above 65535 keep their low 16 bits: 70000 gives 70000 - 65536 = 4464.
    return static_cast<uint16_t>(static_cast<int64_t>(truncated) & 0xFFFF);
}

void ReadTemplateId(platform::JsonReader& reader, std::string_view key, std::string& out) {
    reader.Optional(key, out);
}

}  // namespace

// --- ConditionSequenceParam --------------------------------------------------

bool ConditionSequenceParam::IsEqualTo(const SequenceParam* sequenceParam) const {
    // The cast yields null for a null argument and for a parameter of another class, and both
    // compare as unequal. ActiveTime and IsIndefinite are not compared here, so a different time
    // alone does not make two requests differ in this part of the test.
    const auto* other = dynamic_cast<const ConditionSequenceParam*>(sequenceParam);
    return SequenceParam::IsEqualTo(sequenceParam) && other != nullptr &&
           other->m_conditionType == m_conditionType;
}

std::string ConditionSequenceParam::ToString() const {
    return platform::Format("SequenceType: {0} ConditionType: {1} ActiveTime: {2}", m_sequenceType,
                            static_cast<int32_t>(m_conditionType), ActiveTime);
}

// Puts the fields added by this class back to "no condition", so a reused object carries nothing
// over from its last request.
void ConditionSequenceParam::Recycle(bool recycleAll) {
    SequenceParam::Recycle(recycleAll);
    m_conditionType = ConditionTypes::None;
    ActiveTime = 0.0f;
    IsIndefinite = false;
}

void ConditionSequenceParam::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_sequenceType", m_sequenceType, SequenceTypeNames());
    reader.OptionalEnum("m_conditionType", m_conditionType, kConditionTypesNames);
    // The negated comparison reports NaN along with negative times.
    if (reader.Optional("ActiveTime", ActiveTime) && !(ActiveTime >= 0.0f))
        reader.Error("ActiveTime", "must not be negative");
    reader.Optional("IsIndefinite", IsIndefinite);
}

// --- ConditionStep -----------------------------------------------------------

int ConditionStep::HAS_CONDITION() {
    // The hash is computed on the first call and kept, so later calls cost no string work. The two
    // functions below do the same.
    static const int hash = platform::Animator::StringToHash("HasCondition");
    return hash;
}

int ConditionStep::CONDITION_INDEX() {
    static const int hash = platform::Animator::StringToHash("ConditionIndex");
    return hash;
}

int ConditionStep::FINISHED_VITAL_ACTION() {
    static const int hash = platform::Animator::StringToHash("FinishedVitalAction");
    return hash;
}

// Looks up the components the step works with once, so the per-frame code needs no search. Any of
// them may be missing on an owner, which is why the helpers test each reference before use. A null
// owner reaches only the base class.
void ConditionStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    if (owner == nullptr)
        return;
    m_movement = owner->GetComponent<BaseMovementController>();
    m_vital = owner->GetComponent<VitalStatesController>();
    m_anchor = owner->GetComponent<ActorAnchorModule>();
    m_equipment = owner->GetComponent<EquipmentHelper>();
    m_immunities = owner->GetComponent<Immunities>();
    // FindAnimator returns the cached animator if there is one, so without this reset the step
    // would go on driving the animator of the previous owner.
    m_animator = nullptr;
    FindAnimator();
    m_serverEntity = owner->GetComponent<ServerEntity>();
    m_survivor = owner->GetComponent<Survivor>();
}

// Returns the cached animator or asks the owner's AnimatorHelper for it again. An animator that
// was not there yet in SetOwner is thus picked up when an animation starts. Update and
// StopAnimation use only the cached one.
platform::Animator* ConditionStep::FindAnimator() {
    if (platform::Animator* animator = m_animator.Get())
        return animator;
    platform::GameObject* owner = Owner();
    auto* helper = owner != nullptr ? owner->GetComponent<AnimatorHelper>() : nullptr;
    if (helper != nullptr)
        m_animator = helper->GetAnimator();
    return m_animator.Get();
}

// Needs ActiveTime to be set beforehand, since the timer is loaded from it here;
// ConditionSequence::StartStep takes care of that. m_isImmune is worked out once per start, so an
// immunity gained while the step runs does not change it.
void ConditionStep::Start() {
    SequenceStep::Start();
    m_isImmune = ImmuneTo(m_conditionType);
    const auto param = SequenceParam();
    // Without a parameter the step counts as limited and ends when its timer does.
    m_isIndefinite = param != nullptr && param->IsIndefinite;
    m_timer.SetTime(ActiveTime);
    m_damageTimer.Reset();
}

// May end the step from within, which is why the derived Update methods test IsRunning() after
// calling this one and before touching their effects.
void ConditionStep::Update() {
    SequenceStep::Update();
    m_timer.Update(platform::Time::deltaTime());
    // Fires the exit trigger during the last m_blendOutTime seconds, so the animation can blend
    // out before the step ends. With 0.5 that begins once less than half a second is left; with 0
    // this trigger is not used.
    if (m_blendOutTime > 0.0f && IsFinishing()) {
        if (platform::Animator* animator = m_animator.Get())
            animator->SetTrigger(FINISHED_VITAL_ACTION());
    }
    // An indefinite step ignores its timer and runs until something else ends it.
    if (!m_isIndefinite && m_timer.HasFinished())
        End(SequenceEndModes::Success);
}

// Undoes the shared effects for any end mode; the calls also work when the step never started the
// effect in question. The base End goes last, so whatever it sets off finds the movement unlocked
// and the animator flags cleared.
void ConditionStep::End(SequenceEndModes endMode) {
    m_timer.Reset();
    m_damageTimer.Reset();
    StopParticles();
    StopAnimation();
    // A cancelled step stops before the marker's own time is up, so the marker has to be cancelled
    // with it.
    if (endMode == SequenceEndModes::Cancel)
        HideFloatingUI();
    else
        m_floatingInstance = nullptr;  // it runs out by itself
    SequenceStep::End(endMode);
}

GenericFloatingTaskUI* ConditionStep::FloatingInstance() const {
    return m_floatingInstance.Get();
}

Vector3 ConditionStep::Position() const {
    const platform::GameObject* owner = Owner();
    return owner != nullptr ? owner->transform()->position() : Vector3::zero();
}

bool ConditionStep::IsFinishing() const {
    return m_timer.GetTimeLeft() < m_blendOutTime;
}

// For a survivor the answer rests on the local player test alone, and the server entity is not
// asked. An owner with neither component is not managed locally, so it gets no floating marker and
// no steering from here.
bool ConditionStep::IsManagedLocally() const {
    if (const Survivor* survivor = m_survivor.Get())
        return survivor->IsLocalPlayer();
    const ServerEntity* entity = m_serverEntity.Get();
    return entity != nullptr && entity->IsManagedLocally();
}

// Takes over only the time left; the entry's type and its indefinite flag have no effect on the
// step.
void ConditionStep::SetConditionData(const ConditionData& data) {
    RestartTimer(data.TimeLeft());
}

// Replaces the remaining time without restarting the step: ActiveTime keeps its value, and
// schedules already derived from it, such as those of the bowel and nausea steps, do not move.
void ConditionStep::RestartTimer(float timeLeft) {
    m_timer.SetTime(timeLeft);
}

// An owner without an Immunities component is immune to nothing.
bool ConditionStep::ImmuneTo(ConditionTypes type) const {
    const Immunities* immunities = m_immunities.Get();
    return immunities != nullptr && immunities->IsImmuneTo(type);
}

void ConditionStep::Deserialize(platform::JsonReader& reader) {
    if (reader.Optional("m_blendOutTime", m_blendOutTime) && !(m_blendOutTime >= 0.0f))
        reader.Error("m_blendOutTime", "must not be negative");
}

// Sets the animator up for a condition; StopAnimation is the counterpart and is reached through
// ConditionStep::End. The lock and the equipment layer come before the animator test, so they take
// effect even when no animator is found. An empty state sets the two parameters and starts no
// state directly.
void ConditionStep::PlayAnimation(int index, std::string_view state, bool lockMovement) {
    if (lockMovement)
        LockMovement();
    if (EquipmentHelper* equipment = m_equipment.Get())
        equipment->ToggleEquipmentAnimatorLayer(false);
    platform::Animator* animator = FindAnimator();
    if (animator == nullptr)
        return;
    animator->SetInteger(CONDITION_INDEX(), index);
    animator->SetBool(HAS_CONDITION(), true);
    if (!state.empty()) {
        animator->CrossFadeInFixedTime(state, TRANSITION, 0);
        // A trigger stays set until a transition uses it. One left over from an earlier step's end
        // would otherwise take the new state straight out again.
        animator->ResetTrigger(FINISHED_VITAL_ACTION());
    }
}

// Takes the aiming and direction locks at most once per step, with m_isLocked as the record, so
// one unlock gives back exactly what was taken. Without a movement controller the flag stays false
// and UnlockMovement has nothing to do.
void ConditionStep::LockMovement() {
    BaseMovementController* movement = m_movement.Get();
    if (m_isLocked || movement == nullptr)
        return;
    m_isLocked = true;
    movement->LockAiming(LockAction::Lock);
    movement->LockOverrideDirection(LockAction::Lock);
    // A zero override holds the actor in place while its direction is locked; the fear step later
    // writes its flight direction over it.
    movement->SetOverrideMovementDirection(Vector3::zero());
}

// Can be called repeatedly: the first call clears m_isLocked and later ones return at once.
// StunConditionStep::End relies on this, because the base End unlocks again through StopAnimation.
void ConditionStep::UnlockMovement() {
    if (!m_isLocked)
        return;
    m_isLocked = false;
    if (BaseMovementController* movement = m_movement.Get()) {
        // Clears the override while the lock is still held, so no flight direction is left behind
        // when control goes back to the actor.
        movement->SetOverrideMovementDirection(Vector3::zero());
        movement->LockAiming(LockAction::Unlock);
        movement->LockOverrideDirection(LockAction::Unlock);
    }
}

// Also runs for steps that never called PlayAnimation, such as the stun step; the equipment layer
// is then switched on without having been switched off here.
void ConditionStep::StopAnimation() {
    UnlockMovement();
    if (EquipmentHelper* equipment = m_equipment.Get())
        equipment->ToggleEquipmentAnimatorLayer(true);
    if (platform::Animator* animator = m_animator.Get()) {
        animator->SetBool(HAS_CONDITION(), false);
        animator->SetInteger(CONDITION_INDEX(), 0);
    }
}

void ConditionStep::PlayParticles(const std::string& templateId, ActorAnchorTypes anchor) {
    const ActorAnchorModule* anchors = m_anchor.Get();
    platform::Transform* anchorTransform = nullptr;
    // The order matters: GetActorAnchor fills anchorTransform, which the last test then reads, and
    // it may only be called once the anchor module is known to exist.
    if (templateId.empty() || anchors == nullptr ||
        !anchors->GetActorAnchor(anchor, anchorTransform) || anchorTransform == nullptr)
        return;
    // The instance is made on first use and kept on the anchor, so a later start of the step
    // replays it instead of creating another. While it exists, templateId no longer selects the
    // effect.
    if (!m_particles) {
        const platform::GameObject* prefab = Prefabs::Get(templateId);
        platform::GameObject* instance =
            prefab != nullptr ? Prefabs::Instantiate(prefab, anchorTransform) : nullptr;
        if (instance == nullptr)
            return;
        instance->transform()->SetLocalPosition(Vector3::zero());
        instance->transform()->SetLocalRotation(platform::Quaternion::identity());
        m_particles = instance->GetComponent<platform::ParticleSystem>();
    }
    PlayParticles();
}

void ConditionStep::PlayParticles() {
    if (platform::ParticleSystem* particles = m_particles.Get())
        particles->Play(true);
}

void ConditionStep::StopParticles() {
    // Only the emission stops; particles already in the air live out their time, so the effect
    // fades rather than vanishes.
    if (platform::ParticleSystem* particles = m_particles.Get())
        particles->Stop(true, platform::ParticleSystemStopBehavior::StopEmitting);
}

// Makes a free-standing copy at the anchor's current position. It has no parent, so it stays where
// it was placed when the actor moves on, and the step keeps no reference to it. Returns null when
// the template or the anchor cannot be had.
platform::GameObject* ConditionStep::Instantiate(const std::string& templateId,
                                                 ActorAnchorTypes anchor) {
    const ActorAnchorModule* anchors = m_anchor.Get();
    platform::Transform* anchorTransform = nullptr;
    if (templateId.empty() || anchors == nullptr ||
        !anchors->GetActorAnchor(anchor, anchorTransform) || anchorTransform == nullptr)
        return nullptr;
    const platform::GameObject* prefab = Prefabs::Get(templateId);
    platform::GameObject* copy = prefab != nullptr ? Prefabs::Instantiate(prefab) : nullptr;
    if (copy != nullptr)
        copy->transform()->SetPosition(anchorTransform->position());
    return copy;
}

// Sends the animation its exit trigger and resets the vital state behind the condition. The two
// are independent, so an actor without an animator still gets its vital state reset.
void ConditionStep::ResetVitalState(VitalStateTypes type) {
    if (platform::Animator* animator = FindAnimator())
        animator->SetTrigger(FINISHED_VITAL_ACTION());
    if (VitalStatesController* vital = m_vital.Get())
        vital->ResetVitalState(type);
}

void ConditionStep::ShowFloatingUI() {
    if (!IsManagedLocally() || !FloatingUIManager::IsAvailable())
        return;
    // Uses the time left rather than ActiveTime, because the callers show the marker only after a
    // delay and it should run out together with the step.
    m_floatingInstance = FloatingUIManager::Instance()->CreateGenericTask(
        Position() + Vector3::up() * FLOATING_UI_HEIGHT, m_timer.GetTimeLeft());
}

// The reference is dropped even when the marker has already gone, so a later call does nothing.
void ConditionStep::HideFloatingUI() {
    if (GenericFloatingTaskUI* marker = m_floatingInstance.Get())
        marker->Cancel();
    m_floatingInstance = nullptr;
}

DamageGroups ConditionStep::OwnerDamageGroup() const {
    const platform::GameObject* owner = Owner();
    const auto* target = owner != nullptr ? owner->GetComponent<DamageTarget>() : nullptr;
    return target != nullptr ? target->DamageGroup() : DamageGroups::None;
}

// Sounds are started at a point in the world, so a moving actor has to pull the source along each
// frame. A source that is missing or silent is left alone.
void ConditionStep::FollowOwner(const AudioCue& sound) const {
    platform::AudioSource* source = sound.MyAudioSource();
    if (source != nullptr && source->isPlaying())
        source->transform()->SetPosition(Position());
}

// Does nothing when no main item is equipped. Steps hide the item in Start and show it again in
// End.
void ConditionStep::TogglePrimaryItem(bool hide) {
    EquipmentHelper* equipment = m_equipment.Get();
    if (equipment != nullptr && equipment->HasMainEquippedItem())
        equipment->ToggleHidePrimaryItem(hide);
}

// --- Simple steps --------------------------------------------------------------

void Pee2ConditionStep::Start() {
    ConditionStep::Start();
    // Index 0 with an empty state only raises the condition flag and turns the equipment layer
    // off; the actor can still move and aim.
    PlayAnimation(0, {}, false);
}

void Poo2ConditionStep::Start() {
    ConditionStep::Start();
    PlayAnimation(0, {}, false);
}

void ColdConditionStep::Start() {
    ConditionStep::Start();
    // The movement lock taken here is released by StopAnimation in the base End.
    PlayAnimation(0, "Cough", true);
}

void StunConditionStep::Start() {
    ConditionStep::Start();
    // Only the lock is needed, so the animator's condition parameters stay untouched.
    LockMovement();
}

void StunConditionStep::End(SequenceEndModes endMode) {
    UnlockMovement();
    ConditionStep::End(endMode);
}

// --- Fear and fire -------------------------------------------------------------

const std::array<Vector3, 8> FearConditionStep::DIRECTIONS = {
    Vector3::left(),
    Vector3::right(),
    Vector3::forward(),
    Vector3::back(),
    Vector3(1.0f, 0.0f, 1.0f),
    Vector3(1.0f, 0.0f, -1.0f),
    Vector3(-1.0f, 0.0f, 1.0f),
    Vector3(-1.0f, 0.0f, -1.0f),
};

// size() of a std::array is a constant of its type, so this does not depend on DIRECTIONS being
// initialized already.
FearConditionStep::FearConditionStep()
    : m_arrayRandomIndex(static_cast<int>(DIRECTIONS.size()), -1) {}

void FearConditionStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    ConditionStep::SetOwner(owner, sequence);
    // A fresh picker for the new owner drops the draws made for the last one.
    m_arrayRandomIndex = ArrayRandomIndex(static_cast<int>(DIRECTIONS.size()), -1);
}

void FearConditionStep::Start() {
    ConditionStep::Start();
    // Cleared before the immunity test, so an immune actor does not flee on a flag from an earlier
    // run. The step then still runs for its full time, without panic.
    m_isAfraid = false;
    if (ImmuneTo(ConditionTypes::Fear))
        return;
    StartPanic();
}

// Shared by the fear and fire steps, which differ in when they call it. Setting m_isAfraid is what
// lets Update steer and End stop the flight.
void FearConditionStep::StartPanic() {
    m_isAfraid = true;
    PlayAnimation(1, {}, true);
    m_arrayRandomIndex.NewCycle();
    SetFlightDirection();
    // Starts out along the chosen direction; otherwise the first frames would turn away from the
    // direction of an earlier run.
    m_direction = m_targetDirection;
    m_screamSound.PlaySound(Position(), DamageGroups::None, HearingIntensities::None);
}

void FearConditionStep::SetFlightDirection() {
    if (!m_movement)
        return;
    // The timer is restarted with each pick, so Update asks for the next direction only after
    // m_timeToSetDirection has passed again.
    m_timerToSetDirection.SetTime(m_timeToSetDirection);
    const int index = m_arrayRandomIndex.GetRandomNoDuplicate();
    // The diagonal entries have a length of about 1.41; normalizing turns (1, 0, 1) into about
    // (0.71, 0, 0.71), so the actor flees equally fast in all eight directions.
    m_targetDirection = DIRECTIONS[static_cast<size_t>(index)].normalized();
}

void FearConditionStep::Update() {
    ConditionStep::Update();
    if (!IsRunning() || !m_isAfraid)
        return;
    const float delta = platform::Time::deltaTime();
    BaseMovementController* movement = m_movement.Get();
    // Only the machine that manages the actor steers it; elsewhere the step still plays its
    // animation and moves its sound.
    if (IsManagedLocally() && movement != nullptr) {
        m_timerToSetDirection.Update(delta);
        // Covers a share of the remaining turn each frame: a frame of 0.02 s gives 0.2 of it. From
        // 0.1 s on the share is clamped to 1 and the actor faces the target at once.
        m_direction = SlerpDirection(m_direction, m_targetDirection, delta * 10.0f);
        movement->SetOverrideMovementDirection(m_direction * m_speed);
        if (m_timerToSetDirection.HasFinished())
            SetFlightDirection();
    }
    FollowOwner(m_screamSound);
}

// Stops both sources of motion: a path the creature may be following, if it has an
// AIMovementHelper, and the override direction set by Update.
void FearConditionStep::StopFlight() {
    platform::GameObject* owner = Owner();
    if (auto* pathMovement = owner != nullptr ? owner->GetComponent<AIMovementHelper>() : nullptr)
        pathMovement->StopMovement();
    if (BaseMovementController* movement = m_movement.Get())
        movement->SetOverrideMovementDirection(Vector3::zero());
}

void FearConditionStep::End(SequenceEndModes endMode) {
    m_timerToSetDirection.Reset();
    m_screamSound.StopSound();
    // Without panic no flight was started, so the path of an immune creature is not interrupted.
    if (m_isAfraid)
        StopFlight();
    m_isAfraid = false;
    ConditionStep::End(endMode);
}

void FearConditionStep::Deserialize(platform::JsonReader& reader) {
    ConditionStep::Deserialize(reader);
    // A time of 0 would run out at once and draw a new direction every frame.
    if (reader.Optional("m_timeToSetDirection", m_timeToSetDirection) &&
        !(m_timeToSetDirection > 0.0f))
        reader.Error("m_timeToSetDirection", "must be above 0");
    // A negative speed would send the actor opposite to the direction picked.
    if (reader.Optional("m_speed", m_speed) && !(m_speed >= 0.0f))
        reader.Error("m_speed", "must not be negative");
    m_screamSound.Deserialize(reader, "m_screamSound");
}

void FireConditionStep::Start() {
    // Calls ConditionStep::Start past FearConditionStep::Start, which would begin the panic after
    // testing Fear alone. Here an immunity to this step's own type, held in m_isImmune, prevents
    // it too.
    ConditionStep::Start();
    m_isAfraid = false;
    // The fire is heard even when the actor is immune and does not panic.
    m_fireSound.PlaySound(Position(), DamageGroups::None, HearingIntensities::None);
    if (ImmuneTo(ConditionTypes::Fear) || m_isImmune)
        return;
    StartPanic();
}

void FireConditionStep::Update() {
    FearConditionStep::Update();
    // The base Update may have ended the step, and End has then already stopped this sound.
    if (IsRunning())
        FollowOwner(m_fireSound);
}

void FireConditionStep::End(SequenceEndModes endMode) {
    m_fireSound.StopSound();
    FearConditionStep::End(endMode);
}

void FireConditionStep::Deserialize(platform::JsonReader& reader) {
    FearConditionStep::Deserialize(reader);
    m_fireSound.Deserialize(reader, "m_fireSound");
}

// --- Bladder at the limit ----------------------------------------------------

void PeeCriticalLimitConditionStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    ConditionStep::SetOwner(owner, sequence);
    if (owner == nullptr)
        return;
    m_equipmentHelper = owner->GetComponent<EquipmentHelper>();
    m_inputController = owner->GetComponent<InputController>();
    // An owner that lacks the input or the human controller goes through the step without being
    // turned by input.
    m_humanController = owner->GetComponent<HumanController>();
}

FloatingUI* PeeCriticalLimitConditionStep::CensoredInstance() const {
    return m_censoredInstance.Get();
}

namespace {

// The "censored" overlay on the actor's Ass anchor; null when the anchor
// module, the floating UI manager, the anchor or the template is missing.
FloatingUI* PlaceCensored(const ActorAnchorModule* anchors, const std::string& templateId) {
    platform::Transform* ass = nullptr;
    if (anchors == nullptr || !FloatingUIManager::IsAvailable() || templateId.empty() ||
        !anchors->GetActorAnchor(ActorAnchorTypes::Ass, ass) || ass == nullptr)
        return nullptr;
    const platform::GameObject* prefab = Prefabs::Get(templateId);
    if (prefab == nullptr)
        return nullptr;
    return FloatingUIManager::Instance()->RegisterAndInstantiateFloatingObject<FloatingUI>(
        prefab, ass, false);
}

// Takes the reference itself, so the caller's member is emptied even when the overlay or the
// manager is already gone and nothing can be recycled.
void RecycleCensored(platform::Ref<FloatingUI>& censored) {
    FloatingUI* instance = censored.Get();
    if (instance != nullptr && FloatingUIManager::IsAvailable())
        FloatingUIManager::Instance()->RecycleFloatingObject(instance);
    censored = nullptr;
}

}  // namespace

void PeeCriticalLimitConditionStep::Start() {
    ConditionStep::Start();
    PlayParticles(m_peeParticles, ActorAnchorTypes::Penis);
    PlayAnimation(0, "Idle Pee", true);
    m_uiTimer = UI_DELAY;
    const auto param = SequenceParam();
    const DamageGroups group = OwnerDamageGroup();
    // The effect sync runs for the parameter's time. The step's own ActiveTime is the fallback
    // when there is no parameter.
    m_syncFx.Initialize(param != nullptr ? param->ActiveTime : ActiveTime, group,
                        IsManagedLocally());
    m_peeLoopSound.PlaySound(Position(), group, HearingIntensities::None);
    HumanController* human = m_humanController.Get();
    // m_overrideRotation records that the override was taken, so End gives it back once, and only
    // if this step took it.
    if (!m_overrideRotation && human != nullptr) {
        human->ToggleRigidbodyRotationOverride(true);
        m_overrideRotation = true;
    }
    m_censoredInstance = PlaceCensored(m_anchor.Get(), m_censoredTemplate);
    TogglePrimaryItem(true);
}

void PeeCriticalLimitConditionStep::Update() {
    ConditionStep::Update();
    if (!IsRunning())
        return;
    const float delta = platform::Time::deltaTime();
    const InputController* input = m_inputController.Get();
    HumanController* human = m_humanController.Get();
    if (input != nullptr && human != nullptr) {
        const Vector3 direction = input->GetWorldAimDirection(input->MovementAxisInput());
        // A squared length of 0.1 is a length of about 0.32. Weaker input keeps the last rotation
        // and so never hands LookRotation a zero vector.
        if (direction.sqrMagnitude() > 0.1f)
            human->OverrideTargetRotation(platform::Quaternion::LookRotation(direction));
    }
    const Vector3 position = Position();
    if (m_syncFx.Initialized())
        m_syncFx.Update(position, position, delta);
    // The marker appears in the one frame where the countdown passes zero; after that the outer
    // test fails until Start loads the delay again.
    if (m_uiTimer > 0.0f) {
        m_uiTimer -= delta;
        if (m_uiTimer <= 0.0f)
            ShowFloatingUI();
    }
}

// Gives back what Start took, for a cancelled step as for a finished one, and leaves particles,
// animation and the movement lock to the base End.
void PeeCriticalLimitConditionStep::End(SequenceEndModes endMode) {
    TogglePrimaryItem(false);
    if (m_overrideRotation) {
        if (HumanController* human = m_humanController.Get())
            human->ToggleRigidbodyRotationOverride(false);
        m_overrideRotation = false;
    }
    m_peeLoopSound.StopSound();
    // Comes before the base End, so the exit trigger is sent while the condition flag is still set
    // on the animator.
    ResetVitalState(VitalStateTypes::Pee);
    RecycleCensored(m_censoredInstance);
    m_uiTimer = 0.0f;
    ConditionStep::End(endMode);
}

void PeeCriticalLimitConditionStep::Deserialize(platform::JsonReader& reader) {
    ConditionStep::Deserialize(reader);
    ReadTemplateId(reader, "m_peeParticles", m_peeParticles);
    ReadTemplateId(reader, "m_censoredTemplate", m_censoredTemplate);
    m_peeLoopSound.Deserialize(reader, "m_peeLoopSound");
}

// --- Bowels at the limit -----------------------------------------------------

void PooCriticalLimitStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    ConditionStep::SetOwner(owner, sequence);
    if (owner != nullptr && !m_equipmentHelper)
        m_equipmentHelper = owner->GetComponent<EquipmentHelper>();
}

void PooCriticalLimitStep::Start() {
    ConditionStep::Start();
    PlayAnimation(0, "To Poo", true);
    m_actionCount = platform::Random::Range(2, 4);
    // Spreads the drops over the step: with an ActiveTime of 12 and a count of 3 the first is due
    // after 12 / 4 = 3 seconds.
    m_nextPooTime = ActiveTime / static_cast<float>(m_actionCount + 1);
    m_currentSequenceTime = 0.0f;
    m_animationSyncFx.Initialize(ActiveTime, OwnerDamageGroup(), IsManagedLocally());
    m_uiTimer = UI_DELAY;
    m_censoredInstance = PlaceCensored(m_anchor.Get(), m_censoredTemplate);
    TogglePrimaryItem(true);
}

void PooCriticalLimitStep::Update() {
    ConditionStep::Update();
    if (!IsRunning())
        return;
    const float delta = platform::Time::deltaTime();
    if (m_uiTimer > 0.0f) {
        m_uiTimer -= delta;
        if (m_uiTimer <= 0.0f)
            ShowFloatingUI();
    }
    const Vector3 position = Position();
    if (m_animationSyncFx.Initialized())
        m_animationSyncFx.Update(position, position, delta);
    // This return has to stay below the marker and the effect sync, which go on after the last
    // drop.
    if (m_actionCount <= 0)
        return;
    m_currentSequenceTime += delta;
    // At most one drop falls per frame, even if a long frame passes more than one due time.
    if (m_currentSequenceTime >= m_nextPooTime) {
        Instantiate(m_droppingTemplate, ActorAnchorTypes::Ass);
        // Uses the count before it is lowered. Continuing the example of 12 seconds and 3 drops: 3
        // + 12 / 5 = 5.4, then 5.4 + 12 / 4 = 8.4, so the third still falls before the end.
        m_nextPooTime += ActiveTime / static_cast<float>(m_actionCount + 2);
        --m_actionCount;
    }
}

void PooCriticalLimitStep::End(SequenceEndModes endMode) {
    TogglePrimaryItem(false);
    ResetVitalState(VitalStateTypes::Poo);
    RecycleCensored(m_censoredInstance);
    m_uiTimer = 0.0f;
    m_actionCount = 0;
    ConditionStep::End(endMode);
}

void PooCriticalLimitStep::Deserialize(platform::JsonReader& reader) {
    ConditionStep::Deserialize(reader);
    ReadTemplateId(reader, "m_droppingTemplate", m_droppingTemplate);
    ReadTemplateId(reader, "m_censoredTemplate", m_censoredTemplate);
}

// --- Nausea --------------------------------------------------------------------

void VomitConditionStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    ConditionStep::SetOwner(owner, sequence);
    if (owner != nullptr && !m_equipmentHelper)
        m_equipmentHelper = owner->GetComponent<EquipmentHelper>();
}

void VomitConditionStep::Start() {
    ConditionStep::Start();
    // Set before the immunity test, so an immune actor's Update finds nothing to do. Such a step
    // passes its time without effects.
    m_actionCount = 0;
    if (m_isImmune)
        return;
    PlayParticles(m_vomitParticles, ActorAnchorTypes::Mouth);
    PlayAnimation(0, "To Throwingout", true);
    m_damageGroups = OwnerDamageGroup();
    m_soundLoop.PlaySound(Position(), m_damageGroups, HearingIntensities::None);
    // One burst for every started 3 seconds: an ActiveTime of 10 gives 10 / 3 = 3.33, rounded up
    // to 4. This is an upper limit, since the random gaps can push the last burst past the end.
    m_actionCount = static_cast<int>(std::ceil(ActiveTime / 3.0f));
    // Bursts are scheduled on the game clock, not on the step's timer, so restarting the timer
    // does not shift them.
    m_nextAction = platform::Time::time() + platform::Random::Range(0.75f, 1.5f);
    TogglePrimaryItem(true);
}

void VomitConditionStep::Update() {
    ConditionStep::Update();
    // No new burst begins during the blend-out, when the animation is already leaving the state.
    if (!IsRunning() || IsFinishing() || m_isImmune || m_actionCount <= 0)
        return;
    const float now = platform::Time::time();
    if (now < m_nextAction)
        return;
    --m_actionCount;
    m_nextAction = now + platform::Random::Range(2.0f, 3.0f);
    // Replays the instance that Start placed on the mouth anchor; without one this does nothing
    // and only the sound is heard.
    PlayParticles();
    m_pukeSound.PlaySound(Position(), m_damageGroups, HearingIntensities::None);
}

void VomitConditionStep::End(SequenceEndModes endMode) {
    TogglePrimaryItem(false);
    m_soundLoop.StopSound();
    // Runs for an immune actor too, so its nausea is reset although nothing was shown.
    ResetVitalState(VitalStateTypes::Vomit);
    m_actionCount = 0;
    ConditionStep::End(endMode);
}

void VomitConditionStep::Deserialize(platform::JsonReader& reader) {
    ConditionStep::Deserialize(reader);
    ReadTemplateId(reader, "m_vomitParticles", m_vomitParticles);
    m_soundLoop.Deserialize(reader, "m_soundLoop");
    m_pukeSound.Deserialize(reader, "m_pukeSound");
}

// --- ConditionSequence -------------------------------------------------------

ConditionSequence::ConditionSequence()
    : m_param(std::make_shared<ConditionSequenceParam>(SequenceTypes::Condition)) {
    m_sequenceType = SequenceTypes::Condition;
    // Each step needs its type for the immunity test in Start and for GetRunningCondition. The
    // pairs have to agree with StepForType, or a request would run one step under the type of
    // another.
    m_fireConditionStep.SetType(ConditionTypes::Fire);
    m_stunConditionStep.SetType(ConditionTypes::Stun);
    m_coldConditionStep.SetType(ConditionTypes::Cold);
    m_vomitConditionStep.SetType(ConditionTypes::Nausea);
    m_peeConditionStep.SetType(ConditionTypes::Pee);
    m_pee2ConditionStep.SetType(ConditionTypes::Pee2);
    m_peeCriticalLimitConditionStep.SetType(ConditionTypes::PeeCriticalLimit);
    m_pooConditionStep.SetType(ConditionTypes::Poo);
    m_poo2ConditionStep.SetType(ConditionTypes::Poo2);
    m_pooCriticalLimitStep.SetType(ConditionTypes::PooCriticalLimit);
    m_fearConditionStep.SetType(ConditionTypes::Fear);
}

void ConditionSequence::RegisterSteps() {
    // The order gives the step indices of the state stream.
    RegisterStep(m_fireConditionStep);
    RegisterStep(m_stunConditionStep);
    RegisterStep(m_coldConditionStep);
    RegisterStep(m_vomitConditionStep);
    RegisterStep(m_peeConditionStep);
    RegisterStep(m_pee2ConditionStep);
    RegisterStep(m_peeCriticalLimitConditionStep);
    RegisterStep(m_pooConditionStep);
    RegisterStep(m_poo2ConditionStep);
    RegisterStep(m_pooCriticalLimitStep);
    RegisterStep(m_fearConditionStep);
}

// The single mapping from type to step, used by Play and by the const Deserialize. The const_cast
// lets both share it; the pointers lead to members of this object and must not outlive it.
ConditionStep* ConditionSequence::StepForType(ConditionTypes type) const {
    auto* self = const_cast<ConditionSequence*>(this);
    switch (type) {
        case ConditionTypes::Fire:
            return &self->m_fireConditionStep;
        case ConditionTypes::Stun:
            return &self->m_stunConditionStep;
        case ConditionTypes::Cold:
            return &self->m_coldConditionStep;
        case ConditionTypes::Nausea:
            return &self->m_vomitConditionStep;
        case ConditionTypes::Pee:
            return &self->m_peeConditionStep;
        case ConditionTypes::Pee2:
            return &self->m_pee2ConditionStep;
        case ConditionTypes::PeeCriticalLimit:
            return &self->m_peeCriticalLimitConditionStep;
        case ConditionTypes::Poo:
            return &self->m_pooConditionStep;
        case ConditionTypes::Poo2:
            return &self->m_poo2ConditionStep;
        case ConditionTypes::PooCriticalLimit:
            return &self->m_pooCriticalLimitStep;
        case ConditionTypes::Fear:
            return &self->m_fearConditionStep;
        // Covers None and the types that have no step here. Play answers this with an Error end.
        default:
            return nullptr;
    }
}

ConditionStep* ConditionSequence::GetStep(ConditionTypes type) {
    return StepForType(type);
}

// Gives None unless a condition step is actually running, so a step that has ended but is still
// the current one is not reported.
ConditionTypes ConditionSequence::GetRunningCondition() const {
    if (RunningMode() == SequenceRunningModes::None)
        return ConditionTypes::None;
    const auto* step = dynamic_cast<const ConditionStep*>(CurrentStep());
    return step != nullptr && step->IsRunning() ? step->Type() : ConditionTypes::None;
}

void ConditionSequence::Play(int sequencePlayId,
                             std::shared_ptr<ConditionSequenceParam> sequenceParam,
                             SequencePlayer* sequencePlayer) {
    // Type and time are read before the parameter is moved into Sequence::Play, since
    // sequenceParam is empty afterwards.
    const ConditionTypes type =
        sequenceParam != nullptr ? sequenceParam->m_conditionType : ConditionTypes::None;
    const float activeTime = sequenceParam != nullptr ? sequenceParam->ActiveTime : 0.0f;
    Sequence::Play(sequencePlayId, std::move(sequenceParam), sequencePlayer);
    ConditionStep* step = GetStep(type);
    // An index below 0 cannot be started. Ending with Error keeps the sequence from staying active
    // without a step.
    if (step == nullptr || step->Index() < 0) {
        End(SequenceEndModes::Error);
        return;
    }
    step->ActiveTime = activeTime;
    StartStep(step->Index(), true, SequenceEndModes::Overriden);
}

void ConditionSequence::StartStep(int stepIndex, bool cancelRunningStep,
                                  SequenceEndModes endModeOfRunningStep) {
    // A received step arrives here too: it runs for the record's time, and
    // the step it replaces must not end the whole sequence on its way out.
    const auto params = Params();
    // ActiveTime has to be in place before the base call, because ConditionStep::Start loads its
    // timer from it. The index is checked first, as it may come from a received state.
    if (params != nullptr && stepIndex >= 0 && stepIndex < GetStepsCount()) {
        if (auto* step = dynamic_cast<ConditionStep*>(GetStepAtIndex(stepIndex)))
            step->ActiveTime = params->ActiveTime;
    }
    // The old value is kept and put back instead of a plain false, so a nested call does not clear
    // the flag for the outer one.
    const bool replacing = m_replacingStep;
    m_replacingStep = true;
    StepSequence::StartStep(stepIndex, cancelRunningStep, endModeOfRunningStep);
    m_replacingStep = replacing;
}

void ConditionSequence::StepEnded(SequenceStepBase* step, SequenceEndModes endMode) {
    // Compared before the base call, which may clear the current step.
    const bool current = step != nullptr && step == CurrentStep();
    Sequence::StepEnded(step, endMode);
    // While End itself ends the step, the sequence is already ending.
    if (!current || m_replacingStep || m_ending || CurrentStep() != nullptr)
        return;
    // Reached when the current step ended by itself and no other took its place. The sequence ends
    // with Success whatever mode the step ended with.
    End(SequenceEndModes::Success);
}

// Ending the sequence also ends its running step, which reports back to StepEnded; m_ending stops
// that from calling End a second time.
void ConditionSequence::End(SequenceEndModes endMode) {
    const bool ending = m_ending;
    m_ending = true;
    StepSequence::End(endMode);
    m_ending = ending;
}

void ConditionSequence::CancelCurrentStep() {
    SequenceStepBase* step = CurrentStep();
    // The Cancel mode makes ConditionStep::End remove the floating marker too.
    if (step != nullptr && step->IsRunning())
        step->End(SequenceEndModes::Cancel);
}

// Changes the running step alone. The parameter keeps its ActiveTime, so Serialize goes on writing
// the time first requested.
void ConditionSequence::RestartStepTimer(float timeLeft) {
    auto* step = dynamic_cast<ConditionStep*>(CurrentStep());
    if (step != nullptr && step->IsRunning())
        step->RestartTimer(timeLeft);
}

bool ConditionSequence::RequestCondition(ActorStateSwitcher& switcher, ConditionTypes type,
                                         float activeTime, bool isIndefinite) {
    // The same parameter object is filled again for each request, so all its fields are set here;
    // one left out would carry the value of the last request.
    m_param->SetSequenceType(SequenceTypes::Condition);
    m_param->m_conditionType = type;
    m_param->ActiveTime = activeTime;
    m_param->IsIndefinite = isIndefinite;
    return switcher.TryToChangeState(m_param);
}

// Adds one byte for the type and two for the whole seconds after the base data. Deserialize has to
// read the same sizes in the same order, or the rest of the stream shifts.
void ConditionSequence::Serialize(platform::BinaryWriter& writer) const {
    StepSequence::Serialize(writer);
    const auto params = Params();
    writer.Write(
        static_cast<uint8_t>(params != nullptr ? params->m_conditionType : ConditionTypes::None));
    writer.Write(WholeSeconds(params != nullptr ? params->ActiveTime : 0.0f));
}

// Builds a state for the caller and changes nothing in this sequence. The time comes back in whole
// seconds, so 12.9 written is 12 read.
SequenceState ConditionSequence::Deserialize(platform::BinaryReader& reader) const {
    SequenceState state = StepSequence::Deserialize(reader);
    const auto type = static_cast<ConditionTypes>(reader.ReadByte());
    const uint16_t seconds = reader.ReadUInt16();
    auto params = std::make_shared<ConditionSequenceParam>(SequenceTypes::Condition, type);
    params->ActiveTime = static_cast<float>(seconds);
    // The flag is not part of the stream, so a received step runs by its timer.
    params->IsIndefinite = false;
    const ConditionStep* step = StepForType(type);
    // The index is taken from the type just read and replaces the one in the base state. A type
    // without a registered step gives 0.
    state.StepIndex = step != nullptr && step->Index() >= 0 ? step->Index() : 0;
    state.Params = std::move(params);
    return state;
}

void ConditionSequence::Deserialize(platform::JsonReader& reader) {
    StepSequence::Deserialize(reader);
    // Hands each step the object stored under its key. The order of the calls below has no
    // influence on the step indices, which come from RegisterSteps.
    const auto read = [&reader](std::string_view key, ConditionStep& step) {
        reader.Object(
            key, [&step](platform::JsonReader& fields) { step.Deserialize(fields); }, false);
    };
    read("m_fireConditionStep", m_fireConditionStep);
    read("m_stunConditionStep", m_stunConditionStep);
    read("m_coldConditionStep", m_coldConditionStep);
    read("m_vomitConditionStep", m_vomitConditionStep);
    read("m_peeConditionStep", m_peeConditionStep);
    read("m_pee2ConditionStep", m_pee2ConditionStep);
    read("m_peeCriticalLimitConditionStep", m_peeCriticalLimitConditionStep);
    read("m_pooConditionStep", m_pooConditionStep);
    read("m_poo2ConditionStep", m_poo2ConditionStep);
    read("m_pooCriticalLimitStep", m_pooCriticalLimitStep);
    read("m_fearConditionStep", m_fearConditionStep);
}

}  // namespace game
