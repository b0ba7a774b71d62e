// Bursts of discrete shots, each of one or more projectiles: the first shot
// when the burst starts, then one every TimeBetweenShotsInABurst until
// ShotCount shots are out, whatever the trigger does meanwhile.
#pragma once

#include "camera_hud/CameraShakeController.h"
#include "combat/PartialDamage.h"
#include "combat/ShootModule.h"
#include "core/timing/Timer.h"
#include "platform/math/Vector3.h"
#include "presentation/AudioCue.h"
#include "realtime/ShotPacketParameter.h"

namespace game {

class ActorStat;
class ActorStatModule;

class ShootBurstModule : public ShootModule, public IRTPacketListener {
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

    // "m_useLoopSound", "m_shootLoopSound" and "m_shootSounds" (cue keys),
    // "m_shakeImpulseType".
    void Deserialize(platform::JsonReader& reader) override;

    const BurstDefinition& Burst() const { return m_burstDefinition; }
    int ShotCount() const { return m_shotCount; }

    // A remote player's shot, replayed on this copy of its weapon: ignored
    // unless the weapon is held as Primary by that shooter; a shot from
    // another weapon is reported. The replay consumes no ammo, sends
    // nothing and does not raise the spread.
    void PacketReceivedFromServer(const ShotPacketParameter& packet);
    // The packet manager's delivery of op code Shot; other parameters are
    // ignored.
    void PacketReceivedFromServer(const RTPacketParameter& packet) override;
    bool IsListening() const override { return true; }
    // Stops listening to op code Shot.
    void OnDestroy() override;
    // The record of the last shot a local owner fired, as it goes to the
    // peers; its layout follows ShotPacketParameter::UsesMultishotLayout.
    const ShotPacketParameter& ShotPacket() const { return m_shotPacketParameter; }

private:
    void ShotLogic();
    // m_shotPacket while its manager lives, else null.
    ShotPacketSO* LiveShotPacket() const;
    // Every projectile of one shot, spread by the weapon's controller; a
    // multi-projectile shot draws its pattern from the shot's random value.
    // An online shot replays a peer's: a lone projectile keeps the received
    // direction and follows the received target at the received offset.
    void SpawnProjectiles(const PartialDamage& partialDamage, bool onlineShot,
                          DamageTarget* priorityTarget, const platform::Vector3& origin,
                          const platform::Vector3& aimDirection,
                          const platform::Vector3& onlineShotTargetOffset);

    bool m_useLoopSound = false;
    AudioCue m_shootLoopSound;  // at the start of each burst
    AudioCue m_shootSounds;     // every shot, heard by creatures
    CameraImpulseType m_shakeImpulseType = CameraImpulseType::Shots;
    Timer m_timer;
    int m_shotCount = 0;
    bool m_shootingStarted = false;
    ActorStat* m_shakeForce = nullptr;  // owned by the weapon's stat module
    ActorStat* m_piercingStat = nullptr;
    BurstDefinition m_burstDefinition;
    ShotPacketParameter m_shotPacketParameter;  // reused for every sent shot
    // The packet manager's asset of op code Shot, when there was one.
    ShotPacketSO* m_shotPacket = nullptr;
};

}  // namespace game
