// The weapon object of every firearm, bow, crossbow and beam weapon a
// survivor holds: a trigger-driven state machine (idle, warm-up, ready,
// shooting, cool-down, reloading) that hands shots to its shoot module, the
// stats that tune shooting, spread, aiming and critical shots, its ammunition,
// and the hit rule that turns a projectile's hit into a queued damage. It
// reads no input: its user sets the trigger every frame.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "combat/Damage.h"
#include "combat/HitForceByDistance.h"
#include "combat/HitForceTypes.h"
#include "combat/PartialDamage.h"
#include "combat/Weapon.h"
#include "core/input/IAutoAimWeapon.h"
#include "core/timing/Timer.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Event.h"
#include "platform/math/AnimationCurve.h"
#include "platform/object/Object.h"
#include "player/HumanAnimatorHelper.h"
#include "presentation/AudioCue.h"

namespace game {

class AmmoModule;
class BaseProjectile;
class DamageTarget;
class IRangeWeaponListener;
class LeftHandAnchorPositionsController;
class RangedWeapon;
class ShootModule;
class SpreadController;
class WarmUpOrCooldownModule;

enum class WeaponStates : int32_t {
    Idle = 0,
    WarmingUp = 1,
    ReadyToShoot = 2,
    Shooting = 3,
    CoolingDown = 4,
    Reloading = 5,
};
inline constexpr std::pair<std::string_view, WeaponStates> kWeaponStatesNames[] = {
    {"Idle", WeaponStates::Idle},
    {"WarmingUp", WeaponStates::WarmingUp},
    {"ReadyToShoot", WeaponStates::ReadyToShoot},
    {"Shooting", WeaponStates::Shooting},
    {"CoolingDown", WeaponStates::CoolingDown},
    {"Reloading", WeaponStates::Reloading},
};
constexpr std::span<const std::pair<std::string_view, WeaponStates>> EnumNames(WeaponStates) {
    return kWeaponStatesNames;
}

// How the user's trigger logic reads the input for this weapon.
enum class WeaponControlTypes : int32_t {
    None = 0,
    ShootButtonPressed = 1,  // the held fire button
    AimRelease = 2,          // a release of the aim stick or a fresh fire press
};
inline constexpr std::pair<std::string_view, WeaponControlTypes> kWeaponControlTypesNames[] = {
    {"None", WeaponControlTypes::None},
    {"ShootButtonPressed", WeaponControlTypes::ShootButtonPressed},
    {"AimRelease", WeaponControlTypes::AimRelease},
};
constexpr std::span<const std::pair<std::string_view, WeaponControlTypes>> EnumNames(
    WeaponControlTypes) {
    return kWeaponControlTypesNames;
}

// Whoever works the weapon's trigger: the player's aiming-and-shooting step.
class IWeaponUser {
public:
    virtual ~IWeaponUser() = default;
    virtual bool IsReadyToShoot() = 0;
    // May change each shot's partial damage (critical shots).
    virtual void PrepareShoot(PartialDamage& partialDamage) = 0;
    // For messages.
    virtual std::string GetWeaponUserName() const = 0;
    virtual bool HasAmmoForReload() = 0;
};

// The action some weapons need between shots (pump, bolt, bow string): a
// component on the weapon object.
class IPostShootStateController {
public:
    virtual ~IPostShootStateController() = default;
    // The action's length in seconds.
    virtual float StartPostShootAction(bool useDelay, RangedWeapon* rangeWeapon,
                                       bool cameFromReload) = 0;
    virtual void ForceStop() = 0;
    virtual bool IsRunning() const = 0;
    virtual bool AutoShootAfterPostShootStateIfTriggerIsPressed() const = 0;
};

class RangedWeapon : public Weapon, public IAutoAimWeapon {
public:
    // Squared horizontal metres (2.5 m) within which the point-blank
    // multiplier applies.
    static constexpr float POINT_BLANK_DIST_SQR = 6.25f;
    static constexpr const char* RELOAD_KEY = "RELOAD_KEY";

    RangedWeapon();
    ~RangedWeapon() override;

    // --- creation and owner ---
    // The item's creation, then the twelve stats, the ammo module (an
    // InfiniteAmmo when there is none), the warm-up and cool-down modules.
    void Awake() override;
    // Also finds the shoot module (adding a ShootBurstModule with an error
    // when there is none) and initialises the spread controller against the
    // owner's aiming IK.
    void SetOwner(IDamageDoer* owner) override;
    // The item's own handling, then the ammunition re-applied at the same
    // fraction (its capacity may have changed), then the listeners.
    void OnSkillsChanged() override;

    // --- trigger and user ---
    // The update runs only while a user is set. Setting one over another logs
    // an error and replaces it.
    void SetWeaponUser(IWeaponUser* weaponUser);
    // Releasing while another user is set logs an error and clears it anyway.
    void ReleaseWeaponUser(IWeaponUser* weaponUser);
    IWeaponUser* WeaponUser() const { return m_weaponUser; }
    void ToggleWeaponTrigger(bool toggle) { m_weaponTrigger = toggle; }
    bool WeaponTrigger() const { return m_weaponTrigger; }
    // Advances the state machine by one frame with the trigger value.
    void UpdateWeapon(float deltaTime, bool triggerPressed);
    // UpdateWeapon with the frame time and the trigger flag, while a user is set.
    void Update() override;

    // --- reloading ---
    // Enters the reload state, raises ReloadEvent(true, time) and tells the
    // listeners (ReloadingStateChanged false); refused while reloading.
    void ReloadStart(float reloadTime);
    // Leaves the reload state for Idle, clears the dry pulls, raises
    // ReloadEvent(false, 0) and tells the listeners; refused elsewhere.
    void ReloadEnd();
    // Sets the loaded fraction and tells the listeners (AmmoChanged).
    void ReloadAmmo(float progress, bool silently);
    // The ReloadTime total; loading one by one, that per missing bullet.
    float GetTotalReloadTime() const;
    float GetReloadTimeStat() const;
    // Enough dry pulls to ask for a reload (never with a threshold below 1).
    bool AutoReloadNow() const;
    // Drops a pooled empty magazine at the magazine anchor and emits the
    // magazine particles there.
    void DropEmptyMagazine();
    platform::Event<bool, float> ReloadEvent;  // (started, reloadTime)

    // --- listeners ---
    // A listener already registered is refused with a warning.
    void RegisterListener(IRangeWeaponListener* listener);
    bool RemoveListener(IRangeWeaponListener* listener);
    void NotifyShot(const PartialDamage& damage);
    void NotifyStopBeingUsed();

    // --- shots and damage ---
    // A fresh partial damage for one shot, passed through the user's
    // PrepareShoot when a user is set.
    PartialDamage GeneratePartialDamage();
    // The hit rule: distance modifier, hit-force bands, armour, point blank,
    // then queued on the target; the queued damage, none without a target or
    // damage manager.
    std::optional<Damage> DoDamage(const PartialDamage& partialDamage,
                                   const platform::Vector3& position,
                                   const platform::Vector3& direction, DamageTarget* damageTarget);
    HitForceTypes GetHitForceTypeByDistance(const DamageTarget& target) const;
    // The override (cleared when asked) and true, else the damage origin's
    // forward and false.
    std::pair<platform::Vector3, bool> GetNextShootDirection(bool clearDirection);
    void SetNextShootDirection(const platform::Vector3& direction) {
        m_nextShootDirection = direction;
    }
    void ClearNextShootDirection() { m_nextShootDirection.reset(); }
    // The weapon's damage through the owner's ModifyWeaponDamage when it is alive.
    float WeaponDamageQuantity() override;
    // The owner's position (not the muzzle); the weapon's own without owner.
    platform::Vector3 GetDamageOrigin() const override;
    float GetAttackDistance() const override { return m_autoAimDistance; }
    float GetAutoAimDistance() const { return m_autoAimDistance; }

    // --- stats and aim ---
    float GetCriticalMultiplier() const;
    // Full angle in degrees of the auto-aim cone, half to each side.
    float GetAimAssistValue() const;
    // 0 without the optional AimTimeForCritic stat.
    float CriticalAimTime() const;
    float GetShootRatio() const;
    int GetMaxConsecutiveCritics() const;
    // The SpreadDefaultAngle total plus the controller's current spread.
    float GetSpreadAngleValue() const;
    float GetSpreadStatValue() const;
    float GetMaxSpread() const;
    float GetSpreadMultiplierByDistance() const;
    int GetNumberOfShotsPerMaxSpread() const;
    int GetNumberOfProjectiles() const;
    float DelayToInitAimTime() const { return m_delayToInitAimTime; }
    float GetVerticalAimOffset() const { return m_verticalAimOffset; }
    platform::Vector3 BulletSpawnPointPosition() const;
    platform::Transform* BulletSpawnPoint() const;
    platform::Transform* ShellsAnchor() const;

    // The first component on the weapon object that is one; false without.
    bool HasPostShootState(IPostShootStateController*& controller) const;
    // Blends the left-hand rig toward the aim pose (true) or the rest pose,
    // when the weapon has a left-hand controller.
    void ToggleAim(bool aiming);
    LeftHandAnchorPositionsController* LeftHandAnchorPositionController() const;

    // --- accessors ---
    // Metres around the owner in which targets are aimed at by themselves.
    float AutoAimDistance() const { return m_autoAimDistance; }
    void SetAutoAimDistance(float distance) { m_autoAimDistance = distance; }
    // The damage manager's area query within AutoAimDistance, for the groups
    // of the weapon and of a shooter that is a damage doer, without
    // Scenario, traps ignored.
    bool AnyAutoAimTargets(platform::Vector3 position,
                           const platform::Component* shooter) const override;
    // The ammo module found (or added) at creation; else the one on the object.
    AmmoModule* Ammo() const;
    ShootModule* GetShootModule() const;
    SpreadController* Spread() const;
    WarmUpOrCooldownModule* WarmUpModule() const;
    WarmUpOrCooldownModule* CooldownModule() const;
    WeaponStates WeaponState() const { return m_weaponState; }
    WeaponControlTypes ControlType() const { return m_weaponControlTypes; }
    void SetControlType(WeaponControlTypes type) { m_weaponControlTypes = type; }
    int EmptyShoots() const { return m_emptyShoots; }
    bool FreeReloadDone() const { return m_freeReloadDone; }
    void SetFreeReloadDone(bool done) { m_freeReloadDone = done; }
    // The projectile template (a prefab), registered with the projectile
    // manager at creation; null without one.
    BaseProjectile* Projectile() const;
    const std::string& ProjectileId() const { return m_projectile; }
    float MaxBulletDistance() const { return m_maxBulletDistance; }
    bool ReloadBulletsOneByOne() const { return m_reloadBulletsOneByOne; }
    void SetReloadBulletsOneByOne(bool oneByOne) { m_reloadBulletsOneByOne = oneByOne; }
    int EmptyShootToActiveAutoReload() const { return m_emptyShootToActiveAutoReload; }
    bool AutoReload() const { return m_autoReload; }
    bool HasRecoil() const { return m_hasRecoil; }
    const std::string& RecoilStateName() const { return m_recoilStateName; }
    const std::string& ReloadStateName() const { return m_reloadStateName; }
    float OriginalAnimationReloadTime() const { return m_originalAnimationReloadTime; }
    float ReloadAnimProgressToReloadAmmo() const { return m_reloadAnimProgressToReloadAmmo; }
    float NormalizedTimeToThrowMagazine() const { return m_normalizedTimeToThrowMagazine; }
    bool LeftArmIkEnabledOnReload() const { return m_leftArmIkEnabledOnReload; }
    bool PostShootStateAfterReload() const { return m_postShootStateAfterReload; }
    bool PostShootStateAfterShot() const { return m_postShootStateAfterShot; }
    bool ForceReloadWhenEquipped() const { return m_forceReloadWhenEquipped; }
    bool KeepAimingWhileReloading() const { return m_keepAimingWhileReloading; }
    HitForceTypes DefaultHitForce() const { return m_defaultHitForce; }
    const std::vector<HitForceByDistance>& HitForcesByDistances() const {
        return m_hitForcesByDistances;
    }
    void SetHitForcesByDistances(std::vector<HitForceByDistance> bands) {
        m_hitForcesByDistances = std::move(bands);
    }
    // How the left hand holds the weapon while it grabs the grip.
    LeftHandGripPositions GripPosition() const { return m_gripPosition; }
    void SetGripPosition(LeftHandGripPositions grip) { m_gripPosition = grip; }

    // The weapon's fields, then the ranged ones named after their members
    // ("m_bulletSpawnPoint", "m_magazineAnchor", "m_shellsAnchor" and
    // "m_leftHandAnchorPositionController" are paths of child names, "." the
    // weapon itself; "m_projectile" and "m_magazineClipPrefab" object
    // templates, "m_magazineParticle" an effect template).
    void Deserialize(platform::JsonReader& reader) override;

private:
    // Listeners may remove themselves while told, so each call walks a copy.
    template <class F>
    void ForEachListener(F&& call);
    // Toast, dry-fire cue and one more dry pull.
    void NoAmmoFeedback();
    bool HasAmmo() const;
    // One state's rule; true when it changed the state, so the new one is
    // evaluated in the same update.
    bool EvaluateState(float deltaTime, bool triggerPressed);
    static float Total(const ActorStat* stat, float fallback = 0.0f);
    platform::Transform* ResolveChild(const std::string& path, const char* field) const;

    std::string m_bulletSpawnPointPath;
    platform::Transform* m_bulletSpawnPoint = nullptr;  // a child of this object
    WeaponControlTypes m_weaponControlTypes = WeaponControlTypes::None;
    std::string m_projectile;
    platform::Ref<BaseProjectile> m_projectilePrefab;
    AudioCue m_noAmmoSound;
    bool m_hasMagazineClipPrefab = false;
    std::string m_magazineClipPrefab;
    std::string m_magazineParticle;
    std::string m_magazineAnchorPath;
    platform::Transform* m_magazineAnchor = nullptr;
    bool m_leftArmIkEnabledOnReload = false;
    std::string m_shellsAnchorPath;
    platform::Transform* m_shellsAnchor = nullptr;
    float m_normalizedTimeToThrowMagazine = 0.1f;
    platform::AnimationCurve m_damageModifierByDistance;
    float m_maxBulletDistance = 5.0f;
    float m_delayToInitAimTime = 1.0f;
    bool m_hasRecoil = false;
    std::string m_recoilStateName;
    std::string m_reloadStateName;
    float m_originalAnimationReloadTime = 1.0f;
    float m_reloadAnimProgressToReloadAmmo = 1.0f;
    DeathHitPresetTypes m_deathHitPresetType = DeathHitPresetTypes::None;
    HitForceTypes m_defaultHitForce = HitForceTypes::LightAdditive;
    std::vector<HitForceByDistance> m_hitForcesByDistances;
    FXHitIntensities m_defaultFXHitIntensity = FXHitIntensities::Normal;
    float m_autoAimDistance = 10.0f;
    float m_verticalAimOffset = 1.4f;
    bool m_autoReload = false;
    int m_emptyShootToActiveAutoReload = 2;
    bool m_reloadBulletsOneByOne = false;
    bool m_postShootStateAfterReload = false;
    bool m_postShootStateAfterShot = false;
    bool m_forceReloadWhenEquipped = false;
    bool m_keepAimingWhileReloading = false;
    std::string m_leftHandAnchorPositionControllerPath;
    platform::Ref<LeftHandAnchorPositionsController> m_leftHandAnchorPositionController;
    bool m_useLeftHandAnchorController = false;
    LeftHandGripPositions m_gripPosition = LeftHandGripPositions::UNDER_GRIP;
    std::optional<platform::Vector3> m_nextShootDirection;
    platform::Ref<WarmUpOrCooldownModule> m_warmUpModule;
    platform::Ref<WarmUpOrCooldownModule> m_cooldownModule;
    platform::Ref<SpreadController> m_spreadController;
    platform::Ref<ShootModule> m_shootModule;
    platform::Ref<AmmoModule> m_ammo;
    // Owned by the weapon's stat module.
    ActorStat* m_criticalStat = nullptr;
    ActorStat* m_spreadAngleStat = nullptr;
    ActorStat* m_numberOfShotsPerMaxSpread = nullptr;
    ActorStat* m_aimAmplitudeStat = nullptr;
    ActorStat* m_aimTimeForCriticStat = nullptr;
    ActorStat* m_reloadTime = nullptr;
    ActorStat* m_shootRatio = nullptr;
    ActorStat* m_consecutiveCritics = nullptr;
    ActorStat* m_pointBlank = nullptr;
    ActorStat* m_numberOfProjectilesPerShoot = nullptr;
    ActorStat* m_extraSpreadMultiplierByDistance = nullptr;
    ActorStat* m_maxSpread = nullptr;
    IWeaponUser* m_weaponUser = nullptr;  // the user releases itself before it goes
    Timer m_shootTimer;
    WeaponStates m_weaponState = WeaponStates::Idle;
    bool m_previoustriggerPressed = false;
    std::vector<IRangeWeaponListener*> m_weaponListeners;
    bool m_weaponTrigger = false;
    int m_emptyShoots = 0;
    bool m_freeReloadDone = false;
};

}  // namespace game
