/*
 * Lets a survivor place the attachable item in hand on a wall, on a moving actor or on the ground.
 * On the local player's device the default step searches for a target and, when the attack button
 * is released, hands point, normal and parent to the sequence, which starts the placing step for
 * that kind of target. The placing step may lock and steer the survivor, then waits for the
 * animation's hit event or its timer, spawns the object and spends one unit. A success leads back
 * to the default step, which ends the sequence if no item is left. Step changes received before
 * the item is bound wait for it.
 */
#include "combat/AttachObjectSequence.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "actors/actions/AnimationNotifier.h"
#include "actors/stats/ActorAnchor.h"
#include "camera_hud/CameraManager.h"
#include "combat/AttachableItem.h"
#include "combat/IAttachableObject.h"
#include "combat/IAttachmentHandler.h"
#include "core/grid/GridManager.h"
#include "core/grid/IGridEntity.h"
#include "core/input/InputController.h"
#include "core/math/PhysicsExt.h"
#include "core/pools/AssetLoader.h"
#include "core/pools/Prefabs.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/animation/Animator.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/HumanAnimatorHelper.h"
#include "player/HumanController.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorUtils.h"
#include "ui/floating/FloatingUIManager.h"
#include "ui/floating/GenericFloatingTaskUI.h"
#include "ui/toasts/ImportantInfoMessageManager.h"

namespace game {

REGISTER_COMPONENT(AttachObjectSequence);

namespace {

using LockAction = BaseMovementController::LockAction;
using platform::Quaternion;
using platform::Vector3;

// Height is left out and no root is taken, so limits compared with the result must be squares:
// points 3 apart in x and 4 apart in z give 25, whatever their y.
float FlatSqrDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

constexpr float kSideOffsets[] = {0.0f, -0.2f, 0.2f, -0.35f, 0.35f, -0.65f, 0.65f};

}  // namespace

// --- AttachObjectBaseStep ------------------------------------------------------

void AttachObjectBaseStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    if (owner == nullptr)
        return;
    // Looked up once here so that the checks made in each update need no component search. Each
    // may be missing, which is why the users test for null.
    m_rigidbody = owner->GetComponent<platform::Rigidbody>();
    m_survivor = owner->GetComponent<Survivor>();
    m_inputController = owner->GetComponent<InputController>();
    m_humanController = owner->GetComponent<HumanController>();
}

void AttachObjectBaseStep::Start() {
    SequenceStep::Start();
    // One step object serves many runs, so stick frames counted in an earlier run must not help to
    // abort this one.
    m_framesPressingInput = 0;
}

// Steps that never locked the input can share this end, since UnlockInput does nothing unless a
// lock is held.
void AttachObjectBaseStep::End(SequenceEndModes endMode) {
    UnlockInput();
    SequenceStep::End(endMode);
}

AttachObjectSequence* AttachObjectBaseStep::AttachSequence() const {
    // The cast is unchecked, so these steps may only be registered with an AttachObjectSequence. A
    // null sequence stays null, which callers that can run without one test for.
    return static_cast<AttachObjectSequence*>(m_sequence);
}

platform::Transform* AttachObjectBaseStep::OwnerTransform() const {
    const platform::GameObject* owner = Owner();
    return owner != nullptr ? owner->transform() : nullptr;
}

// False without a Survivor on the owner, and then searching, locking, aborting and spending are
// all skipped.
bool AttachObjectBaseStep::IsLocalPlayer() const {
    const Survivor* survivor = m_survivor.Get();
    return survivor != nullptr && survivor->IsLocalPlayer();
}

void AttachObjectBaseStep::LockInput() {
    // The flag also protects the saved constraints: a second pass would save FreezeRotation as the
    // default, and UnlockInput would then restore that instead of the original ones.
    if (m_isInputLocked || !IsLocalPlayer())
        return;
    m_isInputLocked = true;
    if (InputController* input = m_inputController.Get())
        input->SetDisableCrouch(true);
    if (HumanController* movement = m_humanController.Get()) {
        // With the direction overridden by zero the survivor stands still until the placing step's
        // update steers it towards WalkTo.
        movement->LockOverrideDirection(LockAction::Lock);
        movement->SetOverrideMovementDirection(Vector3::zero());
    }
    if (platform::Rigidbody* body = m_rigidbody.Get()) {
        m_defaultConstraints = body->constraints();
        body->SetConstraints(platform::RigidbodyConstraints::FreezeRotation);
    }
}

void AttachObjectBaseStep::UnlockInput() {
    // Tests the flag and not IsLocalPlayer, so a lock once taken is released even if the survivor
    // no longer counts as the local player.
    if (!m_isInputLocked)
        return;
    m_isInputLocked = false;
    if (InputController* input = m_inputController.Get())
        input->SetDisableCrouch(false);
    if (HumanController* movement = m_humanController.Get())
        movement->LockOverrideDirection(LockAction::Unlock);
    if (platform::Rigidbody* body = m_rigidbody.Get())
        body->SetConstraints(m_defaultConstraints);
}

// Returns true once the stick has been past the threshold for FRAMES_PRESSING_INPUT calls in a
// row, so a brief touch does not cancel the placing. It counts calls and not time, and must
// therefore be called once per update. The threshold is a squared length, like the value it is
// compared with.
bool AttachObjectBaseStep::CheckPlayerMovementAbort() {
    const InputController* input = m_inputController.Get();
    if (!IsLocalPlayer() || input == nullptr)
        return false;
    if (input->MovementAxisInput().sqrMagnitude() > MOV_AXIS_SQR_THRESHOLD) {
        ++m_framesPressingInput;
        return m_framesPressingInput >= FRAMES_PRESSING_INPUT;
    }
    m_framesPressingInput = 0;
    return false;
}

// --- AttachObjectDefaultStep ---------------------------------------------------

void AttachObjectDefaultStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    AttachObjectBaseStep::SetOwner(owner, sequence);
}

void AttachObjectDefaultStep::Start() {
    AttachObjectBaseStep::Start();
    AttachObjectSequence* sequence = AttachSequence();
    const AttachableItem* item = sequence != nullptr ? sequence->Item() : nullptr;
    if (item == nullptr) {
        // The last unit was placed, or the item never bound.
        if (sequence != nullptr)
            sequence->End(SequenceEndModes::Error);
        return;
    }
    // Forgets the target of the previous run. Update handles the button before it searches again,
    // so a release in the first update would otherwise place on the old target.
    m_hasAttachObject = false;
    m_isMobileTarget = false;
    m_attachParent.Reset();
    m_canBeWallMounted = item->CanBeWallMounted();
    m_canBeAttachedToMobs = item->CanBeAttachedToNPCs();
    // ItemLoaded stores this time before it starts the step, so it belongs to the bound item.
    m_preparationTime = sequence->PreparationTime();
}

void AttachObjectDefaultStep::End(SequenceEndModes endMode) {
    // The marker fades out while the survivor places or the sequence ends.
    if (AttachObjectSequence* sequence = AttachSequence())
        sequence->HideWallGizmo();
    AttachObjectBaseStep::End(endMode);
}

void AttachObjectDefaultStep::Update() {
    // Remote copies only replay the placing steps of their stream.
    if (!IsLocalPlayer())
        return;
    const InputController* input = GetInputController();
    if (input == nullptr)
        return;
    const bool button = input->AttackButton();
    // The release starts the placing, not the press: with the button down, down and up in three
    // updates, OnButtonPressed runs in the third.
    const bool released = !button && m_buttonWasPressed;
    m_buttonWasPressed = button;
    if (released) {
        OnButtonPressed();
        if (!IsRunning())
            return;  // a placing step took over
    }
    // Comes after the button check, so a release uses the target of an earlier update, which is
    // the one the marker was given.
    CheckForWallsAndHardpoints();
    AttachObjectSequence* sequence = AttachSequence();
    if (m_hasAttachObject)
        sequence->ShowWallGizmo(m_attachPoint, m_attachNormal);
    else
        sequence->HideWallGizmo();
}

void AttachObjectDefaultStep::CheckForWallsAndHardpoints() {
    const platform::Transform* tr = OwnerTransform();
    if (tr == nullptr)
        return;
    // Items that cannot go on walls skip the rays. Their m_hasAttachObject stays false from Start
    // on, so a release places them on the ground at the survivor's position.
    if (!m_canBeWallMounted) {
        m_attachPoint = tr->position();
        return;
    }
    const float now = platform::Time::time();
    // Between two checks the last result stands, the ground point included, which spares seven
    // rays in each update.
    if (now < m_nextWallCheck)
        return;
    m_nextWallCheck = now + WALL_CHECK_INTERVAL;
    // Starts again from "no target, at the survivor's feet position"; an accepted ray replaces
    // these values, and if none is accepted the release means the ground.
    m_attachPoint = tr->position();
    m_hasAttachObject = false;
    m_isMobileTarget = false;
    m_attachParent.Reset();
    const InputController* input = GetInputController();
    const bool crouching = input != nullptr && input->IsCrouching();
    const Vector3 p0 =
        tr->position() + Vector3::up() * (crouching ? CROUCH_ATTACH_HEIGHT : ATTACH_WALL_HEIGHT);
    // Starts above any real score so that the first accepted hit is taken. RaycastWall lowers it,
    // and later rays have to beat it.
    float best = std::numeric_limits<float>::max();
    for (const float offset : kSideOffsets)
        RaycastWall(*tr, p0, offset, best);
}

// Casts one ray and makes its hit the target if it scores below minDist. The score is the flat
// squared distance less a handler's bonus: a plain wall 0.5 away scores 0.25, and a handler's
// point 0.8 away scores 0.64 less its bonus, so it wins once the bonus is above 0.39.
void AttachObjectDefaultStep::RaycastWall(const platform::Transform& tr, const Vector3& p0,
                                          float xOffset, float& minDist) {
    Vector3 direction = tr.forward() + tr.right() * xOffset;
    direction.y = 0.0f;
    platform::RaycastHit hit;
    // The order of the tests counts: a direction that is nearly zero once flattened must not be
    // normalized, and the collider may be read only after a hit.
    if (direction.sqrMagnitude() < 1e-8f ||
        !platform::Physics::Raycast(p0, direction.normalized(), hit, WALL_DIST, WALL_LAYER_MASK) ||
        hit.collider == nullptr)
        return;
    platform::Collider* collider = hit.collider;
    // Box, sphere and capsule shapes give the point of the surface nearest
    // the chest; a mesh only its hit point.
    Vector3 point = dynamic_cast<platform::MeshCollider*>(collider) == nullptr
                        ? collider->ClosestPoint(p0)
                        : hit.point;
    Vector3 normal = hit.normal;
    bool mobile = false;
    float bonus = 0.0f;
    // A handler on the hit object replaces point and normal with its own estimate. If it is
    // unusable or gives no estimate the whole ray is dropped, so its surface is not taken for a
    // plain wall.
    if (IAttachmentHandler* handler = collider->gameObject()->GetComponent<IAttachmentHandler>()) {
        Vector3 estimatePoint;
        Vector3 estimateNormal;
        platform::Transform* estimateParent = nullptr;
        if (!handler->IsUsable() ||
            !handler->GetPointEstimate(p0, estimatePoint, estimateNormal, estimateParent))
            return;
        // A parent carrying an ActorAnchor marks the target as mobile. That can rule the item out
        // here, and it later selects the placing step for mobile targets.
        mobile =
            estimateParent != nullptr && estimateParent->GetComponent<ActorAnchor>() != nullptr;
        if (mobile && !m_canBeAttachedToMobs)
            return;
        point = estimatePoint;
        normal = estimateNormal;
        bonus = PRIORITY_WEIGHT * handler->Priority();
    }
    const float score = FlatSqrDistance(p0, point) - bonus;
    if (score >= minDist)
        return;
    minDist = score;
    m_attachPoint = point;
    m_attachNormal = normal;
    m_hasAttachObject = true;
    m_isMobileTarget = mobile;
    // The object will hang on the collider that was hit; the handler's parent serves only for the
    // mobile test above.
    m_attachParent = collider->transform();
}

// Runs when the attack button is released and turns the current target into a placing step.
void AttachObjectDefaultStep::OnButtonPressed() {
    AttachObjectSequence* sequence = AttachSequence();
    const Survivor* survivor = GetSurvivor();
    if (sequence == nullptr)
        return;
    // The area is searched only if the survivor may still place. Both refusals show the same
    // message and leave this step running, so the player can try elsewhere.
    if (survivor == nullptr || !survivor->CanPlaceAttachable() ||
        !sequence->CheckPlacementAreaIsValid(m_attachPoint, m_hasAttachObject)) {
        if (ImportantInfoMessageManager* toasts = ImportantInfoMessageManager::Instance())
            toasts->ShowError(ATTACHABLE_LIMIT, true, true);
        return;
    }
    // Copied: starting a placing step ends this one.
    const Vector3 point = m_attachPoint;
    const Vector3 normal = m_attachNormal;
    platform::Transform* parent = m_attachParent.Get();
    // A mobile target also has m_hasAttachObject set, so it must be tested before the plain wall.
    // With no target the preparation time decides, and a time of exactly MIN_ANIMATION_TIME still
    // takes the fast ground step.
    if (m_hasAttachObject && m_isMobileTarget)
        sequence->PlaceOnMobileTarget(point, parent);
    else if (m_hasAttachObject)
        sequence->PlaceOnStaticTarget(point, parent, normal);
    else if (m_preparationTime <= MIN_ANIMATION_TIME)
        sequence->PlaceOnGroundFast();
    else
        sequence->PlaceOnGround();
    sequence->ShowFloatingUI(point);
}

// --- AttachObjectPlaceStep -----------------------------------------------------

int AttachObjectPlaceStep::FINISHED_TRIGGER_ID() {
    return platform::Animator::StringToHash(FINISHED_TRIGGER);
}

void AttachObjectPlaceStep::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_animName", m_animName);
    reader.Optional("m_forceMovement", m_forceMovement);
    reader.Optional("m_triggerToEnd", m_triggerToEnd);
    reader.Optional("m_hideItem", m_hideItem);
    reader.Optional("m_hideItemTime", m_hideItemTime);
    m_placementSound.Deserialize(reader, "m_placementSound");
}

void AttachObjectPlaceStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    AttachObjectBaseStep::SetOwner(owner, sequence);
    // A step without an animation name subscribes to no hit event and spawns by the timer alone.
    // The name has to be read before the owner is set, as the hash is taken here.
    m_hasAnim = !m_animName.empty();
    m_animId = m_hasAnim ? platform::Animator::StringToHash(m_animName) : 0;
    if (owner == nullptr)
        return;
    m_animatorHelper = owner->GetComponent<HumanAnimatorHelper>();
    m_inventoryUser = owner->GetComponent<SurvivorInventoryUser>();
}

// Clears what an earlier run left behind, because the same step object is used for each placing of
// its role. The timer runs for the item's preparation time. Remote copies come through here too,
// so they show the animation and play the sound although they place nothing.
void AttachObjectPlaceStep::Start() {
    AttachObjectBaseStep::Start();
    AttachObjectSequence* sequence = AttachSequence();
    m_animationTimer.SetTime(sequence != nullptr ? sequence->PreparationTime()
                                                 : AttachObjectSequence::DEFAULT_PREP_TIME);
    m_hasTriggeredEnd = false;
    m_isItemHidden = false;
    m_isWaitingForHitEvent = false;
    if (m_forceMovement)
        LockInput();
    const platform::Transform* tr = OwnerTransform();
    // Steps that end by trigger sound during the preparation; the others play their sound in
    // Spawn.
    if (m_triggerToEnd && m_placementSound.GetAudioCueSO() != nullptr && !m_isPlayingSound &&
        tr != nullptr) {
        m_placementSound.PlaySound(tr->position(), DamageGroups::None, HearingIntensities::None);
        m_isPlayingSound = true;
    }
    if (!m_hasAnim)
        return;
    HumanAnimatorHelper* helper = m_animatorHelper.Get();
    platform::Animator* animator = helper != nullptr ? helper->GetAnimator() : nullptr;
    // A trigger still set from an earlier run could end the new animation as soon as it starts.
    if (m_triggerToEnd && animator != nullptr)
        animator->ResetTrigger(FINISHED_TRIGGER_ID());
    // Subscribed before the animation starts, so that even an early hit event reaches Spawn.
    if (AnimationNotifier* notifier = helper != nullptr ? helper->GetAnimationNotifier() : nullptr)
        m_hitSubscribed = notifier->OnHit.Subscribe(this, &AttachObjectPlaceStep::Spawn);
    // Set even if no notifier was found: Update then calls Spawn when the timer runs out, and the
    // step still ends.
    m_isWaitingForHitEvent = true;
    if (animator != nullptr)
        animator->CrossFadeInFixedTime(m_animId, CROSS_FADE_DURATION);
}

void AttachObjectPlaceStep::Update() {
    if (CheckPlayerMovementAbort()) {
        // Ending may already have changed the state of the sequence, so nothing below may run
        // after it.
        End(SequenceEndModes::Cancel);
        return;
    }
    AttachObjectSequence* sequence = AttachSequence();
    if (IsLocalPlayer() && m_forceMovement) {
        HumanController* movement = GetHumanController();
        const platform::Transform* tr = OwnerTransform();
        if (movement != nullptr && tr != nullptr) {
            // Steers towards WalkTo on the level. The direction has length 1 when the target is
            // further than 1 away and shrinks with the distance when nearer: 3 away gives 1 and
            // 0.4 away gives 0.4, each times FORCE_MOVE_SPEED. The survivor so slows down on
            // arrival, and inside the dead zone it stops instead of swaying around the point.
            Vector3 v = sequence->WalkTo - tr->position();
            v.y = 0.0f;
            const float length = v.magnitude();
            const Vector3 direction =
                length < WALK_TO_DEAD_ZONE ? Vector3::zero() : (length > 1.0f ? v / length : v);
            movement->SetOverrideMovementDirection(direction * FORCE_MOVE_SPEED);
        }
    }
    m_animationTimer.Update(platform::Time::deltaTime());
    AttachableItem* item = sequence->Item();
    if (!m_animationTimer.HasFinished()) {
        // Tried only while the timer runs, so an m_hideItemTime at or beyond the preparation time
        // never hides the item. The flag records that this run hid it, which End needs to undo it.
        if (m_hideItem && !m_isItemHidden && item != nullptr &&
            m_animationTimer.Elapsed() > m_hideItemTime) {
            item->Hide(true);
            m_isItemHidden = true;
        }
        return;
    }
    // Has to come before Spawn below, which ends the step: the animator gets its finishing
    // trigger, once, while the step still runs.
    if (m_triggerToEnd && !m_hasTriggeredEnd) {
        m_hasTriggeredEnd = true;
        HumanAnimatorHelper* helper = m_animatorHelper.Get();
        if (platform::Animator* animator = helper != nullptr ? helper->GetAnimator() : nullptr)
            animator->SetTrigger(FINISHED_TRIGGER_ID());
        UnlockInput();
    }
    // Without an animation there is no hit event to wait for: the object
    // appears when the time is up, so the step cannot hang.
    if (m_isWaitingForHitEvent || !m_hasAnim) {
        Spawn();
        return;
    }
    if (m_isItemHidden && item != nullptr) {
        item->Hide(false);
        m_isItemHidden = false;
    }
}

// Called by the animation's hit event or by Update when the timer runs out, whichever comes first.
// The running test and the dropped subscription limit it to one placing per run.
void AttachObjectPlaceStep::Spawn() {
    if (!IsRunning())
        return;
    m_isWaitingForHitEvent = false;
    DropHitSubscription();
    if (!m_triggerToEnd && m_placementSound.GetAudioCueSO() != nullptr) {
        if (const platform::Transform* tr = OwnerTransform()) {
            m_placementSound.PlaySound(tr->position(), DamageGroups::None,
                                       HearingIntensities::None);
            m_isPlayingSound = m_placementSound.GetAudioCueSO()->Loop();
        }
    }
    StopLoopingSound();
    AttachObjectSequence* sequence = AttachSequence();
    AttachableItem* item = sequence->Item();
    Survivor* survivor = GetSurvivor();
    // Only the device that plays the survivor places and spends; the placed
    // object reaches the others as its own networked entity.
    if (IsLocalPlayer() && item != nullptr) {
        // The two ground placings clear AttachParent, so a parent here means a wall or a mobile
        // target, with its point and normal set as well.
        if (platform::Transform* parent = sequence->AttachParent.Get()) {
            // Forward points straight down and the normal serves as up, so the object's upper side
            // faces away from the surface: a level normal of (0, 0, -1) gives an up of (0, 0, -1).
            const Quaternion rotation =
                Quaternion::LookRotation(Vector3::down(), sequence->AttachNormal);
            item->Spawn(survivor, sequence->AttachPoint, rotation, true, parent);
        } else {
            item->Spawn(survivor);
        }
        SurvivorInventoryUser* user = m_inventoryUser.Get();
        Inventory* equipment = user != nullptr ? user->Equipment() : nullptr;
        if (equipment != nullptr) {
            const int index = user->EquippedItemIndex();
            if (InventorySlot* slot = equipment->GetSlot(index)) {
                // With a quantity of 1 the item is removed from the user and unbound from the
                // sequence before the unit is deleted, so the next start of the default step ends
                // the sequence. With 3, only the quantity changes, to 2, and the same item can be
                // placed again.
                if (slot->Quantity() <= 1) {
                    user->RemoveItem(slot->InventoryItemData().get(), false, index);
                    sequence->SetItem(nullptr);
                }
                equipment->DeleteQuantityFromIndex(index, 1);
            }
        }
    }
    // Removing the last unit may have ended the whole sequence already.
    if (IsRunning())
        End(SequenceEndModes::Success);
}

void AttachObjectPlaceStep::End(SequenceEndModes endMode) {
    AttachObjectBaseStep::End(endMode);
    AttachObjectSequence* sequence = AttachSequence();
    // After a success the animation and the floating bar are left alone; for other ends both are
    // broken off here.
    if (endMode != SequenceEndModes::Success) {
        if (HumanAnimatorHelper* helper = m_animatorHelper.Get())
            helper->ToIdleOrLocomotion(CROSS_FADE_DURATION, -1);
        if (sequence != nullptr)
            sequence->HideFloatingUI();
    }
    // Undoes the hiding of this run. Once the last unit is spent the sequence has no item, and
    // there is nothing to show again.
    if (m_isItemHidden) {
        if (AttachableItem* item = sequence != nullptr ? sequence->Item() : nullptr)
            item->Hide(false);
        m_isItemHidden = false;
    }
    StopLoopingSound();
    m_isWaitingForHitEvent = false;
    DropHitSubscription();
}

void AttachObjectPlaceStep::DropHitSubscription() {
    // Both Spawn and End come here, and the flag turns the second call into nothing.
    if (!m_hitSubscribed)
        return;
    m_hitSubscribed = false;
    HumanAnimatorHelper* helper = m_animatorHelper.Get();
    if (AnimationNotifier* notifier = helper != nullptr ? helper->GetAnimationNotifier() : nullptr)
        notifier->OnHit.Unsubscribe(this, &AttachObjectPlaceStep::Spawn);
}

// Cuts only a looping cue; a sound that plays once may finish. The flag is cleared either way, so
// that the next Start can play the sound again.
void AttachObjectPlaceStep::StopLoopingSound() {
    const AudioCueSO* cue = m_placementSound.GetAudioCueSO();
    if (m_isPlayingSound && cue != nullptr && cue->Loop())
        m_placementSound.StopSound();
    m_isPlayingSound = false;
}

// --- AttachObjectSequence ------------------------------------------------------

AttachObjectSequence::AttachObjectSequence() {
    m_search.reserve(10);
}
AttachObjectSequence::~AttachObjectSequence() = default;

void AttachObjectSequence::Deserialize(platform::JsonReader& reader) {
    Sequence::Deserialize(reader);
    reader.Object(
        "m_defaultStep", [](platform::JsonReader& /*step*/) {}, false);
    reader.Array(
        "m_placementSteps",
        [this](platform::JsonReader& element, size_t index) {
            // The position in the array is the PlacementRole, because PlacementStep uses the role
            // as index: reordering the data changes which step plays for which target. A null
            // entry leaves its role empty, and StartPlacement logs an error if that role is
            // chosen.
            if (index >= m_placementSteps.size()) {
                element.Error("", "at most four placing steps");
                return;
            }
            if (element.Node().is_null())
                return;
            auto step = std::make_unique<AttachObjectPlaceStep>();
            step->Deserialize(element);
            m_placementSteps[index] = std::move(step);
        },
        false);
    reader.Optional("m_gizmoPrefab", m_gizmoPrefab);
}

void AttachObjectSequence::RegisterSteps() {
    RegisterStep(m_defaultStep);
    for (const std::unique_ptr<AttachObjectPlaceStep>& step : m_placementSteps) {
        if (step != nullptr)
            RegisterStep(*step);
    }
}

AttachObjectPlaceStep* AttachObjectSequence::PlacementStep(PlacementRole role) {
    return m_placementSteps[static_cast<size_t>(role)].get();
}

void AttachObjectSequence::SetOwner(platform::GameObject* owner) {
    Sequence::SetOwner(owner);
    m_survivor = owner != nullptr ? owner->GetComponent<Survivor>() : nullptr;
    const Survivor* survivor = m_survivor.Get();
    m_isLocalPlayer = survivor != nullptr && survivor->IsLocalPlayer();
}

AttachableItem* AttachObjectSequence::Item() const {
    return m_item.Get();
}

void AttachObjectSequence::SetItem(AttachableItem* item) {
    m_item = item;
}

GenericFloatingTaskUI* AttachObjectSequence::FloatingInstance() const {
    return m_floatingInstance.Get();
}

// True while nothing is being placed, that is, before a step runs or during the default step.
bool AttachObjectSequence::CanTriggerObjects() const {
    const SequenceStepBase* step = CurrentStep();
    return step == nullptr || step == &m_defaultStep;
}

void AttachObjectSequence::Play(int sequencePlayId,
                                std::shared_ptr<ItemSequenceParam> sequenceParam,
                                SequencePlayer* sequencePlayer) {
    Sequence::Play(sequencePlayId, sequenceParam, sequencePlayer);
    // If either sprite is gone, ShowWallGizmo has to try again; CheckAndCreateGizmo then keeps the
    // one that still exists.
    if (!m_positionGizmo || !m_ghostGizmo)
        m_gizmosCreated = false;
    // Until the item is bound no step runs.
    m_item.Reset();
    if (sequenceParam == nullptr)
        return;
    // The load may finish after this run. The callback therefore holds a Ref and compares play
    // ids: a load begun by play 4 that arrives during play 5 is ignored.
    platform::Ref<AttachObjectSequence> self = this;
    auto callback = [self, sequencePlayId](AttachableItem* item, bool /*success*/) {
        AttachObjectSequence* sequence = self.Get();
        if (sequence == nullptr || sequence->RunningMode() == SequenceRunningModes::None ||
            sequence->SequencePlayId() != sequencePlayId)
            return;
        // Cleared before ItemLoaded, which may call End, and End cancels a request that is still
        // recorded.
        sequence->m_requestId = -1;
        sequence->ItemLoaded(item);
    };
    const int requestId = SurvivorUtils::InstantiateAndEquipWeapon<AttachableItem>(
        sequenceParam->ItemData(), sequenceParam->GetItemId(), Owner(), false, callback);
    // A load that finished at once has already run its callback.
    if (RunningMode() != SequenceRunningModes::None && SequencePlayId() == sequencePlayId &&
        !m_item)
        m_requestId = requestId;
}

void AttachObjectSequence::ItemLoaded(AttachableItem* item) {
    if (item == nullptr) {
        const std::shared_ptr<ItemSequenceParam> params = Params();
        platform::Debug::LogError(platform::Format(
            "[ERROR] Couldn't load the attachable item {0}, the sequence will stop",
            params != nullptr ? params->GetItemId() : ItemIds::None));
        End(SequenceEndModes::Error);
        return;
    }
    // Item and preparation time have to be set before StartStep, as the default step reads both
    // when it starts. DEFAULT_PREP_TIME stands in when the item gives no time of its own.
    m_item = item;
    float preparation = DEFAULT_PREP_TIME;
    m_preparationTime = item->GetPreparationTime(preparation) ? preparation : DEFAULT_PREP_TIME;
    StartStep(m_defaultStep, true);
    if (m_isLocalPlayer && CameraManager::IsAvailable())
        CameraManager::Instance()->ToggleCamera(item->CamerasType(), true);
    // Catches up on a step change that came during the load. The running test is needed because
    // starting the default step can end the sequence; the copy is taken and the stored one cleared
    // first, so it is replayed once.
    if (m_pendingSyncStep && RunningMode() != SequenceRunningModes::None) {
        const PendingSyncStep pending = *m_pendingSyncStep;
        m_pendingSyncStep.reset();
        Sequence::SyncStep(pending.NewStep, pending.EndModeOfCurrentRunningStep, pending.OldStep,
                           pending.OldStepEndMode);
    }
}

void AttachObjectSequence::SyncStep(int newStep, SequenceEndModes endModeOfCurrentRunningStep,
                                    int oldStep, SequenceEndModes oldStepEndMode) {
    if (m_item) {
        Sequence::SyncStep(newStep, endModeOfCurrentRunningStep, oldStep, oldStepEndMode);
        return;
    }
    // Only the latest change is kept: a second one before the item is bound replaces the first.
    m_pendingSyncStep =
        PendingSyncStep{newStep, endModeOfCurrentRunningStep, oldStep, oldStepEndMode};
}

void AttachObjectSequence::Update() {
    Sequence::Update();
    UpdateGizmos();
    // Brings the default step back when no step is current, for example after a cancelled placing;
    // StepEnded restarts it only after a success.
    if (RunningMode() != SequenceRunningModes::None && m_item && CurrentStep() == nullptr)
        StartStep(m_defaultStep, false);
}

void AttachObjectSequence::StepEnded(SequenceStepBase* step, SequenceEndModes endMode) {
    // Asked before the base call, which may change the current step. After a successful placing
    // the default step starts at once and does not wait for the next update, unless the base call
    // ended the sequence.
    const bool wasCurrent = step != nullptr && step == CurrentStep();
    Sequence::StepEnded(step, endMode);
    if (wasCurrent && step != &m_defaultStep && endMode == SequenceEndModes::Success &&
        RunningMode() != SequenceRunningModes::None)
        StartStep(m_defaultStep, false);
}

void AttachObjectSequence::End(SequenceEndModes endMode) {
    // Makes a repeated end harmless, such as one from the default step finding no item while the
    // sequence is already stopping.
    if (RunningMode() == SequenceRunningModes::None)
        return;
    // A load still under way is cancelled, as its item is no longer wanted; -1 means that no
    // request is open.
    if (endMode != SequenceEndModes::Success && m_requestId != -1) {
        if (AssetLoader* loader = AssetLoader::Instance())
            loader->CancelLoadAsset(m_requestId);
    }
    m_requestId = -1;
    // The markers are switched off at once here and do not fade, so they do not depend on further
    // updates.
    m_showGizmo = false;
    for (platform::SpriteRenderer* gizmo : {m_positionGizmo.Get(), m_ghostGizmo.Get()}) {
        if (gizmo != nullptr)
            gizmo->SetEnabled(false);
    }
    Sequence::End(endMode);
    // Released last, because a placing step that is ended by the base call still asks for the item
    // to show it again.
    m_item.Reset();
}

void AttachObjectSequence::Serialize(platform::BinaryWriter& writer) const {
    Sequence::Serialize(writer);
    const std::shared_ptr<ItemSequenceParam> params = Params();
    // The item id follows the base state, and Deserialize reads the two in the same order, so both
    // methods must change together. Without parameters ItemIds::None is written, which keeps the
    // layout fixed.
    writer.Write(static_cast<int32_t>(params != nullptr ? params->GetItemId() : ItemIds::None));
}

SequenceState AttachObjectSequence::Deserialize(platform::BinaryReader& reader) const {
    SequenceState state = Sequence::Deserialize(reader);
    state.Params = ItemSequenceParam::ReadItemId(reader, SequenceType());
    return state;
}

Vector3 AttachObjectSequence::ReferencePosition() const {
    // The survivor itself: the sequence's own object stays behind under a
    // shared action container, and the walk target must be near the survivor.
    const platform::GameObject* owner = Owner();
    return owner != nullptr ? owner->transform()->position() : transform()->position();
}

Vector3 AttachObjectSequence::ReferenceForward() const {
    const platform::GameObject* owner = Owner();
    return owner != nullptr ? owner->transform()->forward() : transform()->forward();
}

// Callers fill in the target fields first, because the placing step reads them from the sequence
// while it runs.
void AttachObjectSequence::StartPlacement(PlacementRole role) {
    AttachObjectPlaceStep* step = PlacementStep(role);
    if (step == nullptr) {
        platform::Debug::LogError(platform::Format("[ERROR] {0} has no placing step {1}",
                                                   gameObject()->name(), static_cast<int>(role)));
        return;
    }
    StartStep(*step, true);
}

void AttachObjectSequence::PlaceOnMobileTarget(const Vector3& attachPoint,
                                               platform::Transform* parent) {
    AttachPoint = attachPoint;
    // Uses the survivor's facing and not the surface: a forward of (0, 0, 1) gives a normal of (0,
    // 0, -1), so the object's upper side points back at the survivor.
    AttachNormal = -ReferenceForward();
    AttachParent = parent;
    StartPlacement(MobileTarget);
}

void AttachObjectSequence::PlaceOnStaticTarget(const Vector3& attachPoint,
                                               platform::Transform* parent,
                                               const Vector3& attachNormal) {
    AttachPoint = attachPoint;
    AttachNormal = attachNormal;
    AttachParent = parent;
    LookAt = attachPoint;
    // Keeps the survivor off the wall: for a point at x = 2 with normal (-1, 0, 0) it walks to x =
    // 2 - STEP_BACK_WALL.
    WalkTo = attachPoint + attachNormal * STEP_BACK_WALL;
    StartPlacement(StaticTarget);
}

void AttachObjectSequence::PlaceOnGround() {
    // Without a parent Spawn uses the item's plain form, which takes no point or rotation from the
    // sequence.
    AttachParent.Reset();
    LookAt = ReferencePosition();
    // The survivor steps back from where it stands, while LookAt keeps the old spot.
    WalkTo = ReferencePosition() - ReferenceForward() * STEP_BACK;
    StartPlacement(Ground);
}

void AttachObjectSequence::PlaceOnGroundFast() {
    AttachParent.Reset();
    StartPlacement(GroundFast);
}

// Refuses without an item, on water the item cannot take, and too close to another placed object.
// Without a grid, or with no ground found below a ground placing, it accepts and searches for no
// neighbours.
bool AttachObjectSequence::CheckPlacementAreaIsValid(const Vector3& pos, bool isWallOrMob) {
    const AttachableItem* item = m_item.Get();
    if (item == nullptr)
        return false;
    GridManager* grid = GridManager::Exists() ? GridManager::Instance() : nullptr;
    if (grid == nullptr)
        return true;
    if (!isWallOrMob) {
        RayHitData ground;
        if (!PhysicsExt::GroundRaycast(pos, ground))
            return true;
        if (ground.SurfaceType() == GroundType::Water && !item->CanBePlacedInWater())
            return false;
    }
    // Both limits are squares and a distance equal to the limit is refused. Height does not count,
    // so an object straight above or below is at distance 0. Managed objects do not block.
    const float limit = isWallOrMob ? MIN_DIST_SQR_WALL : MIN_DIST_SQR;
    grid->Search(pos, EntityType::ContextualAction, m_search);
    bool valid = true;
    for (IGridEntity* entity : m_search) {
        platform::GameObject* object = entity != nullptr ? entity->SceneObject() : nullptr;
        const IAttachableObject* placed =
            object != nullptr ? object->GetComponent<IAttachableObject>() : nullptr;
        if (placed == nullptr || placed->IsManaged())
            continue;
        if (FlatSqrDistance(object->transform()->position(), pos) <= limit) {
            valid = false;
            break;
        }
    }
    // The grid's cells own their entities; the list keeps none past the check.
    m_search.clear();
    return valid;
}

// The bar follows the survivor, so the position is not used. Preparations shorter than
// MIN_PREP_FOR_FLOATING show none, and an older bar is cancelled before a new one is made.
void AttachObjectSequence::ShowFloatingUI(const Vector3& /*pos*/) {
    if (m_preparationTime < MIN_PREP_FOR_FLOATING || !FloatingUIManager::IsAvailable())
        return;
    const platform::GameObject* owner = Owner();
    if (owner == nullptr)
        return;
    HideFloatingUI();
    m_floatingInstance = FloatingUIManager::Instance()->CreateGenericTask(
        owner->transform(), FLOATING_OFFSET, m_preparationTime);
}

void AttachObjectSequence::HideFloatingUI() {
    if (GenericFloatingTaskUI* bar = m_floatingInstance.Get())
        bar->Cancel();
    m_floatingInstance.Reset();
}

bool AttachObjectSequence::CheckAndCreateGizmo(platform::Ref<platform::SpriteRenderer>& assignTo,
                                               const std::string& objectName) {
    // A sprite that exists is kept, so repeated calls create no second one. After a failure the
    // result is false, and ShowWallGizmo tries again at its next call.
    if (assignTo)
        return true;
    platform::GameObject* prefab = m_gizmoPrefab.empty() ? nullptr : Prefabs::Get(m_gizmoPrefab);
    const platform::SpriteRenderer* model =
        prefab != nullptr ? prefab->GetComponent<platform::SpriteRenderer>() : nullptr;
    if (model == nullptr)
        return false;
    platform::GameObject* made = Prefabs::Instantiate(prefab);
    platform::SpriteRenderer* sprite =
        made != nullptr ? made->GetComponent<platform::SpriteRenderer>() : nullptr;
    if (sprite == nullptr)
        return false;
    made->SetName(objectName);
    // The alpha to fade up to comes from the prefab, since the instance itself starts fully
    // transparent.
    m_gizmoAlpha = model->color().a;
    platform::Color color = sprite->color();
    color.a = 0.0f;
    sprite->SetColor(color);
    assignTo = sprite;
    return true;
}

void AttachObjectSequence::ShowWallGizmo(const Vector3& pos, const Vector3& normal) {
    // Only records the target; UpdateGizmos moves and fades the marker. The ghost is created only
    // after the marker succeeded, and the flag is set when both exist.
    m_gizmoPoint = pos;
    m_gizmoNormal = normal;
    m_showGizmo = true;
    if (!m_gizmosCreated)
        m_gizmosCreated = CheckAndCreateGizmo(m_positionGizmo, "Attach Gizmo") &&
                          CheckAndCreateGizmo(m_ghostGizmo, "Attach Gizmo [Ghost]");
}

void AttachObjectSequence::HideWallGizmo() {
    m_showGizmo = false;
}

void AttachObjectSequence::UpdateGizmos() {
    platform::SpriteRenderer* marker = m_positionGizmo.Get();
    platform::SpriteRenderer* ghost = m_ghostGizmo.Get();
    if (!m_gizmosCreated || marker == nullptr || ghost == nullptr)
        return;
    // Unscaled time keeps the fade at its pace when game time is slowed or stopped. An alpha
    // change of 1 takes GIZMO_FADE seconds, and the ghost fades three times as fast.
    const float step = platform::Time::unscaledDeltaTime() / GIZMO_FADE;
    platform::Color color = marker->color();
    if (m_showGizmo) {
        marker->SetEnabled(true);
        color.a = std::min(m_gizmoAlpha, color.a + step);
    } else {
        color.a = std::max(0.0f, color.a - step);
        if (color.a <= 0.0f)
            marker->SetEnabled(false);
    }
    marker->SetColor(color);

    if (ghost->enabled()) {
        platform::Color ghostColor = ghost->color();
        ghostColor.a = std::max(0.0f, ghostColor.a - 3.0f * step);
        ghost->SetColor(ghostColor);
        if (ghostColor.a <= 0.0f)
            ghost->SetEnabled(false);
    }

    if (!m_showGizmo)
        return;
    // A normal of almost zero length gives no direction to look along, so the marker then stays
    // unrotated.
    const Quaternion wanted = m_gizmoNormal.sqrMagnitude() > 1e-8f
                                  ? Quaternion::LookRotation(m_gizmoNormal, Vector3::up())
                                  : Quaternion::identity();
    platform::Transform* markerTransform = marker->transform();
    // Small shifts in both place and angle leave the marker where it is, so it does not tremble as
    // the hit point moves slightly; exceeding either limit makes it jump.
    if (FlatSqrDistance(markerTransform->position(), m_gizmoPoint) < GIZMO_JUMP_SQR_DISTANCE &&
        Quaternion::Angle(markerTransform->rotation(), wanted) < GIZMO_JUMP_ANGLE)
        return;
    // The marker jumps: the ghost keeps fading where it was.
    if (!ghost->enabled() || (ghost->color().a < 0.1f && marker->color().a > 0.1f)) {
        // The ghost is taken over if it is off, or nearly gone while the marker is visible: at
        // 0.05 against 0.6 it moves. At 0.5 it stays and finishes its own fade, and the marker
        // jumps without leaving a trace.
        ghost->transform()->SetPositionAndRotation(markerTransform->position(),
                                                   markerTransform->rotation());
        ghost->SetColor(marker->color());
        ghost->SetEnabled(true);
    }
    // The marker fades in anew at its new place. This has to come after its color was copied, or
    // the ghost would start invisible.
    platform::Color faded = marker->color();
    faded.a = 0.0f;
    marker->SetColor(faded);
    markerTransform->SetPositionAndRotation(m_gizmoPoint, wanted);
}

}  // namespace game
