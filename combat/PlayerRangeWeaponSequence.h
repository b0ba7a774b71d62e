// The survivor's behaviour while it holds a ranged weapon (bow, pistol,
// rifle, shotgun, ...): it loads and binds the weapon object, keeps the
// weapon's magazine mirrored into the inventory stack, decides each frame
// whether the trigger is pressed, reloads, and works the weapon between shots
// when it needs it (pump, bolt, bow string). The firing itself is the
// weapon's own machinery; the aiming step is its weapon user. The state
// switcher plays it as the default state for as long as the weapon is held.
//
// Steps, in registration (and state block) order: 0 aiming and shooting,
// 1 reloading, 2 the post-shot action.
//
// State block fields after the generic three bytes (see Sequence.h):
//   4  i32  the weapon's ItemIds number
//   and only while the reloading step runs:
//   8  u8   reload time per cycle in tenths of a second (half to even,
//           modulo 256)
//   9  u8   reload cycles
#pragma once

#include <memory>
#include <string>

#include "actors/player/InterruptSequence.h"
#include "actors/sequences/Sequence.h"
#include "combat/ItemSequenceParam.h"
#include "combat/RangedWeapon.h"
#include "core/timing/Timer.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/object/Object.h"

namespace game {

class ActorStat;
class ActorStateSwitcher;
class AimController;
class HumanAnimatorHelper;
class HumanController;
class IPostShootStateController;
class InputController;
class PlayerRangeWeaponSequence;
class RangedWeapon;
class Survivor;
class SurvivorPlayer;
class ToggleAimIK;
class ToggleGrabWeaponIK;
struct PartialDamage;

// The resting step: feeds the aim controller, decides the reload, and sets the
// weapon's trigger each frame; as the weapon's user it gates and adjusts
// every shot.
class AimingAndShootingStep : public SequenceStep<ItemSequenceParam>, public IWeaponUser {
public:
    // The aim IK progress above which a shot may leave.
    static constexpr float AIM_IK_THRESHOLD = 0.9f;
    // Squared movement below which the survivor counts as standing still.
    static constexpr float NOT_MOVING_THRESHOLD = 0.05f;
    // Seconds after a shot during which no reload may start.
    static constexpr float AUTO_RELOAD_DELAY = 0.15f;

    AimingAndShootingStep();

    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    void Start() override;
    void End(SequenceEndModes endMode) override;
    void Update() override;

    // The aim IK has nearly reached the aim and the survivor aims.
    bool IsReadyToShoot() override;
    // Per shot: reload lock, critical shot, recoil, wear, break, post-shot.
    void PrepareShoot(PartialDamage& partialDamage) override;
    // "{0} {1}": the step's class name and the owner's name.
    std::string GetWeaponUserName() const override;
    bool HasAmmoForReload() override { return true; }

    float ReloadTimerLock() const { return m_reloadTimerLock; }
    const Timer& IdleTimer() const { return m_idleTimer; }

private:
    bool IsLocalPlayer() const;
    bool UseSimpleControls() const;

    std::shared_ptr<InterruptSequenceParam> m_interruptSequenceParam;
    platform::Color m_noAmmoColor = platform::Color(1.0f, 0.0f, 0.0f, 1.0f);
    Timer m_idleTimer{0.3f};
    platform::Ref<SurvivorPlayer> m_survivorPlayer;
    platform::Ref<InputController> m_inputController;
    platform::Ref<ToggleAimIK> m_toggleAimIk;
    platform::Ref<HumanController> m_humanController;
    platform::Ref<HumanAnimatorHelper> m_humanAnimatorHelper;
    platform::Ref<AimController> m_aimController;
    platform::Ref<ActorStateSwitcher> m_actorStateSwitcher;
    platform::Ref<Survivor> m_survivor;
    platform::Ref<RangedWeapon> m_rangeWeapon;
    bool m_wasAiming = false;
    PlayerRangeWeaponSequence* m_rangeWeaponSequence = nullptr;  // the owning sequence
    ActorStat* m_aimTimeStat = nullptr;  // owned by the weapon's stat module
    ActorStat* m_aimSpeedMultWhileIdle = nullptr;
    float m_reloadTimerLock = 0.0f;
};

// One reload, in one cycle or one cycle per missing bullet; it holds the aim
// and grab IK as they are while it runs.
class ReloadingStep : public SequenceStep<ItemSequenceParam> {
public:
    // Seconds the aim IK's pole waits when the grab returns after a reload.
    static constexpr float AIM_POLE_DELAY = 0.35f;

    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    void Start() override;
    void End(SequenceEndModes endMode) override;
    void Update() override;

    // The reload of a remote copy, as the state block carried it.
    void SetReloadPropertiesForRemotePlayer(float reloadTime, int reloadCycles);
    int ReloadCyclesCount() const { return m_reloadCyclesCount; }
    float WeaponReloadTime() const { return m_weaponReloadTime; }
    int ReloadsDone() const { return m_reloadsDone; }
    float AmmoIncrementByCycle() const { return m_ammoIncrementByCycle; }

    // Fields: "m_stopAimingWhenReload", "m_aimingWeightWhenKeepAimingIsTrue"
    // (a curve over the reload progress).
    void Deserialize(platform::JsonReader& reader);

private:
    bool m_stopAimingWhenReload = false;
    platform::AnimationCurve m_aimingWeightWhenKeepAimingIsTrue;
    Timer m_reloadTimer;
    platform::Ref<RangedWeapon> m_rangeWeapon;
    bool m_magazineDrop = false;
    platform::Ref<HumanAnimatorHelper> m_humanAnimatorHelper;
    platform::Ref<HumanController> m_movementController;
    platform::Ref<ToggleAimIK> m_aimIk;
    platform::Ref<ToggleGrabWeaponIK> m_toggleGrabWeaponIK;
    platform::Ref<AimController> m_aimController;
    platform::Ref<InputController> m_inputController;
    bool m_toggleGrabWeaponIKOnExit = false;
    bool m_aimingLocked = false;
    bool m_aimIkLocked = false;
    bool m_grabIkLocked = false;
    int m_reloadCyclesCount = 0;
    int m_reloadsDone = 0;
    int m_reloadEndTrigger = 0;
    float m_ammoIncrementByCycle = 0.0f;
    PlayerRangeWeaponSequence* m_rangeWeaponSequence = nullptr;
    int m_ammoLoadedIndex = -1;
    float m_weaponReloadTime = 0.0f;
    bool m_remotePlayerDataSet = false;
    bool m_isLocalPlayer = true;
    bool m_stoppedAimingWhenReloadStarted = false;
};

// The action between shots (or after a reload) of a pump, bolt or bow
// weapon: it waits for the weapon's post-shot component to finish.
class PostShootStep : public SequenceStep<ItemSequenceParam> {
public:
    // Share of the action after which a held trigger fires again at once.
    static constexpr float AUTO_SHOOT_OPPORTUNITY_PROGRESS = 0.7f;

    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    void Start() override;
    void End(SequenceEndModes endMode) override;
    void Update() override;

    void SetCameFromReload(bool cameFromReload) { m_cameFromReload = cameFromReload; }
    bool CameFromReload() const { return m_cameFromReload; }
    bool AutoShootAfterFinish = false;

private:
    Timer m_shootingTimer;
    platform::Ref<RangedWeapon> m_rangeWeapon;
    IPostShootStateController* m_postShootStateController = nullptr;  // on m_rangeWeapon
    PlayerRangeWeaponSequence* m_rangeWeaponSequence = nullptr;
    bool m_cameFromReload = false;
};

class PlayerRangeWeaponSequence : public Sequence<ItemSequenceParam> {
public:
    // Aim stick push that fires continuously (ShootButtonPressed weapons).
    static constexpr float SHOOT_THRESHOLD_BUTTON_PRESSED = 0.8f;
    // Aim stick push whose release fires (AimRelease weapons).
    static constexpr float AIMING_THRESHOLD_BUTTON_RELEASED = 0.4f;

    PlayerRangeWeaponSequence();
    ~PlayerRangeWeaponSequence() override;

    void SetOwner(platform::GameObject* owner) override;
    // Cancels a pending weapon load unless the end is a Success, tells the
    // weapon it is no longer used and switches the aim controller off.
    void End(SequenceEndModes endMode) override;
    void Serialize(platform::BinaryWriter& writer) const override;
    // A reloading block also hands its reload time and cycles to the
    // reloading step.
    SequenceState Deserialize(platform::BinaryReader& reader) const override;
    // A change only of the step to aiming needs no sync: the remote copy
    // returns to aiming by itself.
    SequenceSyncReason HaveToSyncSequence(const SequenceParam* newParams,
                                          int newStepIndex) const override;
    // Applied at once once the weapon is bound; before that the latest one
    // is kept and applied when it is.
    void SyncStep(int newStep, SequenceEndModes endModeOfCurrentRunningStep, int oldStep,
                  SequenceEndModes oldStepEndMode) override;
    // The running step, then the magazine mirrored into the stack.
    void Update() override;
    // Requests the weapon object as the primary item.
    void Play(int sequencePlayId, std::shared_ptr<ItemSequenceParam> sequenceParam,
              SequencePlayer* sequencePlayer) override;
    // After a reload the post-shot action or aiming; after the post-shot
    // action aiming, firing once more when the trigger was held late.
    void StepEnded(SequenceStepBase* step, SequenceEndModes endMode) override;
    void RegisterSteps() override;

    // Binds the loaded weapon; without one the sequence ends with Error.
    void WeaponLoadedCallback(RangedWeapon* newRangedWeapon, bool success);
    void GoToReload();
    void GoToPostShootState(bool comesFromReload);
    void ResetAutoShootTrigger() { m_autShotTriggerAfterPostShotState = false; }
    // The trigger decision of this frame, by the weapon's control type.
    bool ShootButtonPressed();

    RangedWeapon* GetRangedWeapon() const;
    void SetRangedWeapon(RangedWeapon* weapon);
    const InventoryItemDataPtr& Slot() const { return m_slot; }
    int RequestId() const { return m_requestId; }
    bool HasPendingSyncStep() const { return m_pendingSyncStep.has_value(); }
    bool AutoShotTriggerAfterPostShotState() const { return m_autShotTriggerAfterPostShotState; }
    void SetAutoShotTriggerAfterPostShotState(bool value) {
        m_autShotTriggerAfterPostShotState = value;
    }
    AimingAndShootingStep& AimingStep() { return m_aimingAndShootingStep; }
    ReloadingStep& ReloadStep() { return m_reloadingStep; }
    PostShootStep& PostShotStep() { return m_postShootStep; }
    // The owner plays on this device.
    bool IsLocalPlayer() const;
    // The local player's simple-controls option.
    bool UseSimpleControls() const;

    using StepSequence::Deserialize;
    // The template's settings and the step objects "m_aimingAndShootingStep",
    // "m_reloadingStep" and "m_postShootStep".
    void Deserialize(platform::JsonReader& reader) override;

private:
    AimingAndShootingStep m_aimingAndShootingStep;
    // A received reloading block sets the remote reload's time and cycles.
    mutable ReloadingStep m_reloadingStep;
    PostShootStep m_postShootStep;
    int m_requestId = -1;
    platform::Ref<AimController> m_aimController;
    platform::Ref<Survivor> m_survivor;
    platform::Ref<HumanController> m_humanController;
    platform::Ref<InputController> m_inputController;
    bool m_shootButtonWasPressed = false;
    bool m_previousAimingAxisThreshold = false;
    bool m_autShotTriggerAfterPostShotState = false;
    InventoryItemDataPtr m_slot;
    platform::Ref<RangedWeapon> m_rangedWeapon;
};

}  // namespace game
