/*
 * Drives the player's ranged weapon through three steps of one PlayerRangeWeaponSequence, which
 * each step uses to fetch the weapon and to request the next state. While the aiming step runs it
 * registers itself as the weapon's user, turns input into aim cones, critical charge and trigger
 * state each frame, and hands over to reloading or the post-shot action. The reloading step locks
 * aiming and IK in Start and undoes in End just what it locked. The post-shot step waits for a
 * controller on the weapon and records whether the next shot should follow on its own. Weapons
 * used from another device take a shorter path: they get no aim cones or trigger here, and their
 * reload data must be set beforehand.
 */
#include "combat/PlayerRangeWeaponSequence.h"

// The steps of the ranged weapon sequence: aiming and shooting (the weapon's
// user), reloading, and the post-shot action.

#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatTypes.h"
#include "combat/AmmoModule.h"
#include "combat/HitForceTypes.h"
#include "combat/PartialDamage.h"
#include "combat/ShootModule.h"
#include "core/input/InputController.h"
#include "items/definitions/WeaponSO.h"
#include "platform/animation/Animator.h"
#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"
#include "player/AimController.h"
#include "player/ConeVision.h"
#include "player/HumanAnimatorHelper.h"
#include "player/HumanController.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "player/ToggleAimIK.h"
#include "player/ToggleGrabWeaponIK.h"

namespace game {

namespace {

using LockAction = BaseMovementController::LockAction;

// A weapon reached through a damage doer of another device is a remote copy.
bool HasLocalUser(const RangedWeapon& weapon) {
    IDamageDoer* doer = nullptr;
    return !weapon.GetDamageDoer(doer) || doer == nullptr ||
           doer->GetDamageDoerType() == DamageDoerTypes::LocalDamageDoer;
}

// Null covers three cases alike: no weapon, no definition on it, or a definition that is not a
// ranged one. Callers only need the one test.
const RangeWeaponSO* RangedDefinition(const RangedWeapon* weapon) {
    return weapon != nullptr ? dynamic_cast<const RangeWeaponSO*>(weapon->InventoryItemSo())
                             : nullptr;
}

// A component on the owner itself wins over one further down its hierarchy, so the child search
// runs only when the owner has none.
template <class T>
T* OnOwnerOrBelow(platform::GameObject* owner) {
    if (owner == nullptr)
        return nullptr;
    if (T* own = owner->GetComponent<T>())
        return own;
    return owner->GetComponentInChildren<T>(true);
}

float StatTotal(const ActorStat* stat, float fallback) {
    return stat != nullptr ? stat->TotalValue() : fallback;
}

}  // namespace

// --- AimingAndShootingStep ----------------------------------------------------

AimingAndShootingStep::AimingAndShootingStep()
    : m_interruptSequenceParam(std::make_shared<InterruptSequenceParam>(SequenceTypes::Interrupt)) {
}

// The cast leaves m_rangeWeaponSequence null for any other kind of sequence, which is why later
// methods test it before use. It is set even without an owner, while the component references are
// then left as they were.
void AimingAndShootingStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    m_rangeWeaponSequence = dynamic_cast<PlayerRangeWeaponSequence*>(sequence);
    if (owner == nullptr)
        return;
    m_survivor = owner->GetComponent<Survivor>();
    m_survivorPlayer = m_survivor ? m_survivor->Player() : nullptr;
    m_inputController = owner->GetComponent<InputController>();
    m_toggleAimIk = OnOwnerOrBelow<ToggleAimIK>(owner);
    m_humanController = owner->GetComponent<HumanController>();
    m_humanAnimatorHelper = owner->GetComponent<HumanAnimatorHelper>();
    m_aimController = owner->GetComponent<AimController>();
    m_actorStateSwitcher = owner->GetComponent<ActorStateSwitcher>();
}

bool AimingAndShootingStep::IsLocalPlayer() const {
    const Survivor* survivor = m_survivor.Get();
    return survivor != nullptr && survivor->IsLocalPlayer();
}

bool AimingAndShootingStep::UseSimpleControls() const {
    return m_rangeWeaponSequence != nullptr && m_rangeWeaponSequence->UseSimpleControls();
}

// Binds the step to the weapon the sequence holds now, so a weapon changed between runs is picked
// up here. The stats belong to that weapon and are cleared first, so that none from an earlier
// weapon remain when this one has no stat module.
void AimingAndShootingStep::Start() {
    SequenceStep::Start();
    // The player record may have been bound after the step got its owner.
    if (!m_survivorPlayer && m_survivor)
        m_survivorPlayer = m_survivor->Player();
    RangedWeapon* weapon =
        m_rangeWeaponSequence != nullptr ? m_rangeWeaponSequence->GetRangedWeapon() : nullptr;
    m_rangeWeapon = weapon;
    m_aimTimeStat = nullptr;
    m_aimSpeedMultWhileIdle = nullptr;
    if (weapon != nullptr) {
        weapon->SetWeaponUser(this);
        if (ActorStatModule* stats = weapon->GetActorStatModule()) {
            m_aimTimeStat = stats->GetActorStat(ActorStatTypes::AimTimeForCritic, false);
            m_aimSpeedMultWhileIdle =
                stats->GetActorStat(ActorStatTypes::CriticalAimSpeedMultiplierWhileIdle, true);
        }
    }
    // The first frame always applies the current aiming state.
    HumanController* movement = m_humanController.Get();
    // Stores the opposite of the real state: if the player is already aiming this becomes false,
    // and the first Update sees a change and runs its transition block.
    m_wasAiming = movement != nullptr ? !movement->IsAiming().first : true;
}

// The order matters: a reload request comes first and ends the frame, then the aiming change,
// which remote copies also need, then the aim cones and charge of the local user, and last the
// trigger.
void AimingAndShootingStep::Update() {
    RangedWeapon* weapon = m_rangeWeapon.Get();
    HumanController* movement = m_humanController.Get();
    PlayerRangeWeaponSequence* sequence = m_rangeWeaponSequence;
    if (weapon == nullptr || movement == nullptr || sequence == nullptr)
        return;
    const InputController* input = m_inputController.Get();
    AimController* aim = m_aimController.Get();
    const auto [aiming, aimHeld] = movement->IsAiming();
    const AmmoModule* ammo = weapon->Ammo();
    // A weapon without an ammo module counts as full here, so it never asks for a reload, yet
    // hasAmmo stays false for it.
    const float ammoProgress = ammo != nullptr ? ammo->GetAmmoProgress() : 1.0f;
    const bool hasAmmo = ammo != nullptr && ammo->HasAmmo();

    // Remote copies reload only when their stream says so.
    const bool local = HasLocalUser(*weapon);
    // The lock set by PrepareShoot holds back all three reload causes, the button included, until
    // its delay has run out. A full magazine (progress 1.0) never reloads.
    if (local && m_reloadTimerLock <= 0.0f && ammoProgress < 1.0f) {
        const bool reloadButton = input != nullptr && input->Reload();
        // Automatic reload needs an empty weapon and aim still held; the button and AutoReloadNow
        // also reload a partly filled one.
        if ((weapon->AutoReload() && aimHeld && !hasAmmo) || reloadButton ||
            weapon->AutoReloadNow()) {
            sequence->GoToReload();
            return;
        }
    }
    // May go far below zero, which is harmless because the test above only asks whether it is at
    // or under zero.
    m_reloadTimerLock -= platform::Time::deltaTime();

    // Runs only on the frame the state flips. The upper body follows the new state, the pending
    // automatic shot is dropped only when aiming stops, and the critical charge starts again in
    // both directions.
    if (aiming != m_wasAiming) {
        if (const RangeWeaponSO* definition = RangedDefinition(weapon)) {
            if (HumanAnimatorHelper* helper = m_humanAnimatorHelper.Get())
                helper->ToggleUpperBodyForRangeWeapons(aiming, definition->SubType());
        }
        if (!aiming)
            sequence->ResetAutoShootTrigger();
        if (aim != nullptr)
            aim->ResetCriticalAim(-1);
        m_wasAiming = aiming;
    }

    // A remote copy stops here, after its pose has been updated, so local input never moves its
    // cones, charge or trigger.
    if (!local) {
        movement->ToggleAutoAim(false);
        return;
    }

    // The cones depend on aimHeld, the second value of IsAiming, while the pose above depends on
    // the first, so the two may change on different frames.
    if (!aimHeld) {
        movement->ToggleAutoAim(false);
        if (aim != nullptr)
            aim->ClearConesAndCurrentTarget();
    } else if (UseSimpleControls()) {
        movement->ToggleAutoAim(true);
        if (aim != nullptr) {
            const RangeWeaponSO* definition = RangedDefinition(weapon);
            // With simple controls there is no aim axis to read, so the shotgun's cones are turned
            // along the owner's forward direction.
            if (definition != nullptr && definition->SubType() == RangedWeaponType::Shotgun)
                aim->UpdateSpreadConesInSimpleControlShotgun(Owner()->transform()->forward());
            else
                aim->UpdateSpreadConesInSimpleControl();
        }
    } else {
        movement->ToggleAutoAim(true);
        if (aim != nullptr) {
            aim->UpdateSpreadCones(input != nullptr ? input->AimAxisInput() : platform::Vector2(),
                                   hasAmmo);
            // The colour is set every frame, so it returns to normal on the first frame after ammo
            // is back.
            if (ConeVision* cone = aim->SpreadCone()) {
                if (hasAmmo)
                    cone->ResetColor();
                else
                    cone->SetColor(m_noAmmoColor);
            }
        }
    }

    // Standing still charges the critical shot faster.
    bool idle = false;
    // The threshold is compared with a squared length: a movement of length 0.1 counts as 0.01.
    // Any movement at or above it rewinds the timer, so the idle bonus has to be earned again from
    // the start.
    if (movement->MovementDirection().sqrMagnitude() < NOT_MOVING_THRESHOLD) {
        idle = m_idleTimer.Update(platform::Time::deltaTime());
    } else {
        m_idleTimer.Rewind(false);
    }

    const bool trigger = sequence->ShootButtonPressed();
    // The charge grows only while aim is held and the trigger is not pressed. A missing or zero
    // aim time stat turns it off altogether. The multiplier is 1.0 while moving, and also when
    // idle if the weapon has no idle stat.
    if (aim != nullptr && aimHeld && !trigger && m_aimTimeStat != nullptr &&
        m_aimTimeStat->TotalValue() > 0.0f)
        aim->UpdateCriticalAim(idle ? StatTotal(m_aimSpeedMultWhileIdle, 1.0f) : 1.0f);
    if (aim != nullptr) {
        if (DamageTarget* target = aim->CurrentDamageTarget()) {
            if (ShootModule* shoot = weapon->GetShootModule())
                shoot->SetPriorityTarget(target);
        }
    }
    // Passed on last, so that the priority target and the critical charge of this frame are in
    // place before the weapon sees the trigger. It runs with false as well, which is how a release
    // reaches the weapon.
    weapon->ToggleWeaponTrigger(trigger);
}

// The aiming flag alone is not enough: the arm must also have been raised past AIM_IK_THRESHOLD,
// so a shot does not leave a weapon still on its way up. Without a ToggleAimIK the answer is
// always false.
bool AimingAndShootingStep::IsReadyToShoot() {
    const ToggleAimIK* aimIk = m_toggleAimIk.Get();
    HumanController* movement = m_humanController.Get();
    return aimIk != nullptr && movement != nullptr && aimIk->GetProgress() > AIM_IK_THRESHOLD &&
           movement->IsAiming().first;
}

// Adjusts the damage of the shot in place through the reference, then applies the side effects of
// firing. Wear, breakage and the post-shot state come last because the latter two can move the
// player out of this step.
void AimingAndShootingStep::PrepareShoot(PartialDamage& partialDamage) {
    // Every shot restarts the delay that Update counts down, so a reload cannot begin in the same
    // moment as the shot that emptied the weapon.
    m_reloadTimerLock = AUTO_RELOAD_DELAY;
    RangedWeapon* weapon = m_rangeWeapon.Get();
    AimController* aim = m_aimController.Get();
    if (weapon == nullptr)
        return;
    // A charged shot is counted and keeps its charge here, while an ordinary one resets it.
    // Without an AimController the damage stays as it was passed in.
    if (aim != nullptr && aim->IsCriticalShoot()) {
        aim->IncreaseCriticalShots();
        partialDamage.ModifyDamage(weapon->GetCriticalMultiplier());
        partialDamage.IsCritic = true;
        partialDamage.HitForce = HitForceTypes::KnockBack;
        partialDamage.FXHitIntensity = FXHitIntensities::Heavy;
    } else if (aim != nullptr) {
        aim->ResetCriticalAim(-1);
    }
    if (weapon->HasRecoil()) {
        if (HumanAnimatorHelper* helper = m_humanAnimatorHelper.Get())
            helper->Recoil(weapon->RecoilStateName());
        if (ToggleAimIK* aimIk = m_toggleAimIk.Get())
            aimIk->ToggleUsePlayerForwardAxis(true, true);
    }
    if (m_rangeWeaponSequence != nullptr)
        m_rangeWeaponSequence->ResetAutoShootTrigger();
    // The first-time tutorial never wears a weapon.
    SurvivorPlayer* player = m_survivorPlayer.Get();
    if (player != nullptr && player->IsMainLocalPlayer() && player->IsFtueCompleted())
        weapon->DegradeItemPerHit(true, 0.0f);
    // Tested after the wear above, so the very shot that uses up the weapon is the one that
    // interrupts the sequence. The return keeps a broken weapon from entering its post-shot state.
    if (weapon->IsBroken()) {
        // The one parameter object is reused for each interruption, so the item id must be written
        // before the state change is requested.
        m_interruptSequenceParam->SetBrokenItemId(weapon->GetUniqueItemId());
        if (ActorStateSwitcher* switcher = m_actorStateSwitcher.Get())
            switcher->TryToChangeState(m_interruptSequenceParam, false);
        else
            End(SequenceEndModes::Error);
        return;
    }
    if (weapon->PostShootStateAfterShot() && m_rangeWeaponSequence != nullptr)
        m_rangeWeaponSequence->GoToPostShootState(false);
}

// Gives the step name, a space and the owner's name; without an owner only the step name and the
// space remain.
std::string AimingAndShootingStep::GetWeaponUserName() const {
    const platform::GameObject* owner = Owner();
    return platform::Format("{0} {1}", std::string("AimingAndShootingStep"),
                            owner != nullptr ? owner->name() : std::string());
}

// Undoes Start: the trigger is released before the weapon lets go of its user, so the weapon does
// not go on firing for a step that has ended. A second call finds m_rangeWeapon empty and skips
// the weapon part.
void AimingAndShootingStep::End(SequenceEndModes endMode) {
    SequenceStep::End(endMode);
    if (RangedWeapon* weapon = m_rangeWeapon.Get(); weapon != nullptr && RangedDefinition(weapon)) {
        weapon->ToggleWeaponTrigger(false);
        weapon->ReleaseWeaponUser(this);
        if (ShootModule* shoot = weapon->GetShootModule())
            shoot->SetPriorityTarget(nullptr);
    } else if (weapon != nullptr && weapon->WeaponUser() == this) {
        // A weapon without a ranged definition still must not call a step
        // that no longer runs.
        weapon->ToggleWeaponTrigger(false);
        weapon->ReleaseWeaponUser(this);
    }
    if (AimController* aim = m_aimController.Get())
        aim->ClearConesAndCurrentTarget();
    m_rangeWeapon.Reset();
    m_aimTimeStat = nullptr;
    m_aimSpeedMultWhileIdle = nullptr;
    m_wasAiming = false;
}

// --- ReloadingStep --------------------------------------------------------------

void ReloadingStep::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_stopAimingWhenReload", m_stopAimingWhenReload);
    // The curve is read over the reload's progress from 0 to 1 and gives the weight of the
    // player's forward axis. It is used only for weapons that keep aiming while they reload.
    platform::ReadAnimationCurve(reader, "m_aimingWeightWhenKeepAimingIsTrue",
                                 m_aimingWeightWhenKeepAimingIsTrue);
}

void ReloadingStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    m_rangeWeaponSequence = dynamic_cast<PlayerRangeWeaponSequence*>(sequence);
    m_reloadEndTrigger = platform::Animator::StringToHash("ReloadEnd");
    if (owner == nullptr)
        return;
    m_humanAnimatorHelper = owner->GetComponent<HumanAnimatorHelper>();
    m_movementController = owner->GetComponent<HumanController>();
    m_aimIk = OnOwnerOrBelow<ToggleAimIK>(owner);
    m_toggleGrabWeaponIK = OnOwnerOrBelow<ToggleGrabWeaponIK>(owner);
    m_aimController = owner->GetComponent<AimController>();
    m_inputController = owner->GetComponent<InputController>();
}

// For a remote user this must be called before every Start, which takes the time and the cycle
// count from here instead of from the weapon. End clears the flag, so one call serves one reload.
void ReloadingStep::SetReloadPropertiesForRemotePlayer(float reloadTime, int reloadCycles) {
    m_weaponReloadTime = reloadTime;
    m_reloadCyclesCount = reloadCycles;
    m_remotePlayerDataSet = true;
}

// Takes every lock before the ammo is worked out and notes each one in its own flag. End relies on
// those flags, so a new lock added here needs a flag and a matching release there.
void ReloadingStep::Start() {
    SequenceStep::Start();
    RangedWeapon* weapon =
        m_rangeWeaponSequence != nullptr ? m_rangeWeaponSequence->GetRangedWeapon() : nullptr;
    m_rangeWeapon = weapon;
    // End copes with this early exit: no lock flag is set yet and the weapon is null, so nothing
    // is released that was not taken.
    if (weapon == nullptr) {
        End(SequenceEndModes::Error);
        return;
    }
    m_isLocalPlayer = HasLocalUser(*weapon);
    if (m_isLocalPlayer) {
        m_weaponReloadTime = weapon->GetReloadTimeStat();
    } else if (!m_remotePlayerDataSet) {
        const platform::GameObject* owner = Owner();
        platform::Debug::LogError("[ERROR] The player " +
                                  (owner != nullptr ? owner->name() : std::string()) +
                                  " is remote but the data for reloading hasn't been set calling "
                                  "SetReloadPropertiesForRemotePlayer.");
    }
    const float time = m_weaponReloadTime;
    weapon->ReloadStart(time);
    HumanAnimatorHelper* helper = m_humanAnimatorHelper.Get();
    if (helper != nullptr) {
        if (const RangeWeaponSO* definition = RangedDefinition(weapon))
            helper->ToggleUpperBodyForRangeWeapons(true, definition->SubType());
        // End leaves this trigger set. One that has not been consumed yet could finish the new
        // reload animation at once, so it is cleared before Reload plays.
        if (platform::Animator* animator = helper->GetAnimator())
            animator->ResetTrigger(m_reloadEndTrigger);
        // Stretches the animation to the reload time: an animation of 2 seconds with a reload of 1
        // second plays at speed 2. A time of zero falls back to 1 and avoids the division.
        helper->SetReloadSpeedMultiplier(time > 0.0f ? weapon->OriginalAnimationReloadTime() / time
                                                     : 1.0f);
        helper->Reload(weapon->ReloadStateName());
    }
    // This is the length of one cycle. A weapon loaded bullet by bullet spends this time on each
    // bullet, because Update rewinds the same timer.
    m_reloadTimer.SetTime(time);

    if (m_stopAimingWhenReload) {
        if (HumanController* movement = m_movementController.Get()) {
            movement->LockAiming(LockAction::Lock);
            m_aimingLocked = true;
        }
    }
    if (ToggleAimIK* aimIk = m_aimIk.Get()) {
        // The toggles come before the Lock, and End goes the other way round, unlocking before it
        // toggles.
        if (aimIk->IsEnabled() && !weapon->KeepAimingWhileReloading())
            aimIk->Toggle(false, false);
        aimIk->ToggleUsePlayerForwardAxis(true, false);
        aimIk->Lock(this, Name());
        m_aimIkLocked = true;
    }
    if (ToggleGrabWeaponIK* grab = m_toggleGrabWeaponIK.Get();
        grab != nullptr && weapon->GetEquipableData().m_usesGrabWeaponIK) {
        // The flag is set only if this step turned the grab IK off, so End does not switch on one
        // that was already off.
        if (!weapon->LeftArmIkEnabledOnReload() && grab->IsEnabled()) {
            grab->Toggle(false, true);
            m_toggleGrabWeaponIKOnExit = true;
        }
        grab->Lock(this, Name());
        m_grabIkLocked = true;
    }
    // No cycle has this index, so the first one, number 0, still counts as not loaded.
    m_ammoLoadedIndex = -1;
    m_ammoIncrementByCycle = 0.0f;
    // A remote copy keeps the cycle count it was given and an increment of 0, so its ammo does not
    // rise during the cycles and is filled only when the reload completes.
    if (!m_isLocalPlayer)
        return;

    if (AimController* aim = m_aimController.Get())
        aim->ResetCriticalAim(-1);
    const AmmoModule* ammo = weapon->Ammo();
    const float progress = ammo != nullptr ? ammo->GetAmmoProgress() : 0.0f;
    // One cycle per missing bullet: with 2 of 6 left there are 4 cycles, each adding 1/6.
    // Otherwise a single cycle adds all that is missing, such as 0.75 for a magazine a quarter
    // full.
    if (weapon->ReloadBulletsOneByOne() && ammo != nullptr && ammo->AmmoIsDiscrete() &&
        ammo->GetMaxAmmo() > 0) {
        const int size = ammo->GetMaxAmmo();
        m_reloadCyclesCount = size - ammo->GetRemainingBullets();
        m_ammoIncrementByCycle = 1.0f / static_cast<float>(size);
    } else {
        m_reloadCyclesCount = 1;
        m_ammoIncrementByCycle = 1.0f - progress;
    }
}

void ReloadingStep::Update() {
    RangedWeapon* weapon = m_rangeWeapon.Get();
    if (weapon == nullptr || m_rangeWeaponSequence == nullptr)
        return;
    m_reloadTimer.Update(platform::Time::deltaTime());
    // A reload without duration counts as complete, so the magazine and ammo thresholds below are
    // met on the first frame.
    const float progress = m_reloadTimer.Duration() > 0.0f ? m_reloadTimer.GetProgress() : 1.0f;
    if (!m_magazineDrop && progress >= weapon->NormalizedTimeToThrowMagazine()) {
        m_magazineDrop = true;
        weapon->DropEmptyMagazine();
    }

    // Loading bullet by bullet can be cut short once at least one cycle is done, by shooting or by
    // aiming afresh. Aim held since the start does not count: it must have been seen released
    // once. The result is a Success with the bullets loaded so far.
    if (m_isLocalPlayer && weapon->ReloadBulletsOneByOne()) {
        HumanController* movement = m_movementController.Get();
        const bool aimHeld = movement != nullptr && movement->IsAiming().second;
        if (!aimHeld)
            m_stoppedAimingWhenReloadStarted = true;
        if (m_reloadsDone >= 1 && (m_rangeWeaponSequence->ShootButtonPressed() ||
                                   (aimHeld && m_stoppedAimingWhenReloadStarted))) {
            End(SequenceEndModes::Success);
            return;
        }
    }

    // Gives the ammo at a set point of the animation and once per cycle: storing m_reloadsDone
    // blocks it until the next cycle raises that number.
    if (m_ammoLoadedIndex != m_reloadsDone &&
        progress >= weapon->ReloadAnimProgressToReloadAmmo()) {
        m_ammoLoadedIndex = m_reloadsDone;
        const AmmoModule* ammo = weapon->Ammo();
        const float current = ammo != nullptr ? ammo->GetAmmoProgress() : 0.0f;
        // The amount is a fraction of the magazine, not a count: from 2 of 6, one cycle asks for
        // 2/6 + 1/6 = 0.5.
        weapon->ReloadAmmo(current + m_ammoIncrementByCycle, false);
    }

    if (weapon->KeepAimingWhileReloading()) {
        if (ToggleAimIK* aimIk = m_aimIk.Get())
            aimIk->SetPlayerForwardAxisWeight(
                m_aimingWeightWhenKeepAimingIsTrue.Evaluate(progress));
    }

    if (!m_reloadTimer.HasFinished())
        return;
    // With 4 cycles the count falls to 3, 2 and 1, replaying the animation each time, and at 0 the
    // code goes on to complete the reload.
    --m_reloadCyclesCount;
    ++m_reloadsDone;
    if (m_reloadCyclesCount > 0) {
        m_reloadTimer.Rewind(false);
        m_magazineDrop = true;  // one magazine per reload
        if (HumanAnimatorHelper* helper = m_humanAnimatorHelper.Get())
            helper->Reload(weapon->ReloadStateName());
        return;
    }
    // The count can only be negative if the reload began with no cycles to run. It is logged and
    // the reload still completes.
    if (m_reloadCyclesCount < 0)
        platform::Debug::LogError(platform::Format(
            "[ERROR] There is something wrong with the reloading of the weapon {0} "
            "m_reloadAnimationCycle={1}",
            weapon->name(), m_reloadCyclesCount));
    // Sets the full amount outright, so rounding in repeated steps such as 1/6 cannot leave the
    // magazine just short.
    weapon->ReloadAmmo(1.0f, true);
    End(SequenceEndModes::Success);
}

// Serves completed, interrupted and failed reloads alike, so every release depends on a flag or a
// null test rather than on endMode.
void ReloadingStep::End(SequenceEndModes endMode) {
    RangedWeapon* weapon = m_rangeWeapon.Get();
    if (weapon != nullptr)
        weapon->ReloadEnd();
    if (HumanAnimatorHelper* helper = m_humanAnimatorHelper.Get()) {
        if (platform::Animator* animator = helper->GetAnimator())
            animator->SetTrigger(m_reloadEndTrigger);
        helper->SetReloadSpeedMultiplier(1.0f);
    }
    if (m_aimingLocked) {
        if (HumanController* movement = m_movementController.Get())
            movement->LockAiming(LockAction::Unlock);
    }
    ToggleAimIK* aimIk = m_aimIk.Get();
    if (aimIk != nullptr && m_aimIkLocked) {
        aimIk->Unlock(this, Name());
        aimIk->ToggleUsePlayerForwardAxis(false, false);
    }
    if (ToggleGrabWeaponIK* grab = m_toggleGrabWeaponIK.Get(); grab != nullptr && m_grabIkLocked) {
        grab->Unlock(this, Name());
        // Turned back on only if Start turned it off, and after the Unlock above. The pole delay
        // applies just in this case, when the left arm returns to the weapon.
        if (m_toggleGrabWeaponIKOnExit && weapon != nullptr &&
            !weapon->LeftArmIkEnabledOnReload()) {
            grab->Toggle(true, false);
            if (aimIk != nullptr)
                aimIk->SetPoleDelay(AIM_POLE_DELAY);
        }
    }
    m_aimingLocked = false;
    m_aimIkLocked = false;
    m_grabIkLocked = false;
    m_toggleGrabWeaponIKOnExit = false;
    m_magazineDrop = false;
    m_reloadTimer.Reset();
    m_rangeWeapon.Reset();
    m_reloadCyclesCount = 0;
    m_reloadsDone = 0;
    m_ammoIncrementByCycle = 0.0f;
    m_ammoLoadedIndex = -1;
    m_remotePlayerDataSet = false;
    m_isLocalPlayer = true;
    m_stoppedAimingWhenReloadStarted = false;
    // Runs after all fields are cleared, so whatever the base class sets off from here finds the
    // step ready for a new Start.
    SequenceStep::End(endMode);
}

// --- PostShootStep --------------------------------------------------------------

void PostShootStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    m_rangeWeaponSequence = dynamic_cast<PlayerRangeWeaponSequence*>(sequence);
}

// HasPostShootState both answers and fills in the controller, and the duration returned by
// StartPostShootAction sets the timer. A weapon without a controller ends the step with an error,
// and End then has nothing to stop.
void PostShootStep::Start() {
    SequenceStep::Start();
    RangedWeapon* weapon =
        m_rangeWeaponSequence != nullptr ? m_rangeWeaponSequence->GetRangedWeapon() : nullptr;
    m_rangeWeapon = weapon;
    IPostShootStateController* controller = nullptr;
    if (weapon != nullptr && weapon->HasPostShootState(controller)) {
        m_postShootStateController = controller;
        m_shootingTimer.SetTime(controller->StartPostShootAction(true, weapon, m_cameFromReload));
        AutoShootAfterFinish = false;
        return;
    }
    platform::Debug::LogError(platform::Format(
        "[ERROR] You should add a component that implement {0} to the weapon {1} because it "
        "has: {2} = {3}",
        std::string("IPostShootStateController"),
        weapon != nullptr ? weapon->name() : std::string("null"),
        std::string("PostShootStateAfterReload"),
        weapon != nullptr && weapon->PostShootStateAfterReload()));
    End(SequenceEndModes::Error);
}

// The controller, not the timer, decides when the step ends. The timer only opens the window at
// the end of the action in which a pressed trigger counts for another shot.
void PostShootStep::Update() {
    IPostShootStateController* controller = m_postShootStateController;
    const RangedWeapon* weapon = m_rangeWeapon.Get();
    if (controller == nullptr || weapon == nullptr || m_rangeWeaponSequence == nullptr)
        return;
    m_shootingTimer.Update(platform::Time::deltaTime());
    const AmmoModule* ammo = weapon->Ammo();
    // Once set, the flag stays until the next Start, even if the button is released, and End
    // leaves it alone so it can be read after the step has finished. An action without duration
    // has its window open from the start.
    if (m_rangeWeaponSequence->ShootButtonPressed() &&
        controller->AutoShootAfterPostShootStateIfTriggerIsPressed() && ammo != nullptr &&
        ammo->HasAmmo() &&
        (m_shootingTimer.Duration() <= 0.0f ||
         m_shootingTimer.GetProgress() >= AUTO_SHOOT_OPPORTUNITY_PROGRESS))
        AutoShootAfterFinish = true;
    if (!controller->IsRunning())
        End(SequenceEndModes::Success);
}

void PostShootStep::End(SequenceEndModes endMode) {
    // Taken into a local and cleared first, so a call that comes back into End through ForceStop
    // finds no controller to stop again.
    IPostShootStateController* controller = m_postShootStateController;
    m_postShootStateController = nullptr;
    m_rangeWeapon.Reset();
    m_shootingTimer.Reset();
    // On Success the controller has already stopped by itself, as Update ends the step only then.
    // Any other end cuts it off in mid-action.
    if (endMode != SequenceEndModes::Success && controller != nullptr)
        controller->ForceStop();
    SequenceStep::End(endMode);
}

}  // namespace game
