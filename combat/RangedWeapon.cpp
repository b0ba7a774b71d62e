#include "combat/RangedWeapon.h"

#include <algorithm>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "combat/AmmoModule.h"
#include "combat/IRangeWeaponListener.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(RangedWeapon);

RangedWeapon::RangedWeapon() {
    m_weaponListeners.reserve(10);
}
RangedWeapon::~RangedWeapon() = default;

void RangedWeapon::Deserialize(platform::JsonReader& reader) {
    Weapon::Deserialize(reader);
    reader.Optional("m_autoAimDistance", m_autoAimDistance);
    reader.Optional("m_reloadBulletsOneByOne", m_reloadBulletsOneByOne);
    reader.OptionalEnum("m_gripPosition", m_gripPosition, EnumNames(m_gripPosition));
}

AmmoModule* RangedWeapon::Ammo() const {
    return GetComponent<AmmoModule>();
}

namespace {

std::string_view StateName(WeaponStates state) {
    for (const auto& [name, value] : kWeaponStatesNames)
        if (value == state)
            return name;
    return "Unknown";
}

}  // namespace

template <class F>
void RangedWeapon::ForEachListener(F&& call) {
    const std::vector<IRangeWeaponListener*> listeners = m_weaponListeners;
    for (IRangeWeaponListener* listener : listeners)
        if (std::find(m_weaponListeners.begin(), m_weaponListeners.end(), listener) !=
            m_weaponListeners.end())
            call(*listener);
}

void RangedWeapon::ReloadStart(float /*reloadTime*/) {
    if (m_weaponState == WeaponStates::Reloading) {
        platform::Debug::LogError("[ERROR] Can't start a reload while reloading.");
        return;
    }
    m_weaponState = WeaponStates::Reloading;
    // TODO: the reload event with the reload time waits for the weapon
    // sequences that listen to it.
    ForEachListener([](IRangeWeaponListener& l) { l.ReloadingStateChanged(false); });
}

void RangedWeapon::ReloadEnd() {
    if (m_weaponState != WeaponStates::Reloading) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Can't finish a reload action in the current state: {0}",
                             std::string(StateName(m_weaponState))));
        return;
    }
    m_weaponState = WeaponStates::Idle;
    ForEachListener([](IRangeWeaponListener& l) { l.ReloadingStateChanged(true); });
}

void RangedWeapon::ReloadAmmo(float progress, bool silently) {
    AmmoModule* ammo = Ammo();
    if (ammo != nullptr)
        ammo->Reload(progress);
    ForEachListener([&](IRangeWeaponListener& l) { l.AmmoChanged(ammo, silently); });
}

float RangedWeapon::GetReloadTimeStat() const {
    const ActorStatModule* stats = GetActorStatModule();
    const ActorStat* stat =
        stats != nullptr ? stats->GetActorStat(ActorStatTypes::ReloadTime, false) : nullptr;
    return stat != nullptr ? stat->TotalValue() : 0.0f;
}

float RangedWeapon::GetTotalReloadTime() const {
    const float reloadTime = GetReloadTimeStat();
    const AmmoModule* ammo = Ammo();
    if (!m_reloadBulletsOneByOne || ammo == nullptr)
        return reloadTime;
    return reloadTime * static_cast<float>(ammo->GetMaxAmmo() - ammo->GetRemainingBullets());
}

void RangedWeapon::RegisterListener(IRangeWeaponListener* listener) {
    if (listener == nullptr)
        return;
    if (std::find(m_weaponListeners.begin(), m_weaponListeners.end(), listener) !=
        m_weaponListeners.end()) {
        const platform::GameObject* object = listener->GetGameObject();
        platform::Debug::LogWarning(
            platform::Format("[WARNING] The listener {0} is already exist",
                             object != nullptr ? object->name() : std::string("listener")));
        return;
    }
    m_weaponListeners.push_back(listener);
}

bool RangedWeapon::RemoveListener(IRangeWeaponListener* listener) {
    const auto found = std::find(m_weaponListeners.begin(), m_weaponListeners.end(), listener);
    if (found == m_weaponListeners.end())
        return false;
    m_weaponListeners.erase(found);
    return true;
}

void RangedWeapon::NotifyShot(const PartialDamage& damage) {
    ForEachListener([&](IRangeWeaponListener& l) { l.Shoot(damage); });
}

void RangedWeapon::NotifyStopBeingUsed() {
    ForEachListener([](IRangeWeaponListener& l) { l.StopBeingUsed(); });
}

void RangedWeapon::OnSkillsChanged() {
    Weapon::OnSkillsChanged();
    if (AmmoModule* ammo = Ammo())
        ammo->Reload(ammo->GetAmmoProgress());
    ForEachListener([](IRangeWeaponListener& l) { l.OnSkillsChanged(); });
}

}  // namespace game
