// A beam weapon's shooting: one beam projectile lives at the muzzle while the
// trigger is held, and the held time is drained from the ammunition. Beams
// send no shot packets.
#pragma once

#include "combat/ShootModule.h"
#include "platform/audio/AudioSource.h"
#include "presentation/AudioCue.h"

namespace game {

class BaseProjectile;

class ShootContinuousModule final : public ShootModule {
public:
    bool IsShooting() const override { return m_shootingStarted; }
    // Takes a projectile of the weapon's template and shoots it from the
    // damage origin along its forward; the start cue, the muzzle flash and,
    // when set, the loop cue follow.
    void StartShooting() override;
    // The beam is held back in the pool and the end cue plays.
    void StopShooting() override;
    // Released: StopShooting. Held: deltaTime of ammo, one shot notified to
    // the weapon's listeners, and the beam moved to the damage origin.
    void CustomUpdate(float deltaTime, bool triggerPressed) override;

    // "m_startSound", "m_loopSound" and "m_endSound" (cue keys).
    void Deserialize(platform::JsonReader& reader) override;
    // A beam alive when its weapon goes goes back to the pool.
    void OnDestroy() override;

    BaseProjectile* LiveProjectile() const { return m_projectile.Get(); }

private:
    AudioCue m_startSound;
    AudioCue m_loopSound;
    AudioCue m_endSound;
    platform::Ref<BaseProjectile> m_projectile;  // pooled, the manager's
    bool m_shootingStarted = false;
    platform::Transform* m_damageOrigin = nullptr;             // on the weapon's object
    platform::Ref<platform::AudioSource> m_shootingLoopAudio;  // the loop cue's source
};

}  // namespace game
