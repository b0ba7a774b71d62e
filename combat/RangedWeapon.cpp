#include "combat/RangedWeapon.h"

#include <algorithm>
#include <cmath>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "combat/AmmoModule.h"
#include "combat/BaseProjectile.h"
#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/IDamageDoer.h"
#include "combat/IRangeWeaponListener.h"
#include "combat/InfiniteAmmo.h"
#include "combat/LeftHandAnchorPositionsController.h"
#include "combat/ProjectileManager.h"
#include "combat/ShootBurstModule.h"
#include "combat/ShootModule.h"
#include "combat/WarmUpOrCooldownModule.h"
#include "core/effects/ParticleSystemManager.h"
#include "core/pools/PoolManager.h"
#include "core/pools/Prefabs.h"
#include "platform/codec/CurveReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/SpreadController.h"
#include "player/ToggleAimIK.h"
#include "ui/toasts/ImportantInfoMessageManager.h"

namespace game {

REGISTER_COMPONENT(RangedWeapon);

RangedWeapon::RangedWeapon()
    : m_damageModifierByDistance(platform::AnimationCurve::Constant(0.0f, 1.0f, 1.0f)) {
    m_weaponListeners.reserve(10);
}
RangedWeapon::~RangedWeapon() = default;

void RangedWeapon::Deserialize(platform::JsonReader& reader) {
    Weapon::Deserialize(reader);
    reader.Optional("m_bulletSpawnPoint", m_bulletSpawnPointPath);
    reader.OptionalEnum("m_weaponControlTypes", m_weaponControlTypes,
                        EnumNames(m_weaponControlTypes));
    reader.Optional("m_projectile", m_projectile);
    m_noAmmoSound.Deserialize(reader, "m_noAmmoSound");
    reader.Optional("m_hasMagazineClipPrefab", m_hasMagazineClipPrefab);
    reader.Optional("m_magazineClipPrefab", m_magazineClipPrefab);
    reader.Optional("m_magazineParticle", m_magazineParticle);
    reader.Optional("m_magazineAnchor", m_magazineAnchorPath);
    reader.Optional("m_leftArmIkEnabledOnReload", m_leftArmIkEnabledOnReload);
    reader.Optional("m_shellsAnchor", m_shellsAnchorPath);
    reader.Optional("m_normalizedTimeToThrowMagazine", m_normalizedTimeToThrowMagazine);
    if (reader.Has("m_damageModifierByDistance"))
        platform::ReadAnimationCurve(reader, "m_damageModifierByDistance",
                                     m_damageModifierByDistance);
    reader.Optional("m_maxBulletDistance", m_maxBulletDistance);
    reader.Optional("m_delayToInitAimTime", m_delayToInitAimTime);
    reader.Optional("m_hasRecoil", m_hasRecoil);
    reader.Optional("m_recoilStateName", m_recoilStateName);
    reader.Optional("m_reloadStateName", m_reloadStateName);
    reader.Optional("m_originalAnimationReloadTime", m_originalAnimationReloadTime);
    reader.Optional("m_reloadAnimProgressToReloadAmmo", m_reloadAnimProgressToReloadAmmo);
    reader.OptionalEnum("m_deathHitPresetType", m_deathHitPresetType,
                        EnumNames(m_deathHitPresetType));
    reader.OptionalEnum("m_defaultHitForce", m_defaultHitForce, EnumNames(m_defaultHitForce));
    reader.Records("m_hitForcesByDistances", m_hitForcesByDistances, false);
    reader.OptionalEnum("m_defaultFXHitIntensity", m_defaultFXHitIntensity,
                        EnumNames(m_defaultFXHitIntensity));
    reader.Optional("m_autoAimDistance", m_autoAimDistance);
    reader.Optional("m_verticalAimOffset", m_verticalAimOffset);
    reader.Optional("m_autoReload", m_autoReload);
    reader.Optional("m_emptyShootToActiveAutoReload", m_emptyShootToActiveAutoReload);
    reader.Optional("m_reloadBulletsOneByOne", m_reloadBulletsOneByOne);
    reader.Optional("m_postShootStateAfterReload", m_postShootStateAfterReload);
    reader.Optional("m_postShootStateAfterShot", m_postShootStateAfterShot);
    reader.Optional("m_forceReloadWhenEquipped", m_forceReloadWhenEquipped);
    reader.Optional("m_keepAimingWhileReloading", m_keepAimingWhileReloading);
    reader.Optional("m_leftHandAnchorPositionController", m_leftHandAnchorPositionControllerPath);
    reader.OptionalEnum("m_gripPosition", m_gripPosition, EnumNames(m_gripPosition));
    // A zero or negative reload clip length would make the reload step's
    // speed infinite.
    if (!(m_originalAnimationReloadTime > 0.0f)) {
        reader.Error("m_originalAnimationReloadTime", "must be above 0");
        m_originalAnimationReloadTime = 1.0f;
    }
}

platform::Transform* RangedWeapon::ResolveChild(const std::string& path, const char* field) const {
    if (path.empty())
        return nullptr;
    platform::Transform* found = path == "." ? transform() : transform()->Find(path);
    if (found == nullptr)
        platform::Debug::LogError(platform::Format("[ERROR] No {0} at {1} below the weapon {2}",
                                                   std::string(field), path, name()));
    return found;
}

namespace {

std::string_view StateName(WeaponStates state) {
    for (const auto& [name, value] : kWeaponStatesNames)
        if (value == state)
            return name;
    return "Unknown";
}

}  // namespace

void RangedWeapon::Awake() {
    Weapon::Awake();
    m_bulletSpawnPoint = ResolveChild(m_bulletSpawnPointPath, "bullet spawn point");
    m_magazineAnchor = ResolveChild(m_magazineAnchorPath, "magazine anchor");
    m_shellsAnchor = ResolveChild(m_shellsAnchorPath, "shells anchor");

    if (ActorStatModule* stats = GetActorStatModule()) {
        m_criticalStat = stats->GetActorStat(ActorStatTypes::CriticalDamage, true);
        m_spreadAngleStat = stats->GetActorStat(ActorStatTypes::SpreadDefaultAngle, true);
        m_numberOfShotsPerMaxSpread =
            stats->GetActorStat(ActorStatTypes::NumberOfShotsPerMaxSpread, true);
        m_aimAmplitudeStat = stats->GetActorStat(ActorStatTypes::AimAmplitude, true);
        m_aimTimeForCriticStat = stats->GetActorStat(ActorStatTypes::AimTimeForCritic, false);
        m_reloadTime = stats->GetActorStat(ActorStatTypes::ReloadTime, true);
        m_shootRatio = stats->GetActorStat(ActorStatTypes::ShootRatio, true);
        m_consecutiveCritics = stats->GetActorStat(ActorStatTypes::ConsecutiveCritics, true);
        m_pointBlank = stats->GetActorStat(ActorStatTypes::PointBlankDamageMultiplier, true);
        m_numberOfProjectilesPerShoot =
            stats->GetActorStat(ActorStatTypes::ProjectilesPerShot, true);
        m_extraSpreadMultiplierByDistance =
            stats->GetActorStat(ActorStatTypes::ExtraSpreadMultiplierByDistance, true);
        m_maxSpread = stats->GetActorStat(ActorStatTypes::MaxAdditionalSpread, true);
    }

    if (!m_projectile.empty()) {
        const platform::GameObject* prefab = Prefabs::Get(m_projectile);
        BaseProjectile* projectile =
            prefab != nullptr ? prefab->GetComponent<BaseProjectile>() : nullptr;
        if (projectile == nullptr)
            platform::Debug::LogError("[ERROR] The projectile " + m_projectile + " of the weapon " +
                                      name() + " is no projectile template");
        m_projectilePrefab = projectile;
        // Without a manager the template stays unregistered and shots fail.
        if (ProjectileManager* manager = ProjectileManager::Instance();
            manager != nullptr && projectile != nullptr)
            manager->RegisterProjectile(projectile);
    }

    AmmoModule* ammo = GetComponent<AmmoModule>();
    if (ammo == nullptr) {
        ammo = gameObject()->AddComponent<InfiniteAmmo>();
        ammo->Reload(1.0f);
    }
    m_ammo = ammo;

    int warmUps = 0;
    int cooldowns = 0;
    for (WarmUpOrCooldownModule* module : gameObject()->GetComponents<WarmUpOrCooldownModule>()) {
        if (module->IsWarmUp()) {
            m_warmUpModule = module;
            ++warmUps;
        } else {
            m_cooldownModule = module;
            ++cooldowns;
        }
    }
    if (warmUps > 1)
        platform::Debug::LogError("[ERROR] You have more than 1 WarmUp modules in the weapon: " +
                                  name());
    if (cooldowns > 1)
        platform::Debug::LogError("[ERROR] You have more than 1 CoolDown modules in the weapon: " +
                                  name());
    if (!m_magazineParticle.empty()) {
        platform::GameObject* effect = Prefabs::Get(m_magazineParticle);
        ParticleSystemManager* particles = ParticleSystemManager::Instance();
        if (effect == nullptr)
            platform::Debug::LogError("[ERROR] The magazine particle " + m_magazineParticle +
                                      " of the weapon " + name() + " is no effect template");
        else if (particles != nullptr)
            particles->CacheParticleSystem(effect);
    }
    if (platform::Transform* hand =
            ResolveChild(m_leftHandAnchorPositionControllerPath, "left-hand anchor controller")) {
        m_leftHandAnchorPositionController =
            hand->gameObject()->GetComponent<LeftHandAnchorPositionsController>();
        if (m_leftHandAnchorPositionController.Get() == nullptr)
            platform::Debug::LogError("[ERROR] No LeftHandAnchorPositionsController at " +
                                      m_leftHandAnchorPositionControllerPath +
                                      " below the weapon " + name());
    }
    m_useLeftHandAnchorController = m_leftHandAnchorPositionController.Get() != nullptr;
}

void RangedWeapon::ToggleAim(bool aiming) {
    // The controller blends for its own second and then switches itself off.
    if (LeftHandAnchorPositionsController* hand = m_leftHandAnchorPositionController.Get();
        m_useLeftHandAnchorController && hand != nullptr)
        hand->ToggleAim(aiming);
}

LeftHandAnchorPositionsController* RangedWeapon::LeftHandAnchorPositionController() const {
    return m_leftHandAnchorPositionController.Get();
}

bool RangedWeapon::AnyAutoAimTargets(platform::Vector3 position,
                                     const platform::Component* shooter) const {
    DamageManager* damageManager = DamageManager::Instance();
    if (damageManager == nullptr)
        return false;
    const auto* doer = dynamic_cast<const IDamageDoer*>(shooter);
    const DamageGroups groups =
        ((doer ? doer->GetWhichDamageGroupsDoIAffect() : DamageGroups::None) | GetDamageGroup()) &
        ~DamageGroups::Scenario;
    const std::vector<DamageTarget*>* targets = nullptr;
    DamageTarget* nearest = nullptr;
    return damageManager->GetDamageTargetsInArea(position, AutoAimDistance(), groups, targets,
                                                 nearest, nullptr, false, true);
}

void RangedWeapon::SetOwner(IDamageDoer* owner) {
    Weapon::SetOwner(owner);
    ShootModule* shootModule = GetComponent<ShootModule>();
    if (shootModule == nullptr) {
        platform::Debug::LogError(
            "[ERROR] All weapons need a ShootModule component added. Adding ShootBurstModule as "
            "default");
        shootModule = gameObject()->AddComponent<ShootBurstModule>();
    }
    m_shootModule = shootModule;
    shootModule->Initialize(this);

    SpreadController* spread = GetComponent<SpreadController>();
    m_spreadController = spread;
    const platform::GameObject* ownerObject = owner != nullptr ? owner->GetGameObject() : nullptr;
    const ToggleAimIK* aimIk =
        ownerObject != nullptr ? ownerObject->GetComponent<ToggleAimIK>() : nullptr;
    if (spread != nullptr && aimIk != nullptr)
        spread->Initialize(GetSpreadStatValue(), GetNumberOfProjectiles(), GetMaxSpread(),
                           GetSpreadMultiplierByDistance(), aimIk->AimIk());
}

AmmoModule* RangedWeapon::Ammo() const {
    if (AmmoModule* ammo = m_ammo.Get())
        return ammo;
    return GetComponent<AmmoModule>();
}
BaseProjectile* RangedWeapon::Projectile() const {
    return m_projectilePrefab.Get();
}
ShootModule* RangedWeapon::GetShootModule() const {
    return m_shootModule.Get();
}
SpreadController* RangedWeapon::Spread() const {
    return m_spreadController.Get();
}
WarmUpOrCooldownModule* RangedWeapon::WarmUpModule() const {
    return m_warmUpModule.Get();
}
WarmUpOrCooldownModule* RangedWeapon::CooldownModule() const {
    return m_cooldownModule.Get();
}

// --- trigger and user -------------------------------------------------------

void RangedWeapon::SetWeaponUser(IWeaponUser* weaponUser) {
    if (m_weaponUser != nullptr)
        platform::Debug::LogError(
            "[ERROR] Before set a new Weapon user you should release the current one " +
            m_weaponUser->GetWeaponUserName() + " mew " +
            (weaponUser != nullptr ? weaponUser->GetWeaponUserName() : std::string()));
    m_weaponUser = weaponUser;
}

void RangedWeapon::ReleaseWeaponUser(IWeaponUser* weaponUser) {
    if (m_weaponUser != nullptr && m_weaponUser != weaponUser)
        platform::Debug::LogError(
            "[ERROR] You are releasing the weapon user but there is one already set. Current: " +
            m_weaponUser->GetWeaponUserName() +
            " New: " + (weaponUser != nullptr ? weaponUser->GetWeaponUserName() : std::string()));
    m_weaponUser = nullptr;
}

void RangedWeapon::Update() {
    if (m_weaponUser != nullptr)
        UpdateWeapon(platform::Time::deltaTime(), m_weaponTrigger);
}

bool RangedWeapon::HasAmmo() const {
    const AmmoModule* ammo = Ammo();
    return ammo != nullptr && ammo->HasAmmo();
}

void RangedWeapon::NoAmmoFeedback() {
    if (ImportantInfoMessageManager* messages = ImportantInfoMessageManager::Instance())
        messages->ShowError(RELOAD_KEY, true, true);
    m_noAmmoSound.PlaySound(transform()->position(), DamageGroups::None, HearingIntensities::None);
    ++m_emptyShoots;
}

void RangedWeapon::UpdateWeapon(float deltaTime, bool triggerPressed) {
    m_weaponTrigger = triggerPressed;
    m_shootTimer.Update(deltaTime);
    // Every state change leads to a state that waits for a different input,
    // so the chain ends within a few steps; the bound only guards the rule
    // table against a cycle.
    for (int step = 0; step < 8 && EvaluateState(deltaTime, triggerPressed); ++step) {
    }
    // Kept apart from m_weaponTrigger, which the user sets before this
    // update: a fresh press is told from a held one by the previous update.
    m_previoustriggerPressed = triggerPressed;
}

bool RangedWeapon::EvaluateState(float deltaTime, bool pressed) {
    const auto go = [this](WeaponStates next) {
        m_weaponState = next;
        return true;
    };
    switch (m_weaponState) {
        case WeaponStates::Idle:
            if (HasAmmo() && pressed)
                return go(WeaponStates::WarmingUp);
            if (pressed && !m_previoustriggerPressed)
                NoAmmoFeedback();
            return false;
        case WeaponStates::WarmingUp: {
            WarmUpOrCooldownModule* module = m_warmUpModule.Get();
            if (module == nullptr)
                return go(WeaponStates::ReadyToShoot);
            if (!pressed) {
                if (!module->HasStarted())
                    return false;
                module->Cancel();
                return go(WeaponStates::Idle);
            }
            if (!module->HasStarted()) {
                module->StartModule(this);
                return false;
            }
            if (!module->HasEnded()) {
                module->CustomUpdate(deltaTime);
                return false;
            }
            module->StopModule();
            return go(WeaponStates::ReadyToShoot);
        }
        case WeaponStates::ReadyToShoot:
            if (!pressed)
                return go(WeaponStates::CoolingDown);
            if (m_weaponUser == nullptr || m_weaponUser->IsReadyToShoot())
                return go(WeaponStates::Shooting);
            return false;
        case WeaponStates::Shooting: {
            ShootModule* module = m_shootModule.Get();
            const bool shooting = module != nullptr && module->IsShooting();
            if (!HasAmmo()) {
                if (module != nullptr)
                    module->StopShooting();
                if (m_weaponControlTypes == WeaponControlTypes::ShootButtonPressed)
                    NoAmmoFeedback();
                return go(WeaponStates::CoolingDown);
            }
            if (pressed) {
                if (m_shootTimer.HasFinished()) {
                    m_shootTimer.SetTime(GetShootRatio());
                    if (module == nullptr)
                        return false;
                    if (!shooting)
                        module->StartShooting();
                    else
                        module->CustomUpdate(deltaTime, true);
                } else if (shooting) {
                    module->CustomUpdate(deltaTime, true);
                }
                return false;
            }
            if (shooting) {
                module->CustomUpdate(deltaTime, false);
                return false;
            }
            return go(WeaponStates::CoolingDown);
        }
        case WeaponStates::CoolingDown: {
            WarmUpOrCooldownModule* module = m_cooldownModule.Get();
            if (module == nullptr)
                return go(WeaponStates::Idle);
            if (!module->HasStarted())
                module->StartModule(this);
            else if (!module->HasEnded())
                module->CustomUpdate(deltaTime);
            if (pressed) {
                if (!HasAmmo())
                    return false;
                if (module->HasStarted() && !module->HasEnded())
                    module->StopModule();
                return go(WeaponStates::ReadyToShoot);
            }
            if (module->HasStarted() && module->HasEnded()) {
                module->StopModule();
                return go(WeaponStates::Idle);
            }
            return false;
        }
        case WeaponStates::Reloading:
            return false;
    }
    return false;
}

// --- reloading ----------------------------------------------------------------

template <class F>
void RangedWeapon::ForEachListener(F&& call) {
    const std::vector<IRangeWeaponListener*> listeners = m_weaponListeners;
    for (IRangeWeaponListener* listener : listeners)
        if (std::find(m_weaponListeners.begin(), m_weaponListeners.end(), listener) !=
            m_weaponListeners.end())
            call(*listener);
}

void RangedWeapon::ReloadStart(float reloadTime) {
    if (m_weaponState == WeaponStates::Reloading) {
        platform::Debug::LogError("[ERROR] Can't start a reload while reloading.");
        return;
    }
    m_weaponState = WeaponStates::Reloading;
    ReloadEvent.Invoke(true, reloadTime);
    ForEachListener([](IRangeWeaponListener& l) { l.ReloadingStateChanged(false); });
}

void RangedWeapon::ReloadEnd() {
    if (m_weaponState != WeaponStates::Reloading) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Can't finish a reload action in the current state: {0}",
                             std::string(StateName(m_weaponState))));
        return;
    }
    m_emptyShoots = 0;
    m_weaponState = WeaponStates::Idle;
    ReloadEvent.Invoke(false, 0.0f);
    ForEachListener([](IRangeWeaponListener& l) { l.ReloadingStateChanged(true); });
}

void RangedWeapon::ReloadAmmo(float progress, bool silently) {
    AmmoModule* ammo = Ammo();
    if (ammo != nullptr)
        ammo->Reload(progress);
    ForEachListener([&](IRangeWeaponListener& l) { l.AmmoChanged(ammo, silently); });
}

float RangedWeapon::Total(const ActorStat* stat, float fallback) {
    return stat != nullptr ? stat->TotalValue() : fallback;
}

float RangedWeapon::GetReloadTimeStat() const {
    if (m_reloadTime != nullptr)
        return m_reloadTime->TotalValue();
    // Before creation has looked the stat up (or without it): ask the module.
    const ActorStatModule* stats = GetActorStatModule();
    return Total(stats != nullptr ? stats->GetActorStat(ActorStatTypes::ReloadTime, false)
                                  : nullptr);
}

float RangedWeapon::GetTotalReloadTime() const {
    const float reloadTime = GetReloadTimeStat();
    const AmmoModule* ammo = Ammo();
    if (!m_reloadBulletsOneByOne || ammo == nullptr)
        return reloadTime;
    return reloadTime * static_cast<float>(ammo->GetMaxAmmo() - ammo->GetRemainingBullets());
}

bool RangedWeapon::AutoReloadNow() const {
    return m_emptyShootToActiveAutoReload >= 1 && m_emptyShoots >= m_emptyShootToActiveAutoReload;
}

void RangedWeapon::DropEmptyMagazine() {
    platform::Transform* anchor = m_magazineAnchor != nullptr ? m_magazineAnchor : transform();
    if (!m_magazineClipPrefab.empty()) {
        const platform::GameObject* prefab = Prefabs::Get(m_magazineClipPrefab);
        PoolManager* pools = PoolManager::Instance();
        platform::GameObject* magazine =
            prefab != nullptr && pools != nullptr ? pools->GetInstance(prefab) : nullptr;
        if (magazine != nullptr) {
            magazine->transform()->SetPositionAndRotation(anchor->position(), anchor->rotation());
            // A spin about the world's up axis; the body takes torques in its
            // own axes.
            if (auto* body = magazine->GetComponent<platform::Rigidbody>())
                body->AddRelativeTorque(
                    platform::Quaternion::Inverse(body->rotation()) * platform::Vector3::up(),
                    platform::ForceMode::Impulse);
        }
    }
    if (!m_magazineParticle.empty()) {
        platform::GameObject* effect = Prefabs::Get(m_magazineParticle);
        ParticleSystemManager* particles = ParticleSystemManager::Instance();
        const AmmoModule* ammo = Ammo();
        if (effect != nullptr && particles != nullptr)
            particles->Emit(effect, anchor->position(), anchor->forward(),
                            ammo != nullptr ? ammo->GetMaxAmmo() : 0, false);
    }
}

// --- listeners ----------------------------------------------------------------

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

// --- shots and damage -----------------------------------------------------------

float RangedWeapon::WeaponDamageQuantity() {
    const float damage = Weapon::WeaponDamageQuantity();
    IDamageDoer* doer = nullptr;
    return GetDamageDoer(doer) ? doer->ModifyWeaponDamage(damage) : damage;
}

platform::Vector3 RangedWeapon::GetDamageOrigin() const {
    const IDamageDoer* owner = Owner();
    const platform::GameObject* object = owner != nullptr ? owner->GetGameObject() : nullptr;
    return object != nullptr ? object->transform()->position() : transform()->position();
}

PartialDamage RangedWeapon::GeneratePartialDamage() {
    const IDamageDoer* owner = Owner();
    const int32_t doerId = owner != nullptr ? owner->GetEntityId() : 0;
    PartialDamage damage(DamageManager::NewAttackId(doerId), doerId,
                         owner != nullptr ? owner->GetDamageDoerType() : DamageDoerTypes::None,
                         GetDamageOrigin(), GetDamageSourceType(), GetFXMaterial(), GetFxHitType(),
                         GetDeathType(), GetAmputableOption(), WeaponDamageQuantity(),
                         m_defaultHitForce, m_defaultFXHitIntensity, DamageType(), GetDamageGroup(),
                         m_deathHitPresetType, false, CalculateStoppingPower(),
                         platform::Random::value());
    damage.PointBlankMultiplier = Total(m_pointBlank, 1.0f);
    if (m_weaponUser != nullptr)
        m_weaponUser->PrepareShoot(damage);
    return damage;
}

namespace {

float HorizontalDistanceSqr(const platform::Vector3& a, const platform::Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

}  // namespace

std::optional<Damage> RangedWeapon::DoDamage(const PartialDamage& partialDamage,
                                             const platform::Vector3& position,
                                             const platform::Vector3& direction,
                                             DamageTarget* damageTarget) {
    if (damageTarget == nullptr || !DamageManager::IsAvailable())
        return std::nullopt;
    PartialDamage hit = partialDamage;
    hit.RawDamageQuantity *= m_damageModifierByDistance.Evaluate(
        platform::Vector3::Distance(partialDamage.DamageOrigin, position));
    const HitForceTypes force = GetHitForceTypeByDistance(*damageTarget);
    if (static_cast<int>(force) >= static_cast<int>(hit.HitForce))
        hit.HitForce = force;
    const float reduced = damageTarget->GetDamageQuantityReducedByArmor(
        hit.RawDamageQuantity, hit.DamageType, GetArmorPiercingNormalizedValue());
    // After the armour on purpose: point blank raises the raw quantity the
    // record carries, not the reduced one.
    if (hit.PointBlankMultiplier > 1.0f &&
        HorizontalDistanceSqr(hit.DamageOrigin, damageTarget->transform()->position()) <
            POINT_BLANK_DIST_SQR)
        hit.RawDamageQuantity *= hit.PointBlankMultiplier;
    Damage damage(hit, damageTarget, reduced, position, direction, AttackDirections::Center);
    damageTarget->AccumulateDamage(damage);
    return damage;
}

HitForceTypes RangedWeapon::GetHitForceTypeByDistance(const DamageTarget& target) const {
    HitForceTypes force = m_defaultHitForce;
    if (m_hitForcesByDistances.empty())
        return force;
    const float distance =
        std::sqrt(HorizontalDistanceSqr(BulletSpawnPointPosition(), target.GetDamageCenter()));
    for (const HitForceByDistance& band : m_hitForcesByDistances)
        if (distance <= band.DistanceMeters())
            force = band.ForceType();
    return force;
}

std::pair<platform::Vector3, bool> RangedWeapon::GetNextShootDirection(bool clearDirection) {
    if (m_nextShootDirection.has_value()) {
        const platform::Vector3 direction = *m_nextShootDirection;
        if (clearDirection)
            m_nextShootDirection.reset();
        return {direction, true};
    }
    return {GetDamageOriginTransform()->forward(), false};
}

// --- stats and aim --------------------------------------------------------------

float RangedWeapon::GetCriticalMultiplier() const {
    return Total(m_criticalStat);
}
float RangedWeapon::GetAimAssistValue() const {
    return Total(m_aimAmplitudeStat);
}
float RangedWeapon::CriticalAimTime() const {
    return Total(m_aimTimeForCriticStat);
}
float RangedWeapon::GetShootRatio() const {
    return Total(m_shootRatio);
}
int RangedWeapon::GetMaxConsecutiveCritics() const {
    return static_cast<int>(Total(m_consecutiveCritics));
}
float RangedWeapon::GetSpreadStatValue() const {
    return Total(m_spreadAngleStat);
}
float RangedWeapon::GetSpreadAngleValue() const {
    const SpreadController* spread = m_spreadController.Get();
    return GetSpreadStatValue() + (spread != nullptr ? spread->CurrentSpread() : 0.0f);
}
float RangedWeapon::GetMaxSpread() const {
    return Total(m_maxSpread);
}
float RangedWeapon::GetSpreadMultiplierByDistance() const {
    return Total(m_extraSpreadMultiplierByDistance);
}
int RangedWeapon::GetNumberOfShotsPerMaxSpread() const {
    return static_cast<int>(Total(m_numberOfShotsPerMaxSpread));
}
int RangedWeapon::GetNumberOfProjectiles() const {
    return static_cast<int>(Total(m_numberOfProjectilesPerShoot));
}

platform::Transform* RangedWeapon::BulletSpawnPoint() const {
    return m_bulletSpawnPoint != nullptr ? m_bulletSpawnPoint : transform();
}
platform::Vector3 RangedWeapon::BulletSpawnPointPosition() const {
    return BulletSpawnPoint()->position();
}
platform::Transform* RangedWeapon::ShellsAnchor() const {
    return m_shellsAnchor;
}

bool RangedWeapon::HasPostShootState(IPostShootStateController*& controller) const {
    controller = nullptr;
    for (platform::Component* component : gameObject()->GetComponents<platform::Component>())
        if ((controller = dynamic_cast<IPostShootStateController*>(component)) != nullptr)
            return true;
    return false;
}

}  // namespace game
