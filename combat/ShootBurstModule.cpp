/*
 * Fires a weapon's shots in timed bursts, each shot being one or more pooled bullets, and keeps
 * the shots of a local player in step with their replay on other devices. StartShooting fires the
 * first shot at once and CustomUpdate the later ones, both through ShotLogic, which takes the ammo
 * and calls SpawnProjectiles. A local owner's shot is then sent as a packet. On a remote owner's
 * weapon a received packet goes straight to SpawnProjectiles, with the sender's random value and
 * spread in place of its own. Initialize has to run first, with the weapon's owner already set,
 * because the owner's type decides whether the module listens for packets.
 */
#include "combat/ShootBurstModule.h"

#include <cmath>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "camera_hud/CameraShakeController.h"
#include "combat/AmmoModule.h"
#include "combat/BulletProjectile.h"
#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/ProjectileManager.h"
#include "combat/RangedWeapon.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SpreadController.h"
#include "realtime/RTPacketManager.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(ShootBurstModule);

// Keeps pointers to the stats, not their values, so the getters below see a changed total at the
// next call. A stat that isn't found stays null and its getter falls back to a default.
void ShootBurstModule::BurstDefinition::Initialize(ActorStatModule& stats) {
    m_shotCount = stats.GetActorStat(ActorStatTypes::ShotCount, false);
    m_projectilesPerShot = stats.GetActorStat(ActorStatTypes::ProjectilesPerShot, false);
    m_timeBetweenShots = stats.GetActorStat(ActorStatTypes::TimeBetweenShotsInABurst, false);
}

// The total is cut to a whole number, not rounded: 2.9 gives 2 shots. Without the stat each call
// logs an error, and this is called repeatedly during a burst.
int ShootBurstModule::BurstDefinition::ShotCount() const {
    if (m_shotCount == nullptr) {
        platform::Debug::LogError(
            "[ERROR] Actor Stat ShotCount not found. Returning default value.");
        return SHOOT_COUNT_DEFAULT;
    }
    return static_cast<int>(m_shotCount->TotalValue());
}

// Cut like the shot count, so a total of 1.8 still fires a single projectile and follows the
// single-shot rules in SpawnProjectiles.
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

void ShootBurstModule::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_useLoopSound", m_useLoopSound);
    m_shootLoopSound.Deserialize(reader, "m_shootLoopSound");
    m_shootSounds.Deserialize(reader, "m_shootSounds");
    reader.OptionalEnum("m_shakeImpulseType", m_shakeImpulseType, EnumNames(CameraImpulseType{}));
}

void ShootBurstModule::Initialize(RangedWeapon* weapon) {
    ShootModule::Initialize(weapon);
    // TODO: the shell and shock-wave effects wait for the particle manager's
    // effect cache (presentation 0.1).
    // A remote player's copy of the weapon replays that player's shots.
    RTPacketManager* packets = RTPacketManager::Instance();
    // Stays null without a manager or with a packet of another type; the module then neither
    // listens nor sends, but still shoots.
    m_shotPacket = packets != nullptr
                       ? dynamic_cast<ShotPacketSO*>(packets->GetRTPacket(RTOpCodes::Shot))
                       : nullptr;
    // The owner is read once, here. A weapon initialized before it has an owner doesn't subscribe.
    const IDamageDoer* owner = weapon != nullptr ? weapon->Owner() : nullptr;
    if (m_shotPacket != nullptr && owner != nullptr &&
        owner->GetDamageDoerType() == DamageDoerTypes::RemoteDamageDoer)
        packets->SubscribeListenerOnce(RTOpCodes::Shot, this);
    auto* stats = GetComponent<ActorStatModule>();
    // Leaving here keeps the stat pointers as they were. If they were never set, the burst runs on
    // its default count, projectiles and interval, without shake force or piercing.
    if (stats == nullptr || !stats->Initialized()) {
        platform::Debug::LogError("[ERROR] Actor Stat Module can not be null.");
        platform::Debug::LogError("[ERROR] Actor Stat Module should be initialized.");
        return;
    }
    m_shakeForce = stats->GetActorStat(ActorStatTypes::ShakeForce, true);
    m_piercingStat = stats->GetActorStat(ActorStatTypes::ProjectilePiercingTargets, false);
    m_burstDefinition.Initialize(*stats);
}

// Goes false as soon as the last shot is out: in a burst of 3 it holds after the first and second
// shot but not after the third.
bool ShootBurstModule::IsShooting() const {
    return m_shootingStarted && m_shotCount < m_burstDefinition.ShotCount();
}

// The count is cleared before ShotLogic raises it to 1, and the timer is set first so that the
// second shot waits a full interval from this one.
void ShootBurstModule::StartShooting() {
    m_timer.SetTime(m_burstDefinition.TimeBetweenShots());
    m_shotCount = 0;
    m_shootingStarted = true;
    if (m_useLoopSound && m_weapon.Get() != nullptr)
        m_shootLoopSound.PlaySound(
            m_shootPoint != nullptr ? m_shootPoint->position() : m_weapon->transform()->position(),
            DamageGroups::None, HearingIntensities::None);
    ShotLogic();
}

// Drops whatever is left of the burst; the next StartShooting begins again from the first shot.
void ShootBurstModule::StopShooting() {
    m_timer.SetTime(0.0f);
    m_shootingStarted = false;
    m_shotCount = 0;
}

// Fires at most one shot per call, however long the step. With 3 shots 0.1 s apart and short
// steps, shots go out at about 0, 0.1 and 0.2 s.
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
    // The damage is generated before the ammo is taken, so it is worked out with this shot still
    // in the magazine.
    const PartialDamage partialDamage = weapon->GeneratePartialDamage();
    // Taken once per shot, not per projectile: a shell of 6 pellets costs the same as a single
    // bullet.
    if (AmmoModule* ammo = weapon->Ammo())
        ammo->ConsumeAmmo(AMMO_CONSUMPTION);
    const platform::Vector3 aimDirection = weapon->GetNextShootDirection(true).first;
    SpawnProjectiles(partialDamage, false, PriorityTarget(), origin, aimDirection,
                     platform::Vector3::zero());
    // A priority target serves one shot. Later shots of the burst fly without one unless it is set
    // again.
    m_priorityTarget = nullptr;
}

// Shared by local shots and replayed ones. The weapon is used without a null check, so callers
// must have made sure of it, as both do. A replay skips the ray test, the packet and the spread
// increase, since the shooter's device has settled those.
void ShootBurstModule::SpawnProjectiles(const PartialDamage& partialDamage, bool onlineShot,
                                        DamageTarget* priorityTarget,
                                        const platform::Vector3& origin,
                                        const platform::Vector3& aimDirection,
                                        const platform::Vector3& onlineShotTargetOffset) {
    RangedWeapon* weapon = m_weapon.Get();
    const int projectiles = m_burstDefinition.ProjectilesPerShot();
    weapon->NotifyShot(partialDamage);
    // Shot effects: the cue goes out on the owner's side so creatures hear it.
    const IDamageDoer* shooter = weapon->Owner();
    m_shootSounds.PlaySound(origin,
                            shooter != nullptr ? shooter->GetMyDamageGroup() : DamageGroups::None,
                            HearingIntensities::None);
    // TODO: the muzzle flash, shell and shock wave wait for the particle
    // manager's effect cache (presentation 0.1).
    if (CameraShakeController* shake = CameraShakeController::Instance())
        shake->DoImpulse(origin, aimDirection, m_shakeImpulseType,
                         m_shakeForce != nullptr ? m_shakeForce->TotalValue() : 0.0f);

    SpreadController* spread = weapon->Spread();
    // The generator is shared, so its state is put back after the loop; otherwise the fixed seed
    // below would steer later random draws elsewhere.
    const platform::Random::State saved = platform::Random::state();
    // The seed is the random value in hundredths, rounded: 0.437 gives 44. The value travels in
    // the packet, so a replay seeds the same way. A single bullet needs no seed, as its final
    // direction is sent instead.
    if (projectiles > 1) {
        // The same random value gives the same pattern on every device.
        platform::Random::InitState(
            static_cast<int32_t>(std::nearbyint(partialDamage.RandomValue * 100.0f)));
        if (spread != nullptr)
            spread->ResetSpread(spread->CurrentSpreadNormalized() != 0.0f);
    }
    platform::Vector3 lastDirection = aimDirection;
    bool hasTarget = false;
    platform::Vector3 targetOffset;
    for (int k = 0; k < projectiles; ++k) {
        platform::Vector3 direction = aimDirection;
        // The first pellet of a critical shot goes exactly where the weapon aims. A replayed
        // single bullet isn't spread either, because the direction it received already includes
        // the shooter's spread and would otherwise be bent twice.
        const bool straight =
            (k == 0 && partialDamage.IsCritic) || (onlineShot && projectiles <= 1);
        if (spread != nullptr && !straight) {
            // The second rotation starts from the result of the first, so the two axes add up in
            // one direction.
            direction = spread->GetShootDirection(direction, AxisRotationTypes::AxisY);
            direction = spread->GetShootDirection(direction, AxisRotationTypes::AxisX);
        }
        ProjectileManager* manager = ProjectileManager::Instance();
        const BaseProjectile* prefab = weapon->Projectile();
        auto* bullet = dynamic_cast<BulletProjectile*>(
            manager != nullptr && prefab != nullptr ? manager->UseProjectile(prefab) : nullptr);
        // A missing projectile costs just this pellet; the others still fly, and the shot is still
        // sent.
        if (bullet == nullptr) {
            platform::Debug::LogError(platform::Format(
                "[ERROR] Projectile {0} of weapon {1} null. Maybe de ProjectileManager hasn't "
                "enough instances",
                weapon->ProjectileId(), name()));
            continue;
        }
        bullet->Shoot(weapon, origin, direction, aimDirection, partialDamage);
        lastDirection = direction;
        // The total is cut to a whole number. Without the stat the bullet's own setting is left
        // alone.
        if (m_piercingStat != nullptr)
            bullet->SetNumOfEnemiesToPierce(static_cast<int>(m_piercingStat->TotalValue()));
        // Just a lone bullet can follow a target; pellets keep to their spread directions.
        if (priorityTarget == nullptr || projectiles > 1)
            continue;
        // The shooter's device already found the hit, so its offset is used as received, without a
        // ray test against positions that may differ here.
        if (onlineShot) {
            bullet->SetFollowTarget(priorityTarget, onlineShotTargetOffset);
            hasTarget = true;
            continue;
        }
        // A lone bullet that would reach the aimed-at target homes on the
        // point it would hit, whatever stands in between.
        platform::Vector3 hitPoint;
        DamageManager* damageManager = DamageManager::Instance();
        if (damageManager != nullptr && damageManager->DoRaycastTestWithTargetIgnoringObstacles(
                                            origin, direction, *priorityTarget, hitPoint)) {
            // Stored relative to the target so that it still fits when the target stands elsewhere
            // on another device. A hit at (2, 1, 5) on a target at (2, 0, 5) gives (0, 1, 0).
            targetOffset = hitPoint - priorityTarget->transform()->position();
            bullet->SetFollowTarget(priorityTarget, targetOffset);
            hasTarget = true;
        }
    }
    platform::Random::SetState(saved);
    // A replay must not be sent on as a shot of its own. Its spread isn't raised either, since the
    // next packet overwrites it.
    if (onlineShot)
        return;

    const IDamageDoer* owner = weapon->Owner();
    // Shots of other kinds of owner end here without a packet, though their spread still grows
    // below.
    if (owner != nullptr && owner->GetDamageDoerType() == DamageDoerTypes::LocalDamageDoer) {
        ShotPacketParameter& shot = m_shotPacketParameter;
        // One parameter object serves every shot, so it is recycled before being filled. The
        // target fields are written only when there is a target.
        shot.Recycle(false);
        shot.ShooterId = owner->GetEntityId();
        shot.WeaponId = weapon->GetUniqueItemId();
        shot.ShotOrigin = origin;
        // A single bullet sends the direction it really took. Several send the plain aim, and the
        // receiver spreads them again from the random value and the spread.
        shot.ShotDirection = projectiles < 2 ? lastDirection : aimDirection;
        shot.RandomValue = partialDamage.RandomValue;
        // Read before the increase at the end, so the peers get the spread this shot was fired
        // with and not that of the next.
        shot.Spread = spread != nullptr ? spread->CurrentSpreadNormalized() : 0.0f;
        // The peers infer the layout from the weapon's definition, so the
        // record follows the same rule rather than this shot's count, which
        // modifiers may have moved across 1.
        shot.Multishot = ShotPacketParameter::UsesMultishotLayout(shot.WeaponId);
        shot.HasTarget = hasTarget;
        if (hasTarget) {
            shot.TargetId = priorityTarget->Id();
            shot.TargetOffset = targetOffset;
        }
        if (ShotPacketSO* packet = LiveShotPacket())
            packet->Send(shot);
    }
    // Comes last: the shot just fired widens the following ones, not itself.
    if (spread != nullptr)
        spread->IncreaseSpread(weapon->GetNumberOfShotsPerMaxSpread());
}

// Compares the stored pointer with the one the manager holds now and doesn't read through it, so a
// packet that is gone does no harm. On null the caller skips sending.
ShotPacketSO* ShootBurstModule::LiveShotPacket() const {
    // The asset belongs to the manager: one that was destroyed took it along.
    const RTPacketManager* packets = RTPacketManager::Instance();
    if (m_shotPacket == nullptr || packets == nullptr ||
        packets->GetRTPacket(RTOpCodes::Shot) != m_shotPacket)
        return nullptr;
    return m_shotPacket;
}

// Unsubscribes so that the manager isn't left calling a destroyed module. This runs for each
// weapon that found the packet, including those that never subscribed.
void ShootBurstModule::OnDestroy() {
    if (m_shotPacket != nullptr)
        if (RTPacketManager* packets = RTPacketManager::Instance())
            packets->UnsubscribeListener(RTOpCodes::Shot, this);
    m_shotPacket = nullptr;
}

// Passes on shot packets; a parameter of any other type is ignored.
void ShootBurstModule::PacketReceivedFromServer(const RTPacketParameter& packet) {
    if (const auto* shot = dynamic_cast<const ShotPacketParameter*>(&packet))
        PacketReceivedFromServer(*shot);
}

void ShootBurstModule::PacketReceivedFromServer(const ShotPacketParameter& packet) {
    RangedWeapon* weapon = m_weapon.Get();
    const IDamageDoer* owner = weapon != nullptr ? weapon->Owner() : nullptr;
    // A listener hears the shots of all players, so those of other shooters are dropped quietly,
    // as are shots arriving while this weapon isn't the primary one.
    if (owner == nullptr || weapon->EquippedState() != EquippedStates::Primary ||
        packet.ShooterId != owner->GetEntityId())
        return;
    // The shooter is this owner but the weapon is another, so the two devices disagree on what is
    // equipped. The shot is logged and dropped rather than fired from the wrong weapon.
    if (packet.WeaponId != weapon->GetUniqueItemId()) {
        const platform::GameObject* ownerObject = owner->GetGameObject();
        platform::Debug::LogError(platform::Format(
            "[ERROR] We are receiving shots from a weapon {0} that its different to the equipped "
            "one {1} in {2}",
            static_cast<int>(packet.WeaponId), static_cast<int>(weapon->GetUniqueItemId()),
            ownerObject != nullptr ? ownerObject->name() : std::string()));
        return;
    }
    // The damage is built from this device's copy of the weapon; then the sender's random value
    // replaces the local one, before SpawnProjectiles takes its seed from it.
    PartialDamage partialDamage = weapon->GeneratePartialDamage();
    partialDamage.RandomValue = packet.RandomValue;
    // Must come before the spawn, where the pellets' directions are drawn from the current spread.
    if (SpreadController* spread = weapon->Spread())
        spread->OverwriteSpread(packet.Spread);
    DamageTarget* target = nullptr;
    // A multishot record carries no target, whatever its flag says (a
    // modified multishot weapon firing one pellet sets it).
    if (packet.HasTarget && !packet.Multishot) {
        ServerEntity* entity = nullptr;
        if (ServerEntities::GetEntityByServerId(packet.TargetId, entity) && entity != nullptr)
            target = entity->GetComponent<DamageTarget>();
        // A target the match knows but this device has not made yet (a
        // creature far from its survivor, still a pending record) is no
        // fault: the shot goes on without it, as for a missing one.
        if (target == nullptr &&
            ServerEntities::GetPendingEntityByServerId(packet.TargetId) == nullptr)
            platform::Debug::LogWarning(platform::Format(
                "[WARNING] Received a shot with a target but it doesn't exist. TargetId: {0} ",
                packet.TargetId));
    }
    // Going past ShotLogic means that a replay takes no ammo here and doesn't count towards a
    // burst.
    SpawnProjectiles(partialDamage, true, target, packet.ShotOrigin, packet.ShotDirection,
                     packet.TargetOffset);
}

}  // namespace game
