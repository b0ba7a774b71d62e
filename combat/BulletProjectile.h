// A shot that flies a straight path, bent by the weapon's spread over the
// distance travelled or homing on a target, tested by rays at each physics
// step; it can pierce several colliders before it is spent.
#pragma once

#include <array>

#include "combat/BaseProjectile.h"
#include "core/timing/Timer.h"
#include "platform/physics/Physics.h"

namespace game {

class BulletProjectile : public BaseProjectile {
public:
    static constexpr int RAYCAST_HITS = 4;
    // Up to this much is added at random to a bullet's life.
    static constexpr float LIFE_RANDOM_EXTRA = 0.3f;

    // Hits (targets and obstacles alike) before the bullet is spent; set per
    // shot from the weapon's piercing stat.
    int NumOfEnemiesToPierce() const { return m_numOfEnemiesToPierce; }
    void SetNumOfEnemiesToPierce(int count) { m_numOfEnemiesToPierce = count; }
    float SpeedMetersPerSecond() const { return m_speedMetersPerSecond; }
    void SetSpeedMetersPerSecond(float speed) { m_speedMetersPerSecond = speed; }
    bool UseSecurityTimer() const { return m_useSecurityTimer; }
    void SetUseSecurityTimer(bool use) { m_useSecurityTimer = use; }
    const Timer& LifeTimer() const { return m_timer; }
    int HitLayerMask() const { return m_hitLayerMask; }
    int HitsCounter() const { return m_hitsCounter; }
    float CurrentDistanceTravelled() const { return m_currentDistanceTravelled; }
    platform::Vector3 OriginalAimDirection() const { return m_originalAimDirection; }

    using BaseProjectile::Shoot;
    // Life = the weapon's bullet range over the speed plus up to 0.3 s; hits
    // the layers the owner's layer may hit. A ray from one metre behind the
    // origin catches targets between the holder and the muzzle at once.
    void Shoot(RangedWeapon* sourceWeapon, platform::Vector3 origin, platform::Vector3 direction,
               platform::Vector3 aimDirection, const game::PartialDamage& damage) override;
    void CustomFixedUpdate(float deltaTime) override;
    // A ray from position along direction over meters; true when its nearest
    // hit counts (see HitTestFoundTarget).
    bool HitTest(platform::Vector3 position, platform::Vector3 direction, float meters,
                 std::array<platform::RaycastHit, RAYCAST_HITS>& hits);
    // The collider being pierced does not count again; anything else is hit.
    bool HitTestFoundTarget(int index, platform::Vector3 direction);
    // Spent once its hits reach NumOfEnemiesToPierce.
    void Hit(platform::Vector3 position, platform::Vector3 direction, platform::Vector3 hitNormal,
             platform::Collider* collision, DamageTarget* damageTarget) override;
    void RecycleProjectile(bool resetParent) override;

    // The base fields, then "m_speedMetersPerSecond", "m_useSecurityTimer".
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // Bends d by the weapon's extra spread at the distance travelled.
    platform::Vector3 ApplySpreadByDistance(platform::Vector3 d) const;

    float m_speedMetersPerSecond = 1.0f;
    bool m_useSecurityTimer = true;
    int m_hitLayerMask = 0;
    Timer m_timer;
    std::array<platform::RaycastHit, RAYCAST_HITS> m_raycastHit{};
    int m_hitsCounter = 0;
    platform::Ref<platform::Collider> m_lastEnemyHit;
    platform::Vector3 m_originalAimDirection;
    // False once a shot found its weapon's spread-by-distance curve reading
    // 0 everywhere: the steps of that flight then skip the curve. True until
    // then, and again once recycled.
    bool m_spreadMayBend = true;
    // The direction the bullet's transform was last turned to.
    platform::Vector3 m_facedDirection;
    float m_currentDistanceTravelled = 0.0f;
    int m_numOfEnemiesToPierce = 1;
};

}  // namespace game
