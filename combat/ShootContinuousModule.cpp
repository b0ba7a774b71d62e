/*
 * Drives a weapon's sustained fire with a single projectile that is taken from the pool once and
 * then carried along, instead of a new one per shot. StartShooting takes and shoots it and starts
 * the sounds; CustomUpdate then drains ammunition, notifies the weapon and moves the projectile,
 * or passes a released trigger on to StopShooting. The projectile and the loop source are pooled
 * objects owned elsewhere, so they are held by reference and tested for null at each use.
 */
#include "combat/ShootContinuousModule.h"

#include <string>

#include "combat/AmmoModule.h"
#include "combat/BaseProjectile.h"
#include "combat/ProjectileManager.h"
#include "combat/RangedWeapon.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClip.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "presentation/SoundManager.h"

namespace game {

REGISTER_COMPONENT(ShootContinuousModule);

namespace {
// An absent key leaves the clip as it was, null on a new module. A clip that fails to load also
// ends as null, but is reported through the reader.
void ReadClip(platform::JsonReader& reader, std::string_view key, const platform::AudioClip*& out) {
    std::string clipKey;
    if (!reader.Optional(key, clipKey) || clipKey.empty())
        return;
    out = platform::AssetDatabase::Load<platform::AudioClip>(clipKey, &reader.Errors());
    if (out == nullptr)
        reader.Error(key, "clip '" + clipKey + "' couldn't be loaded");
}

// Null without a SoundManager, so a caller that keeps the source has to test it first.
platform::AudioSource* PlayClip(const platform::AudioClip* clip, const platform::Vector3& at) {
    SoundManager* sounds = SoundManager::Instance();
    return sounds != nullptr ? sounds->Play3DSound(clip, at, SoundMangerAudiomixers::NORMAL)
                             : nullptr;
}
}  // namespace

void ShootContinuousModule::Deserialize(platform::JsonReader& reader) {
    ReadClip(reader, "m_startSound", m_startSound);
    ReadClip(reader, "m_loopSound", m_loopSound);
    ReadClip(reader, "m_endSound", m_endSound);
}

void ShootContinuousModule::StartShooting() {
    RangedWeapon* weapon = m_weapon.Get();
    if (weapon == nullptr)
        return;
    m_damageOrigin = weapon->GetDamageOriginTransform();
    const platform::Transform* origin =
        m_damageOrigin != nullptr ? m_damageOrigin : weapon->transform();
    ProjectileManager* manager = ProjectileManager::Instance();
    const BaseProjectile* prefab = weapon->Projectile();
    // A missing projectile is logged but does not end the start: the module still counts as
    // shooting, so the sounds play and ammunition drains without a beam.
    BaseProjectile* projectile =
        manager != nullptr && prefab != nullptr ? manager->UseProjectile(prefab) : nullptr;
    if (projectile == nullptr)
        platform::Debug::LogError("[ERROR] Projectile " + weapon->ProjectileId() + " of weapon " +
                                  name() + " null. Maybe de ProjectileManager hasn't enough " +
                                  "instances");
    else
        projectile->Shoot(weapon, origin->position(), origin->forward(),
                          weapon->GeneratePartialDamage());
    m_projectile = projectile;
    m_shootingStarted = true;
    // TODO: the muzzle flash waits for the particle manager's effect cache
    // (presentation 0.1).
    PlayClip(m_startSound, origin->position());
    if (m_loopSound != nullptr) {
        m_shootingLoopAudio = PlayClip(m_loopSound, origin->position());
        if (platform::AudioSource* loop = m_shootingLoopAudio.Get())
            loop->SetLoop(true);
    }
}

void ShootContinuousModule::CustomUpdate(float deltaTime, bool triggerPressed) {
    if (!triggerPressed) {
        StopShooting();
        return;
    }
    RangedWeapon* weapon = m_weapon.Get();
    if (weapon == nullptr)
        return;
    // Drained before the projectile is checked, so holding the trigger costs ammunition even when
    // no beam came out of the pool.
    if (AmmoModule* ammo = weapon->Ammo())
        ammo->ConsumeAmmo(deltaTime);
    BaseProjectile* projectile = m_projectile.Get();
    if (projectile == nullptr)
        return;
    weapon->NotifyShot(projectile->PartialDamage());
    const platform::Transform* origin =
        m_damageOrigin != nullptr ? m_damageOrigin : weapon->transform();
    projectile->transform()->SetPosition(origin->position());
    projectile->transform()->SetRotation(origin->rotation());
}

void ShootContinuousModule::StopShooting() {
    // Read before the flag is cleared, so a second stop finds false and plays no end clip.
    const bool wasShooting = m_shootingStarted;
    m_shootingStarted = false;
    if (BaseProjectile* projectile = m_projectile.Get()) {
        // The manager recycles it and counts it out; recycling it first
        // would leave it counted as live forever.
        if (ProjectileManager* manager = ProjectileManager::Instance())
            manager->RecycleProjectile(projectile);
        if (projectile->Active())
            projectile->RecycleProjectile(true);
    }
    m_projectile = nullptr;
    if (wasShooting)
        PlayClip(m_endSound, transform()->position());
    // Stopped only while it still plays the loop: a pooled source may have
    // gone to another sound since.
    platform::AudioSource* loop = m_shootingLoopAudio.Get();
    if (loop != nullptr && loop->clip() == m_loopSound)
        loop->Stop();
    m_shootingLoopAudio = nullptr;
}

void ShootContinuousModule::OnDestroy() {
    // The flag matters on its own: a start that got no projectile may still have a loop clip
    // playing, which has to be stopped.
    if (m_shootingStarted || m_projectile.Get() != nullptr)
        StopShooting();
}

}  // namespace game
