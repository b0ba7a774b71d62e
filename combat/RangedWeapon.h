// The base of firearms and bows: a weapon that hits from afar, and whose
// auto-aim reach lets simple controls aim at targets around the survivor.
// It tells its listeners (the HUD's weapon button) of shots, reloads and
// ammunition changes.
#pragma once

#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "combat/Weapon.h"
#include "platform/codec/JsonReader.h"
#include "player/HumanAnimatorHelper.h"

namespace game {

class AmmoModule;
class IRangeWeaponListener;
struct PartialDamage;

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

// TODO: the trigger, the firing state machine and its shots, spread, aim
// settings and the weapon user wait for the player's ranged weapon sequence
// (combat/); so far the auto-aim reach, the listeners, the ammunition and the
// reload states are here.
class RangedWeapon : public Weapon {
public:
    RangedWeapon();
    ~RangedWeapon() override;

    // Metres around the owner in which targets are aimed at by themselves.
    float AutoAimDistance() const { return m_autoAimDistance; }
    void SetAutoAimDistance(float distance) { m_autoAimDistance = distance; }
    float GetAttackDistance() const override { return m_autoAimDistance; }

    // The ammunition module on the weapon's object; null without one.
    AmmoModule* Ammo() const;
    WeaponStates WeaponState() const { return m_weaponState; }
    bool ReloadBulletsOneByOne() const { return m_reloadBulletsOneByOne; }
    void SetReloadBulletsOneByOne(bool oneByOne) { m_reloadBulletsOneByOne = oneByOne; }

    // Enters the reload state and tells the listeners (ReloadingStateChanged
    // false); refused with an error while already reloading.
    void ReloadStart(float reloadTime);
    // Leaves the reload state for Idle and tells the listeners
    // (ReloadingStateChanged true); refused with an error in any other state.
    void ReloadEnd();
    // Sets the loaded fraction and tells the listeners (AmmoChanged).
    void ReloadAmmo(float progress, bool silently);
    // The ReloadTime stat total (0 without it); loading one by one, that
    // per missing bullet.
    float GetTotalReloadTime() const;
    float GetReloadTimeStat() const;

    // A listener already registered is refused with a warning.
    void RegisterListener(IRangeWeaponListener* listener);
    bool RemoveListener(IRangeWeaponListener* listener);
    void NotifyShot(const PartialDamage& damage);
    void NotifyStopBeingUsed();
    // The item's own handling, then the ammunition re-applied at the same
    // fraction (its capacity may have changed), then the listeners.
    void OnSkillsChanged() override;

    // How the left hand holds the weapon while it grabs the grip.
    LeftHandGripPositions GripPosition() const { return m_gripPosition; }
    void SetGripPosition(LeftHandGripPositions grip) { m_gripPosition = grip; }

    // The weapon's fields, then "m_autoAimDistance", "m_reloadBulletsOneByOne",
    // "m_gripPosition".
    void Deserialize(platform::JsonReader& reader) override;

private:
    // Listeners may remove themselves while told, so each call walks a copy.
    template <class F>
    void ForEachListener(F&& call);

    float m_autoAimDistance = 0.0f;
    bool m_reloadBulletsOneByOne = false;
    LeftHandGripPositions m_gripPosition = LeftHandGripPositions::UNDER_GRIP;
    WeaponStates m_weaponState = WeaponStates::Idle;
    std::vector<IRangeWeaponListener*> m_weaponListeners;
};

}  // namespace game
