// The survivor's behaviour while it holds a throwable weapon (grenades and
// special throwables): it loads and binds the throwable, lets the local
// player aim a throw with the aim stick while the arc is previewed, throws
// along the chosen arc, spends one unit of the stack and re-arms. The state
// switcher plays it as the default state while the throwable is held.
//
// Steps, in registration (and state block) order: 0 aiming, 1 the throw.
//
// State block fields after the generic three bytes (see Sequence.h):
//   4  i32  the throwable's ItemIds number
//   and only while the throw step runs:
//   8  f32 x3  the throw origin
//  20  f32 x3  the aimed point
//  32  f32     the throw strength (force height, 0..1)
#pragma once

#include <memory>
#include <string>

#include "actors/actions/ThrowObjectAction.h"
#include "actors/sequences/Sequence.h"
#include "combat/DamageGroups.h"
#include "combat/ItemSequenceParam.h"
#include "core/timing/Timer.h"
#include "platform/math/Vector3.h"
#include "presentation/AudioCue.h"

namespace game {

class ActionControllerPlayer;
class EquipmentHelper;
class HumanController;
class InputController;
class Survivor;
class SurvivorInventoryUser;
class SurvivorPlayer;
class ThrowableObject;
class ThrowableWeaponSO;
class ThrowObjectSequence;
class ToggleAimIK;

// Aiming: while the aim input is active the aimed point follows the stick
// (or, with simple controls, the nearest target or the way the survivor
// walks) and the throwable draws its arc there; letting go after aiming ends
// the step with ThrowOut set. Only the local player's copy reads input.
class ThrowableAimStep : public SequenceStep<ItemSequenceParam> {
public:
    void StepRegistered(StepSequence* sequence, int index, bool showLogs) override;
    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    void Start() override;
    void End(SequenceEndModes endMode) override;
    void Update() override;

    // The throw strength, 0..1: 0 without aim input, 1 with simple controls,
    // else the stick's squared deflection past the dead zone, never below
    // the minimum throw share.
    float GetAimProgress() const;

    const platform::Vector3& OriginPosition() const { return m_originPosition; }
    const platform::Vector3& TargetPosition() const { return m_targetPosition; }
    float ForceNormalized() const { return m_forceNormalized; }
    bool AimingStarted() const { return m_aimingStarted; }
    // Result, read when the step has ended: release to throw.
    bool ThrowOut = false;

    // Fields: "m_targetOffset", "m_targetsDamageGroups" (names),
    // "m_ignoreDeadZone", "m_minThrowDist".
    void Deserialize(platform::JsonReader& reader);

private:
    bool IsLocalPlayer() const;
    bool UseSimpleControls() const;

    platform::Vector3 m_targetOffset;
    DamageGroups m_targetsDamageGroups = DamageGroups::All;
    bool m_ignoreDeadZone = true;
    float m_minThrowDist = 0.15f;
    platform::Ref<SurvivorInventoryUser> m_survivorInventoryUser;
    platform::Ref<SurvivorPlayer> m_survivorPlayer;
    platform::Ref<InputController> m_input;
    platform::Ref<HumanController> m_humanController;
    platform::Ref<ActionControllerPlayer> m_actionControllerPlayer;
    platform::Ref<EquipmentHelper> m_equipmentHelper;
    ThrowObjectSequence* m_throwObjectSequence = nullptr;  // the owning sequence
    platform::Ref<ThrowableObject> m_throwableObject;
    platform::Vector3 m_originPosition;
    platform::Vector3 m_targetPosition;
    float m_forceNormalized = 0.0f;
    bool m_aimingStarted = false;
};

// The throw: the throw-object action plays the throwable's throw, the object
// leaves the hand at the action's throw moment (the local player spends one
// unit), and the end of the animation shows the next object in hand.
class ThrowOutStep : public SequenceStep<ItemSequenceParam> {
public:
    // Seconds from the step's start to the throw sound.
    static constexpr float DELAYED_SOUND_TIME = 0.3f;

    ThrowOutStep();

    void StepRegistered(StepSequence* sequence, int index, bool showLogs) override;
    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    void Start() override;
    // A step that ends as a Success but has not thrown yet throws now; any
    // other end throws nothing.
    void End(SequenceEndModes endMode) override;
    void Update() override;

    void ConfigureStep(const platform::Vector3& originPosition,
                       const platform::Vector3& targetPosition, float forceNormalized);
    // Stops the throw action as cancelled.
    void Cancel();
    // The action's throw moment (false when a newer throw replaced this one).
    void GrenadeThrowOut(bool success);
    // The action's end of the animation: the next object shows in hand.
    void ReloadedAndEnd();

    const platform::Vector3& OriginPosition() const { return m_originPosition; }
    const platform::Vector3& TargetPosition() const { return m_targetPosition; }
    float ForceNormalized() const { return m_forceNormalized; }
    bool HasThrownOut() const { return m_throwOut; }
    ThrowObjectAction* ActionInstance() const { return m_objectActionInstance.Get(); }
    // The next object is shown in hand.
    bool Reloaded = false;

    // Fields: "m_objectActionPrefab" (an object template id), "m_throwSound"
    // (a sound cue key).
    void Deserialize(platform::JsonReader& reader);

private:
    // Spends one unit of the equipped stack; the last one leaves the
    // equipment first.
    void RemoveQuantity();
    bool IsLocalPlayer() const;

    std::string m_objectActionPrefab;
    AudioCue m_throwSound;
    ThrowObjectSequence* m_throwObjectSequence = nullptr;  // the owning sequence
    platform::Ref<ActionControllerPlayer> m_actionControllerPlayer;
    platform::Ref<SurvivorPlayer> m_survivorPlayer;
    platform::Ref<SurvivorInventoryUser> m_survivorInventoryUser;
    platform::Ref<HumanController> m_humanController;
    platform::Ref<EquipmentHelper> m_equipmentHelper;
    platform::Ref<ThrowableObject> m_throwableObject;
    platform::Ref<ThrowObjectAction> m_objectActionInstance;
    platform::Vector3 m_originPosition;
    platform::Vector3 m_targetPosition;
    float m_forceNormalized = 0.0f;
    bool m_throwOut = false;
    ThrowObjectActionParameter m_objectActionParameter;
    Timer m_delayedSoundTime;
};

class ThrowObjectSequence : public Sequence<ItemSequenceParam> {
public:
    ThrowObjectSequence();
    ~ThrowObjectSequence() override;

    void SetOwner(platform::GameObject* owner) override;
    // Cancels a pending load unless the end is a Success, takes the upper
    // body out of its aiming state and gives the aim IK its own axis back.
    void End(SequenceEndModes endMode) override;
    void Serialize(platform::BinaryWriter& writer) const override;
    // A throw block also hands the throw to the throw step; a block whose
    // points are not finite numbers fails the reader.
    SequenceState Deserialize(platform::BinaryReader& reader) const override;
    // Applied at once once the throwable is bound; before that the latest
    // one is kept and applied when it is.
    void SyncStep(int newStep, SequenceEndModes endModeOfCurrentRunningStep, int oldStep,
                  SequenceEndModes oldStepEndMode) override;
    // The running step, then the upper body follows the aiming state.
    void Update() override;
    // Requests the throwable object as the primary item.
    void Play(int sequencePlayId, std::shared_ptr<ItemSequenceParam> sequenceParam,
              SequencePlayer* sequencePlayer) override;
    // Aiming released -> the throw; the throw re-armed -> aiming again.
    void StepEnded(SequenceStepBase* step, SequenceEndModes endMode) override;
    void RegisterSteps() override;

    // Binds the loaded throwable and starts aiming; a failed load ends the
    // sequence with Error.
    void WeaponLoadedCallback(ThrowableObject* throwable, bool success);
    // The player's options changed: while aiming, the local player's
    // automatic aim direction is off with simple controls and on otherwise.
    void CheckAimStepStatusWithSimpleControls(Survivor* survivor);

    ThrowableObject* BoundThrowable() const;
    const ThrowableWeaponSO* ThrowableWeapon() const { return m_throwableWeaponSO; }
    bool WeaponLoaded() const { return m_weaponLoaded; }
    bool IsLocalPlayer() const { return m_isLocalPlayer; }
    int RequestId() const { return m_requestId; }
    bool HasPendingSyncStep() const { return m_pendingSyncStep.has_value(); }
    ThrowableAimStep& AimStep() { return m_throwableAimStep; }
    ThrowOutStep& OutStep() { return m_throwOutStep; }

    using StepSequence::Deserialize;
    // The template's settings and the step objects "m_throwableAimStep" and
    // "m_throwOutStep".
    void Deserialize(platform::JsonReader& reader) override;

private:
    ThrowableAimStep m_throwableAimStep;
    // A received throw block configures the throw here.
    mutable ThrowOutStep m_throwOutStep;
    platform::Ref<HumanController> m_humanController;
    platform::Ref<ToggleAimIK> m_toggleAimIK;
    platform::Ref<EquipmentHelper> m_equipmentHelper;
    platform::Ref<Survivor> m_survivor;
    platform::Ref<ThrowableObject> m_throwableObject;
    const ThrowableWeaponSO* m_throwableWeaponSO = nullptr;  // shared definition
    bool m_weaponLoaded = false;
    bool m_hasThrowableWeaponSO = false;
    bool m_wasAiming = false;
    bool m_isLocalPlayer = false;
    int m_requestId = -1;
};

}  // namespace game
