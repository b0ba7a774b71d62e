// A bullet that sticks into what it hits: into the nearest bone of an actor,
// which it then rides along with, or at a fixed depth in an obstacle. It is
// spent by its first hit and stays until what it stuck into goes, or for ten
// seconds.
#pragma once

#include <string>

#include "combat/BulletProjectile.h"

namespace platform {
class GameObject;
class TrailRenderer;
class Transform;
}  // namespace platform

namespace game {

class ArrowProjectile final : public BulletProjectile {
public:
    static constexpr float AUTO_RECYCLE_SECONDS = 10.0f;

    bool HasHit() const { return m_hit; }
    bool SwapModelsOnHit() const { return m_swapModelsOnHit; }
    // What the arrow stuck into; null before its hit or once that is gone.
    platform::Transform* PiercedObject() const;

    using BulletProjectile::Shoot;
    // The base launch, with the trail on.
    void Shoot(RangedWeapon* sourceWeapon, platform::Vector3 origin, platform::Vector3 direction,
               const game::PartialDamage& damage) override;
    // The bullet step until the hit; after it, recycled when the object it
    // stuck into is gone or inactive, or after ten seconds.
    void CustomFixedUpdate(float deltaTime) override;
    void Hit(platform::Vector3 position, platform::Vector3 direction, platform::Vector3 hitNormal,
             platform::Collider* collision, DamageTarget* damageTarget) override;
    void RecycleProjectile(bool resetParent) override;

    // The bullet fields, then "m_offsetWhenEnemyPierced",
    // "m_offsetWhenObstaclePierced", "m_fullArrow", "m_halfArrow" and
    // "m_trailRenderer" (paths below the arrow; the trail defaults to the
    // first one on or below it).
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    // Disabled in flight (with the actor it sticks in): recycled where it is.
    void OnDisable() override;

private:
    void ShowFullModel(bool full);

    float m_offsetWhenEnemyPierced = 0.2f;
    float m_offsetWhenObstaclePierced = 0.3f;
    std::string m_fullArrowPath;
    std::string m_halfArrowPath;
    std::string m_trailRendererPath;
    platform::Ref<platform::GameObject> m_fullArrow;
    platform::Ref<platform::GameObject> m_halfArrow;
    platform::Ref<platform::TrailRenderer> m_trailRenderer;
    Timer m_autoRecycleTimer{AUTO_RECYCLE_SECONDS};
    bool m_hit = false;
    bool m_swapModelsOnHit = false;
    platform::Ref<platform::Transform> m_piercedObject;
};

}  // namespace game
