#include "combat/ShootContinuousModule.h"

#include "combat/AmmoModule.h"
#include "combat/BaseProjectile.h"
#include "combat/ProjectileManager.h"
#include "combat/RangedWeapon.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(ShootContinuousModule);

void ShootContinuousModule::Deserialize(platform::JsonReader& reader) {
    m_startSound.Deserialize(reader, "m_startSound");
    m_loopSound.Deserialize(reader, "m_loopSound");
    m_endSound.Deserialize(reader, "m_endSound");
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
    // TODO: the NORMAL mixer group waits for the sound manager's mixer
    // groups (presentation 0.18); the muzzle flash for the particle
    // manager's effect cache (presentation 0.1).
    m_startSound.PlaySound(origin->position(), DamageGroups::None, HearingIntensities::None);
    if (m_loopSound.GetAudioCueSO() != nullptr) {
        m_loopSound.PlaySound(origin->position(), DamageGroups::None, HearingIntensities::None);
        m_shootingLoopAudio = m_loopSound.MyAudioSource();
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
        m_endSound.PlaySound(transform()->position(), DamageGroups::None, HearingIntensities::None);
    if (platform::AudioSource* loop = m_shootingLoopAudio.Get())
        loop->Stop();
    m_shootingLoopAudio = nullptr;
}

void ShootContinuousModule::OnDestroy() {
    if (m_shootingStarted || m_projectile.Get() != nullptr)
        StopShooting();
}

}  // namespace game
