/*
 * Flies as a bullet until it hits, then stays in place with its half model shown until the struck
 * object is gone or inactive, or a timer runs out. m_hit separates the two phases:
 * CustomFixedUpdate leaves the flight to the base class while it is false and watches the struck
 * object once it is true. RecycleProjectile undoes everything Hit changed, so the same arrow can
 * be shot again.
 */
#include "combat/ArrowProjectile.h"

#include "core/math/ProjectileUtils.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(ArrowProjectile);

void ArrowProjectile::Deserialize(platform::JsonReader& reader) {
    BulletProjectile::Deserialize(reader);
    reader.Optional("m_offsetWhenEnemyPierced", m_offsetWhenEnemyPierced);
    reader.Optional("m_offsetWhenObstaclePierced", m_offsetWhenObstaclePierced);
    reader.Optional("m_fullArrow", m_fullArrowPath);
    reader.Optional("m_halfArrow", m_halfArrowPath);
    reader.Optional("m_trailRenderer", m_trailRendererPath);
}

void ArrowProjectile::Awake() {
    // An empty path means the part is not used and passes silently; a path that is set but not
    // found is logged. Both give null.
    const auto child = [this](const std::string& path) -> platform::GameObject* {
        if (path.empty())
            return nullptr;
        platform::Transform* found = transform()->Find(path);
        if (found == nullptr)
            platform::Debug::LogError("[ERROR] " + gameObject()->name() + " can't find " + path);
        return found != nullptr ? found->gameObject() : nullptr;
    };
    m_fullArrow = child(m_fullArrowPath);
    m_halfArrow = child(m_halfArrowPath);
    // The search through the children, inactive ones included, happens just when no path is set; a
    // wrong path is not covered up by another trail.
    if (platform::GameObject* trail = child(m_trailRendererPath))
        m_trailRenderer = trail->GetComponent<platform::TrailRenderer>();
    else if (m_trailRendererPath.empty())
        m_trailRenderer = gameObject()->GetComponentInChildren<platform::TrailRenderer>(true);
    // ShowFullModel uses both models without checking them and relies on this flag. With one
    // missing, no swap takes place and the visible model stays.
    m_swapModelsOnHit = m_fullArrow && m_halfArrow;
}

void ArrowProjectile::OnEnable() {
    // An arrow enabled again while it is stuck keeps its half model.
    if (m_swapModelsOnHit && !m_hit)
        ShowFullModel(true);
}

void ArrowProjectile::OnDisable() {
    // Covers an arrow switched off in flight or while stuck, which gets no further update to
    // recycle it.
    if (m_active)
        RecycleProjectile(false);
}

platform::Transform* ArrowProjectile::PiercedObject() const {
    return m_piercedObject.Get();
}

void ArrowProjectile::ShowFullModel(bool full) {
    if (!m_swapModelsOnHit)
        return;
    m_fullArrow->SetActive(full);
    m_halfArrow->SetActive(!full);
}

void ArrowProjectile::Shoot(RangedWeapon* sourceWeapon, platform::Vector3 origin,
                            platform::Vector3 direction, const game::PartialDamage& damage) {
    BulletProjectile::Shoot(sourceWeapon, origin, direction, damage);
    // Hit and RecycleProjectile turn the trail off, so each shot has to turn it on again.
    if (platform::TrailRenderer* trail = m_trailRenderer.Get())
        trail->SetEnabled(true);
}

void ArrowProjectile::CustomFixedUpdate(float deltaTime) {
    if (!m_hit) {
        BulletProjectile::CustomFixedUpdate(deltaTime);
        return;
    }
    const platform::Transform* pierced = m_piercedObject.Get();
    // A hit without a collider leaves the reference null, so such an arrow returns on its next
    // update. The timer comes last and advances just while the struck object is still there and
    // active.
    if (pierced == nullptr || !pierced->gameObject()->activeInHierarchy() ||
        m_autoRecycleTimer.Update(deltaTime))
        ReturnToPool();
}

void ArrowProjectile::Hit(platform::Vector3 position, platform::Vector3 direction,
                          platform::Vector3 hitNormal, platform::Collider* collision,
                          DamageTarget* damageTarget) {
    m_hit = true;
    m_piercedObject = collision != nullptr ? collision->transform() : nullptr;
    ShowFullModel(false);
    BaseProjectile::Hit(position, direction, hitNormal, collision, damageTarget);
    if (platform::TrailRenderer* trail = m_trailRenderer.Get())
        trail->SetEnabled(false);
    // PierceObstacle expects a raycast result, so one is put together from the arguments; its
    // other fields keep their defaults.
    platform::RaycastHit hit;
    hit.point = position;
    hit.normal = hitNormal;
    hit.collider = collision;
    ProjectileUtils::PierceObstacle(transform(), position, direction, hit, m_offsetWhenEnemyPierced,
                                    m_offsetWhenObstaclePierced, false);
}

void ArrowProjectile::RecycleProjectile(bool resetParent) {
    BulletProjectile::RecycleProjectile(resetParent);
    // If this stayed true, the next shot would never move, because CustomFixedUpdate would skip
    // the flight.
    m_hit = false;
    m_piercedObject.Reset();
    ShowFullModel(true);
    if (platform::TrailRenderer* trail = m_trailRenderer.Get())
        trail->SetEnabled(false);
    // Rewound so that the next hit gets the full waiting time, not what this one left over.
    m_autoRecycleTimer.Rewind(false);
}

}  // namespace game
