// A beam weapon's shooting: one beam projectile lives at the muzzle while the
// trigger is held, and the held time is drained from the ammunition. Beams
// send no shot packets.
#pragma once

#include "combat/ShootModule.h"
#include "platform/audio/AudioSource.h"

namespace platform {
class AudioClip;
}

namespace game {

class BaseProjectile;

class ShootContinuousModule final : public ShootModule {
public:
    bool IsShooting() const override { return m_shootingStarted; }
    // Takes a projectile of the weapon's template and shoots it from the
    // damage origin along its forward; the start clip, the muzzle flash and,
    // when set, the looping loop clip follow, 3D at the origin on the NORMAL
    // mixer group.
    void StartShooting() override;
    // The beam is held back in the pool, the end clip plays at the module
    // and the loop stops.
    void StopShooting() override;
    // Released: StopShooting. Held: deltaTime of ammo, one shot notified to
    // the weapon's listeners, and the beam moved to the damage origin.
    void CustomUpdate(float deltaTime, bool triggerPressed) override;

    // "m_startSound", "m_loopSound" and "m_endSound" (clip keys), optional.
    void Deserialize(platform::JsonReader& reader) override;
    // A beam alive when its weapon goes goes back to the pool.
    void OnDestroy() override;

    BaseProjectile* LiveProjectile() const { return m_projectile.Get(); }

private:
    const platform::AudioClip* m_startSound = nullptr;  // assets, not owned
    const platform::AudioClip* m_loopSound = nullptr;
    const platform::AudioClip* m_endSound = nullptr;
    platform::Ref<BaseProjectile> m_projectile;  // pooled, the manager's
    bool m_shootingStarted = false;
    platform::Transform* m_damageOrigin = nullptr;             // on the weapon's object
    platform::Ref<platform::AudioSource> m_shootingLoopAudio;  // the loop clip's source
};

}  // namespace game
