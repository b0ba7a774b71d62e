// The survivor's behaviour while it holds a placeable item (a trap, a mine, a
// charge): it loads and binds the item, aims a placement at a wall, a
// hardpoint or a creature in front (with a marker there), and on release of
// the attack button places the item there or on the ground through one of
// four placing steps, spawning the placed object and spending one unit. The
// state switcher plays it as the default state while the item is held;
// remote copies replay the placing steps from the state block and never
// spawn or spend.
//
// Steps, in registration (and state block) order: 0 aiming, then the
// placing steps the template sets, of mobile target, static target, ground
// and ground fast (an empty one is not registered and the later move up).
//
// State block fields after the generic three bytes (see Sequence.h):
//   4  i32  the item's ItemIds number
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actors/sequences/Sequence.h"
#include "combat/ItemSequenceParam.h"
#include "core/timing/Timer.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/AudioCue.h"

namespace platform {
class Collider;
class SpriteRenderer;
class Transform;
}  // namespace platform

namespace game {

class AttachableItem;
class AttachObjectSequence;
class GenericFloatingTaskUI;
class HumanAnimatorHelper;
class HumanController;
class IGridEntity;
class InputController;
class Survivor;
class SurvivorInventoryUser;

// What every step of the sequence shares: the owner's parts, and the input
// lock that steers the survivor while it places.
class AttachObjectBaseStep : public SequenceStep<ItemSequenceParam> {
public:
    static constexpr int FRAMES_PRESSING_INPUT = 10;
    static constexpr float MOV_AXIS_SQR_THRESHOLD = 0.5f;

    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    void Start() override;
    // Unlocks the input, then the base end.
    void End(SequenceEndModes endMode) override;

    AttachObjectSequence* AttachSequence() const;
    platform::Transform* OwnerTransform() const;
    Survivor* GetSurvivor() const { return m_survivor.Get(); }
    // A survivor exists and is a local player's.
    bool IsLocalPlayer() const;
    InputController* GetInputController() const { return m_inputController.Get(); }
    HumanController* GetHumanController() const { return m_humanController.Get(); }
    bool IsInputLocked() const { return m_isInputLocked; }

    // Local player only, once: no crouching, the override direction locked
    // at zero, the body's rotation frozen. UnlockInput reverses all of it.
    void LockInput();
    void UnlockInput();
    // True once the movement stick has stayed above the threshold for
    // FRAMES_PRESSING_INPUT frames in a row; a frame below resets the count.
    bool CheckPlayerMovementAbort();

protected:
    platform::Ref<platform::Rigidbody> m_rigidbody;
    platform::RigidbodyConstraints m_defaultConstraints = platform::RigidbodyConstraints::None;
    bool m_isInputLocked = false;
    int m_framesPressingInput = 0;
    platform::Ref<Survivor> m_survivor;
    platform::Ref<InputController> m_inputController;
    platform::Ref<HumanController> m_humanController;
};

// Aiming a placement: looks for a wall, a hardpoint or a creature in front,
// shows the marker there and, on release of the attack button, starts the
// placing step that fits.
class AttachObjectDefaultStep : public AttachObjectBaseStep {
public:
    static constexpr const char* ATTACHABLE_LIMIT = "ATTACHABLE_LIMIT";
    static constexpr float CROUCH_ATTACH_HEIGHT = 0.5f;
    static constexpr float ATTACH_WALL_HEIGHT = 1.4f;
    static constexpr float MIN_ANIMATION_TIME = 1.0f;
    static constexpr float DEFAULT_PREP_TIME = 0.5f;
    static constexpr float PRIORITY_WEIGHT = 10.0f;
    static constexpr float WALL_DIST = 1.75f;
    // Seconds of game time between two target searches.
    static constexpr float WALL_CHECK_INTERVAL = 0.25f;
    // Layers 0 and 11.
    static constexpr int WALL_LAYER_MASK = 2049;

    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    // Without an item the whole sequence ends with Error.
    void Start() override;
    void End(SequenceEndModes endMode) override;
    // Local player only: the button, the target search and the marker.
    void Update() override;

    // The seven rays from the survivor's chest (or knees, crouching).
    void CheckForWallsAndHardpoints();
    // The placement attempt of a button release.
    void OnButtonPressed();

    bool HasAttachObject() const { return m_hasAttachObject; }
    bool IsMobileTarget() const { return m_isMobileTarget; }
    const platform::Vector3& AttachPoint() const { return m_attachPoint; }
    const platform::Vector3& AttachNormal() const { return m_attachNormal; }
    platform::Transform* AttachParent() const { return m_attachParent.Get(); }
    float PreparationTime() const { return m_preparationTime; }

private:
    void RaycastWall(const platform::Transform& tr, const platform::Vector3& p0, float xOffset,
                     float& minDist);

    platform::Ref<platform::Transform> m_attachParent;
    platform::Vector3 m_attachPoint;
    platform::Vector3 m_attachNormal;
    bool m_buttonWasPressed = false;
    bool m_canBeWallMounted = false;
    bool m_canBeAttachedToMobs = false;
    bool m_hasAttachObject = false;
    bool m_isMobileTarget = false;
    float m_nextWallCheck = 0.0f;
    float m_preparationTime = DEFAULT_PREP_TIME;
};

// Placing: plays the placing animation (steering the survivor to the walk
// target), spawns the placed object on the animation's hit event or when the
// preparation time runs out, and spends one unit.
class AttachObjectPlaceStep : public AttachObjectBaseStep {
public:
    static constexpr float CROSS_FADE_DURATION = 0.2f;
    static constexpr float FORCE_MOVE_SPEED = 1.0f;
    static constexpr const char* FINISHED_TRIGGER = "FinishedGenericAction";
    static int FINISHED_TRIGGER_ID();
    // Closer than this to the walk target, the survivor is not steered.
    static constexpr float WALK_TO_DEAD_ZONE = 0.075f;

    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    void Start() override;
    // Unless Success, the animator returns to idle or locomotion and the
    // progress bar is cancelled; the item is shown again.
    void End(SequenceEndModes endMode) override;
    void Update() override;

    bool IsItemHidden() const { return m_isItemHidden; }
    bool IsWaitingForHitEvent() const { return m_isWaitingForHitEvent; }
    bool IsPlayingSound() const { return m_isPlayingSound; }
    const std::string& AnimName() const { return m_animName; }

    // Fields "m_animName", "m_forceMovement", "m_triggerToEnd", "m_hideItem",
    // "m_hideItemTime", "m_placementSound" (a cue key), all optional.
    void Deserialize(platform::JsonReader& reader);

private:
    // The placed object appears: on the hit event, or when time ran out.
    void Spawn();
    void DropHitSubscription();
    void StopLoopingSound();

    std::string m_animName = "To Interact Floor";
    bool m_forceMovement = true;
    bool m_triggerToEnd = true;
    bool m_hideItem = true;
    float m_hideItemTime = 0.75f;
    AudioCue m_placementSound;
    int m_animId = 0;
    bool m_hasAnim = true;
    bool m_isItemHidden = false;
    bool m_hasTriggeredEnd = false;
    bool m_isWaitingForHitEvent = false;
    bool m_isPlayingSound = false;
    bool m_hitSubscribed = false;
    Timer m_animationTimer;
    platform::Ref<HumanAnimatorHelper> m_animatorHelper;
    platform::Ref<SurvivorInventoryUser> m_inventoryUser;
};

class AttachObjectSequence : public Sequence<ItemSequenceParam> {
public:
    static constexpr float MIN_DIST_SQR = 1.0f;
    static constexpr float MIN_DIST_SQR_WALL = 0.5625f;
    static constexpr float MIN_PREP_FOR_FLOATING = 1.25f;
    static constexpr float DEFAULT_PREP_TIME = 0.5f;
    static constexpr float STEP_BACK_WALL = 0.65f;
    static constexpr float STEP_BACK = 1.15f;
    static constexpr float GIZMO_FADE = 2.5f;
    // The progress bar's offset over the survivor.
    static constexpr platform::Vector3 FLOATING_OFFSET{0.0f, 1.5f, 0.0f};
    // The marker jumps when the wanted pose is this far (squared,
    // horizontally) or this many degrees away.
    static constexpr float GIZMO_JUMP_SQR_DISTANCE = 0.1f;
    static constexpr float GIZMO_JUMP_ANGLE = 5.0f;

    enum PlacementRole { MobileTarget = 0, StaticTarget = 1, Ground = 2, GroundFast = 3 };

    AttachObjectSequence();
    ~AttachObjectSequence() override;

    void SetOwner(platform::GameObject* owner) override;
    // Unless Success the pending item load is cancelled; the markers
    // switch off.
    void End(SequenceEndModes endMode) override;
    void Serialize(platform::BinaryWriter& writer) const override;
    SequenceState Deserialize(platform::BinaryReader& reader) const override;
    // Applied once the item is bound; before that the latest one is kept.
    void SyncStep(int newStep, SequenceEndModes endModeOfCurrentRunningStep, int oldStep,
                  SequenceEndModes oldStepEndMode) override;
    // The running step, the markers' fade, and the aiming step again while
    // an item is held and no step runs.
    void Update() override;
    // Requests the item's object as the primary item.
    void Play(int sequencePlayId, std::shared_ptr<ItemSequenceParam> sequenceParam,
              SequencePlayer* sequencePlayer) override;
    // After a placing step's Success, aiming starts again.
    void StepEnded(SequenceStepBase* step, SequenceEndModes endMode) override;
    void RegisterSteps() override;

    // Binds the loaded item and starts aiming; without one the sequence
    // ends with Error.
    void ItemLoaded(AttachableItem* item);

    // The survivor may still use world objects: no step, or aiming, runs.
    bool CanTriggerObjects() const;
    void PlaceOnMobileTarget(const platform::Vector3& attachPoint, platform::Transform* parent);
    void PlaceOnStaticTarget(const platform::Vector3& attachPoint, platform::Transform* parent,
                             const platform::Vector3& attachNormal);
    void PlaceOnGround();
    void PlaceOnGroundFast();
    // Whether the item may go at `pos`: not on water (unless the item
    // allows it) and not too close to another unmanaged placed object.
    bool CheckPlacementAreaIsValid(const platform::Vector3& pos, bool isWallOrMob);

    void ShowFloatingUI(const platform::Vector3& pos);
    void HideFloatingUI();
    void ShowWallGizmo(const platform::Vector3& pos, const platform::Vector3& normal);
    void HideWallGizmo();

    AttachableItem* Item() const;
    void SetItem(AttachableItem* item);
    float PreparationTime() const { return m_preparationTime; }
    bool IsLocalPlayer() const { return m_isLocalPlayer; }
    int RequestId() const { return m_requestId; }
    bool HasPendingSyncStep() const { return m_pendingSyncStep.has_value(); }
    AttachObjectDefaultStep& DefaultStep() { return m_defaultStep; }
    // The registered placing step of that role; null when the template
    // left it empty.
    AttachObjectPlaceStep* PlacementStep(PlacementRole role);
    GenericFloatingTaskUI* FloatingInstance() const;
    platform::SpriteRenderer* PositionGizmo() const { return m_positionGizmo.Get(); }
    platform::SpriteRenderer* GhostGizmo() const { return m_ghostGizmo.Get(); }
    bool IsGizmoShown() const { return m_showGizmo; }
    // The marker's full opacity, taken from its template.
    float GizmoAlpha() const { return m_gizmoAlpha; }

    platform::Vector3 WalkTo;
    platform::Vector3 LookAt;
    platform::Vector3 AttachPoint;
    platform::Vector3 AttachNormal;
    platform::Ref<platform::Transform> AttachParent;

    using StepSequence::Deserialize;
    // The template's settings, "m_defaultStep", "m_placementSteps" (an
    // array of up to four step objects, null or {} for an empty one),
    // "m_gizmoPrefab" (a sprite template id).
    void Deserialize(platform::JsonReader& reader) override;

private:
    void UpdateGizmos();
    // The marker's sprite, made from the template on first use.
    bool CheckAndCreateGizmo(platform::Ref<platform::SpriteRenderer>& assignTo,
                             const std::string& objectName);
    // The reference pose of ground and creature placements: the sequence's
    // own scene object.
    platform::Vector3 ReferencePosition() const;
    platform::Vector3 ReferenceForward() const;
    void StartPlacement(PlacementRole role);

    AttachObjectDefaultStep m_defaultStep;
    std::array<std::unique_ptr<AttachObjectPlaceStep>, 4> m_placementSteps;
    std::string m_gizmoPrefab;
    int m_requestId = -1;
    float m_preparationTime = DEFAULT_PREP_TIME;
    float m_gizmoAlpha = 1.0f;
    bool m_showGizmo = false;
    bool m_gizmosCreated = false;
    bool m_isLocalPlayer = false;
    platform::Vector3 m_gizmoPoint;
    platform::Vector3 m_gizmoNormal;
    platform::Ref<GenericFloatingTaskUI> m_floatingInstance;
    std::vector<IGridEntity*> m_search;  // reused query result, valid only during a check
    platform::Ref<platform::SpriteRenderer> m_positionGizmo;
    platform::Ref<platform::SpriteRenderer> m_ghostGizmo;
    platform::Ref<AttachableItem> m_item;
    platform::Ref<Survivor> m_survivor;
};

}  // namespace game
