#include "combat/ShootBurstModule.h"

#include <cmath>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "combat/AmmoModule.h"
#include "combat/BulletProjectile.h"
#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/ProjectileManager.h"
#include "combat/RangedWeapon.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SpreadController.h"

namespace game {

REGISTER_COMPONENT(ShootBurstModule);

void ShootBurstModule::BurstDefinition::Initialize(ActorStatModule& stats) {
    m_shotCount = stats.GetActorStat(ActorStatTypes::ShotCount, false);
    m_projectilesPerShot = stats.GetActorStat(ActorStatTypes::ProjectilesPerShot, false);
    m_timeBetweenShots = stats.GetActorStat(ActorStatTypes::TimeBetweenShotsInABurst, false);
}

int ShootBurstModule::BurstDefinition::ShotCount() const {
    if (m_shotCount == nullptr) {
        platform::Debug::LogError(
            "[ERROR] Actor Stat ShotCount not found. Returning default value.");
        return SHOOT_COUNT_DEFAULT;
    }
    return static_cast<int>(m_shotCount->TotalValue());
}

int ShootBurstModule::BurstDefinition::ProjectilesPerShot() const {
    if (m_projectilesPerShot == nullptr) {
        platform::Debug::LogError(
            "[ERROR] Actor Stat ProjectilesPerShot not found. Returning default value.");
        return PROJECTILES_PER_SHOOT_DEFAULT;
    }
    return static_cast<int>(m_projectilesPerShot->TotalValue());
}

float ShootBurstModule::BurstDefinition::TimeBetweenShots() const {
    if (m_timeBetweenShots == nullptr) {
        platform::Debug::LogError(
            "[ERROR] Actor Stat TimeBetweenShoot not found. Returning default value.");
        return TIME_BETWEEN_SHOOTS_DEFAULT;
    }
    return m_timeBetweenShots->TotalValue();
}

void ShootBurstModule::Initialize(RangedWeapon* weapon) {
    ShootModule::Initialize(weapon);
    // TODO: the shell and shock-wave effects wait for the particle manager
    // (presentation/); the shot packet (op code Shot) and replaying remote
    // players' shots wait for the realtime packet manager (realtime/).
    auto* stats = GetComponent<ActorStatModule>();
    if (stats == nullptr || !stats->Initialized()) {
        platform::Debug::LogError("[ERROR] Actor Stat Module can not be null.");
        platform::Debug::LogError("[ERROR] Actor Stat Module should be initialized.");
        return;
    }
    m_shakeForce = stats->GetActorStat(ActorStatTypes::ShakeForce, true);
    m_piercingStat = stats->GetActorStat(ActorStatTypes::ProjectilePiercingTargets, false);
    m_burstDefinition.Initialize(*stats);
}

bool ShootBurstModule::IsShooting() const {
    return m_shootingStarted && m_shotCount < m_burstDefinition.ShotCount();
}

void ShootBurstModule::StartShooting() {
    m_timer.SetTime(m_burstDefinition.TimeBetweenShots());
    m_shotCount = 0;
    m_shootingStarted = true;
    // TODO: the burst's loop cue (m_useLoopSound) waits for the sound
    // manager's clips (presentation/).
    ShotLogic();
}

void ShootBurstModule::StopShooting() {
    m_timer.SetTime(0.0f);
    m_shootingStarted = false;
    m_shotCount = 0;
}

void ShootBurstModule::CustomUpdate(float deltaTime, bool /*triggerPressed*/) {
    if (!m_shootingStarted)
        return;
    if (!m_timer.Update(deltaTime))
        return;
    m_timer.Rewind(true);
    ShotLogic();
    if (m_shotCount >= m_burstDefinition.ShotCount())
        m_shootingStarted = false;
}

void ShootBurstModule::ShotLogic() {
    RangedWeapon* weapon = m_weapon.Get();
    if (weapon == nullptr)
        return;
    ++m_shotCount;
    const platform::Vector3 origin =
        m_shootPoint != nullptr ? m_shootPoint->position() : weapon->transform()->position();
    const PartialDamage partialDamage = weapon->GeneratePartialDamage();
    if (AmmoModule* ammo = weapon->Ammo())
        ammo->ConsumeAmmo(AMMO_CONSUMPTION);
    const platform::Vector3 aimDirection = weapon->GetNextShootDirection(true).first;
    SpawnProjectiles(partialDamage, false, PriorityTarget(), origin, aimDirection);
    m_priorityTarget = nullptr;
}

void ShootBurstModule::SpawnProjectiles(const PartialDamage& partialDamage, bool onlineShot,
                                        DamageTarget* priorityTarget,
                                        const platform::Vector3& origin,
                                        const platform::Vector3& aimDirection) {
    RangedWeapon* weapon = m_weapon.Get();
    const int projectiles = m_burstDefinition.ProjectilesPerShot();
    weapon->NotifyShot(partialDamage);
    // TODO: the shot effects (shot cue, muzzle flash, shell, camera impulse,
    // shock wave) wait for the particle manager and the camera impulses
    // (presentation/, camera_hud/).

    SpreadController* spread = weapon->Spread();
    const platform::Random::State saved = platform::Random::state();
    if (projectiles > 1) {
        // The same random value gives the same pattern on every device.
        platform::Random::InitState(
            static_cast<int32_t>(std::nearbyint(partialDamage.RandomValue * 100.0f)));
        if (spread != nullptr)
            spread->ResetSpread();
    }
    for (int k = 0; k < projectiles; ++k) {
        platform::Vector3 direction = aimDirection;
        const bool straight =
            (k == 0 && partialDamage.IsCritic) || (onlineShot && projectiles <= 1);
        if (spread != nullptr && !straight) {
            direction = spread->GetShootDirection(direction, AxisRotationTypes::AxisY);
            direction = spread->GetShootDirection(direction, AxisRotationTypes::AxisX);
        }
        ProjectileManager* manager = ProjectileManager::Instance();
        const BaseProjectile* prefab = weapon->Projectile();
        auto* bullet = dynamic_cast<BulletProjectile*>(
            manager != nullptr && prefab != nullptr ? manager->UseProjectile(prefab) : nullptr);
        if (bullet == nullptr) {
            platform::Debug::LogError(platform::Format(
                "[ERROR] Projectile {0} of weapon {1} null. Maybe de ProjectileManager hasn't "
                "enough instances",
                weapon->ProjectileId(), name()));
            continue;
        }
        bullet->Shoot(weapon, origin, direction, aimDirection, partialDamage);
        if (m_piercingStat != nullptr)
            bullet->SetNumOfEnemiesToPierce(static_cast<int>(m_piercingStat->TotalValue()));
        // A lone bullet that would reach the aimed-at target homes on the
        // point it would hit, whatever stands in between.
        platform::Vector3 hitPoint;
        DamageManager* damageManager = DamageManager::Instance();
        if (priorityTarget != nullptr && projectiles <= 1 && !onlineShot &&
            damageManager != nullptr &&
            damageManager->DoRaycastTestWithTargetIgnoringObstacles(origin, direction,
                                                                    *priorityTarget, hitPoint))
            bullet->SetFollowTarget(priorityTarget,
                                    hitPoint - priorityTarget->transform()->position());
    }
    platform::Random::SetState(saved);
    if (onlineShot)
        return;
    if (spread != nullptr)
        spread->IncreaseSpread(weapon->GetNumberOfShotsPerMaxSpread());
}

}  // namespace game
