// Bursts of discrete shots, each of one or more projectiles: the first shot
// when the burst starts, then one every TimeBetweenShotsInABurst until
// ShotCount shots are out, whatever the trigger does meanwhile.
#pragma once

#include "combat/PartialDamage.h"
#include "combat/ShootModule.h"
#include "core/timing/Timer.h"
#include "platform/math/Vector3.h"

namespace game {

class ActorStat;
class ActorStatModule;

class ShootBurstModule : public ShootModule {
public:
    static constexpr float AMMO_CONSUMPTION = 1.0f;

    // The burst's stats, each falling back to its default (logged) when the
    // weapon lacks it.
    class BurstDefinition {
    public:
        static constexpr int SHOOT_COUNT_DEFAULT = 1;
        static constexpr int PROJECTILES_PER_SHOOT_DEFAULT = 1;
        static constexpr float TIME_BETWEEN_SHOOTS_DEFAULT = 0.2f;

        // Looks the stats up (optional) in an initialised module.
        void Initialize(ActorStatModule& stats);
        int ShotCount() const;
        int ProjectilesPerShot() const;
        float TimeBetweenShots() const;

    private:
        ActorStat* m_shotCount = nullptr;  // owned by the weapon's stat module
        ActorStat* m_projectilesPerShot = nullptr;
        ActorStat* m_timeBetweenShots = nullptr;
    };

    void Initialize(RangedWeapon* weapon) override;
    // A burst is running and has not fired all its shots.
    bool IsShooting() const override;
    // The first shot at once.
    void StartShooting() override;
    void StopShooting() override;
    // One shot each time the timer passes, keeping the overshoot; the
    // trigger is not read.
    void CustomUpdate(float deltaTime, bool triggerPressed) override;

    const BurstDefinition& Burst() const { return m_burstDefinition; }
    int ShotCount() const { return m_shotCount; }

private:
    void ShotLogic();
    // Every projectile of one shot, spread by the weapon's controller; a
    // multi-projectile shot draws its pattern from the shot's random value.
    void SpawnProjectiles(const PartialDamage& partialDamage, bool onlineShot,
                          DamageTarget* priorityTarget, const platform::Vector3& origin,
                          const platform::Vector3& aimDirection);

    Timer m_timer;
    int m_shotCount = 0;
    bool m_shootingStarted = false;
    ActorStat* m_shakeForce = nullptr;  // owned by the weapon's stat module
    ActorStat* m_piercingStat = nullptr;
    BurstDefinition m_burstDefinition;
};

}  // namespace game
