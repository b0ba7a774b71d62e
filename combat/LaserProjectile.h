// A beam held at the weapon's muzzle: it reaches the first thing in front of
// the muzzle within the weapon's range and deals the weapon's damage per
// second in ticks, each tick a new attack.
#pragma once

#include <string>

#include "combat/BaseProjectile.h"
#include "core/timing/Timer.h"
#include "platform/physics/Physics.h"

namespace platform {
class LineRenderer;
}

namespace game {

class LaserProjectile : public BaseProjectile {
public:
    float DamageRateSeconds() const { return m_damageRateSeconds; }
    void SetDamageRateSeconds(float seconds) { m_damageRateSeconds = seconds; }
    // How far the beam reached at the last step.
    float BeamLength() const { return m_beamLength; }

    using BaseProjectile::Shoot;
    // The base launch; the first tick comes at once.
    void Shoot(RangedWeapon* sourceWeapon, platform::Vector3 origin, platform::Vector3 direction,
               const game::PartialDamage& damage) override;
    // Recycled when its weapon is gone.
    void CustomFixedUpdate(float deltaTime) override;

    // The base fields, then "m_damageRateSeconds" and "m_lineRenderer" (a
    // path below the laser; defaults to the first line on or below it).
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;

private:
    float m_damageRateSeconds = 0.2f;
    std::string m_lineRendererPath;
    platform::Ref<platform::LineRenderer> m_lineRenderer;
    Timer m_timer;
    platform::RaycastHit m_raycastHit;
    float m_beamLength = 0.0f;
};

}  // namespace game
