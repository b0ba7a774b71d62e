#include "combat/DamageManager.h"

#include <algorithm>

#include "combat/DamageTarget.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {
namespace {
platform::Ref<DamageManager> s_instance;

float SqrHorizontalDistance(const platform::Vector3& a, const platform::Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}
}  // namespace

REGISTER_COMPONENT(DamageManager);

DamageManager* DamageManager::Instance() {
    return s_instance.Get();
}

int DamageManager::NewAttackId(int playerId) {
    const int id = s_attackId + playerId * ATTACK_ID_PLAYER_OFFSET;
    ++s_attackId;
    return id;
}

void DamageManager::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_hitObstaclesLayerMask", m_hitObstaclesLayerMask);
    reader.Optional("m_hitDamageTargetsLayerMask", m_hitDamageTargetsLayerMask);
    reader.Optional("m_aimHelperLayerMask", m_aimHelperLayerMask);
}

void DamageManager::Awake() {
    if (s_instance && s_instance.Get() != this) {
        platform::Object::Destroy(gameObject());
        return;
    }
    s_instance = this;
    m_hitAllLayerMask = m_hitObstaclesLayerMask | m_hitDamageTargetsLayerMask;
    m_damageTargets.reserve(20);
    m_reusableDamageTargets.reserve(20);
}

void DamageManager::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void DamageManager::SetHitObstaclesLayerMask(int mask) {
    m_hitObstaclesLayerMask = mask;
    m_hitAllLayerMask = m_hitObstaclesLayerMask | m_hitDamageTargetsLayerMask;
}

void DamageManager::SetHitDamageTargetsLayerMask(int mask) {
    m_hitDamageTargetsLayerMask = mask;
    m_hitAllLayerMask = m_hitObstaclesLayerMask | m_hitDamageTargetsLayerMask;
}

void DamageManager::RegisterDamageTarget(DamageTarget* target) {
    if (target == nullptr)
        return;
    for (const auto& registered : m_damageTargets) {
        if (registered.Get() == target)
            return;
    }
    m_damageTargets.emplace_back(target);
}

void DamageManager::UnregisterDamageTarget(DamageTarget* target) {
    std::erase_if(m_damageTargets, [target](const platform::Ref<DamageTarget>& registered) {
        return registered.Get() == target || !registered;
    });
}

bool DamageManager::GetDamageTargetsInArea(const platform::Vector3& origin, float distance,
                                           DamageGroups sourceDamageGroup,
                                           const std::vector<DamageTarget*>*& damageTargets,
                                           DamageTarget*& nearestTarget,
                                           const platform::GameObject* optinalDamageSource,
                                           bool returnOrdererByDistance, bool /*ignoreTraps*/) {
    // TODO: placed traps are skipped when asked once traps are damage targets.
    m_reusableDamageTargets.clear();
    damageTargets = &m_reusableDamageTargets;
    nearestTarget = nullptr;
    const float maxValue = distance * distance;
    float nearestValue = 0.0f;
    for (const auto& registered : m_damageTargets) {
        DamageTarget* target = registered.Get();
        if (target == nullptr)
            continue;
        if (optinalDamageSource != nullptr && target->gameObject() == optinalDamageSource)
            continue;
        if (!target->IsReady() || target->IsDead() ||
            !target->CanReceiveDamageFrom(sourceDamageGroup))
            continue;
        const float value =
            SqrHorizontalDistance(origin, target->transform()->position()) - target->TargetRadius();
        if (value > maxValue)
            continue;
        m_reusableDamageTargets.push_back(target);
        if (nearestTarget == nullptr || value <= nearestValue) {
            nearestTarget = target;
            nearestValue = value;
        }
    }
    if (returnOrdererByDistance) {
        m_lastDamageOrigin = origin;
        std::sort(m_reusableDamageTargets.begin(), m_reusableDamageTargets.end(),
                  [&origin](const DamageTarget* a, const DamageTarget* b) {
                      return (a->transform()->position() - origin).sqrMagnitude() <
                             (b->transform()->position() - origin).sqrMagnitude();
                  });
    }
    return !m_reusableDamageTargets.empty();
}

MeleeLineCastResult DamageManager::DoMeleeLineCast(const platform::Transform* damageDoerTransform,
                                                   const platform::Vector3& damageOrigin,
                                                   const DamageTarget& damageTarget,
                                                   float maxDistance) {
    const platform::Vector3 center = damageTarget.GetDamageCenter();
    const platform::Vector3 start(damageOrigin.x, center.y, damageOrigin.z);
    const platform::Vector3 toCenter(center.x - start.x, 0.0f, center.z - start.z);
    const platform::Vector3 side =
        platform::Vector3::Cross(toCenter, platform::Vector3::up()).normalized();
    const float radius = damageTarget.TargetRadius();
    const float reach = std::min(maxDistance, toCenter.magnitude());

    const auto cast = [&](const platform::Vector3& aim) {
        return platform::Physics::RaycastNonAlloc(platform::Ray(start, aim - start),
                                                  m_singleReusableRaycastResult, reach,
                                                  m_hitObstaclesLayerMask) > 0;
    };
    const bool firstBlocked = cast(center + side * radius) &&
                              m_singleReusableRaycastResult[0].transform() != damageDoerTransform;
    if (firstBlocked && cast(center - side * radius)) {
        const platform::RaycastHit& hit = m_singleReusableRaycastResult[0];
        return {false, hit.collider != nullptr ? hit.collider->gameObject() : nullptr, hit.point};
    }
    return {true, damageTarget.gameObject(), center};
}

}  // namespace game
