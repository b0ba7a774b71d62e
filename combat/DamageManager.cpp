#include "combat/DamageManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "combat/DamageCalculator.h"
#include "combat/DamageTarget.h"
#include "combat/TrapInstance.h"
#include "core/math/GroundPlane.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/AimUtils.h"

namespace game {
namespace {

// Buckets of the index at least, and per registered target.
constexpr uint32_t kMinIndexBuckets = 64;
// A place beyond this many metres (or no finite place) is not filed.
constexpr float kFiledRange = 1.0e8f;

bool Fileable(const platform::Vector3& p) {
    return std::abs(p.x) < kFiledRange && std::abs(p.z) < kFiledRange;
}

uint32_t IndexBucket(int column, int row, uint32_t mask) {
    return ((static_cast<uint32_t>(column) * 73856093u) ^
            (static_cast<uint32_t>(row) * 19349663u)) &
           mask;
}
}  // namespace

REGISTER_COMPONENT(DamageManager);

const bool DamageManager::s_runStateReset = platform::RunState::Register([] { s_attackId = 0; });

DamageManager* DamageManager::Instance() {
    return s_instance.Get();
}

int DamageManager::NewAttackId(int playerId) {
    const int slot =
        ((playerId % ATTACK_ID_DOER_SLOTS) + ATTACK_ID_DOER_SLOTS) % ATTACK_ID_DOER_SLOTS;
    const int id = slot * ATTACK_ID_PLAYER_OFFSET + s_attackId;
    s_attackId = (s_attackId + 1) % ATTACK_ID_PLAYER_OFFSET;
    return id;
}

int DamageManager::SortByDistanceFromDamageOrigin(const DamageTarget* a,
                                                  const DamageTarget* b) const {
    const float da = (a->transform()->position() - m_lastDamageOrigin).sqrMagnitude();
    const float db = (b->transform()->position() - m_lastDamageOrigin).sqrMagnitude();
    return da < db ? -1 : (da > db ? 1 : 0);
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
    m_damageCalculator = GetComponent<DamageCalculator>();
    m_hitAllLayerMask = m_hitObstaclesLayerMask | m_hitDamageTargetsLayerMask;
    m_damageTargets.reserve(20);
    m_reusableDamageTargets.reserve(20);
}

DamageCalculator* DamageManager::GetDamageCalculator() const {
    if (!m_damageCalculator)
        m_damageCalculator = GetComponent<DamageCalculator>();
    return m_damageCalculator.Get();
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
    if (!m_indexValid)
        return;
    // Read by every query until the next refresh; a crowd arriving at once
    // is filed at the next query instead.
    m_unfiled.push_back(static_cast<uint32_t>(m_damageTargets.size() - 1));
    if (m_unfiled.size() > m_filed.size() / 4 + 16)
        m_indexValid = false;
}

void DamageManager::UnregisterDamageTarget(DamageTarget* target) {
    std::erase_if(m_damageTargets, [target](const platform::Ref<DamageTarget>& registered) {
        return registered.Get() == target || !registered;
    });
    m_indexValid = false;
}

void DamageManager::RefreshIndex() {
    const size_t count = m_damageTargets.size();
    uint32_t buckets = kMinIndexBuckets;
    while (buckets < 2 * count)
        buckets *= 2;
    const uint32_t mask = buckets - 1;
    m_bucketStarts.assign(size_t(buckets) + 1, 0);
    m_filing.clear();
    m_unfiled.clear();
    m_filedMaxRadius = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const DamageTarget* target = m_damageTargets[i].Get();
        if (target == nullptr)
            continue;  // every query skips it
        const platform::Vector3 p = target->transform()->position();
        if (!Fileable(p)) {
            m_unfiled.push_back(static_cast<uint32_t>(i));
            continue;
        }
        m_filedMaxRadius = std::max(m_filedMaxRadius, target->TargetRadius());
        const FiledTarget filed{static_cast<int>(std::floor(p.x / INDEX_CELL_SIZE)),
                                static_cast<int>(std::floor(p.z / INDEX_CELL_SIZE)),
                                static_cast<uint32_t>(i)};
        ++m_bucketStarts[IndexBucket(filed.column, filed.row, mask) + 1];
        m_filing.push_back(filed);
    }
    for (size_t b = 1; b <= buckets; ++b)
        m_bucketStarts[b] += m_bucketStarts[b - 1];
    // Filed in registration order within each bucket.
    m_candidates.assign(m_bucketStarts.begin(), m_bucketStarts.end() - 1);
    m_filed.resize(m_filing.size());
    for (const FiledTarget& filed : m_filing)
        m_filed[m_candidates[IndexBucket(filed.column, filed.row, mask)]++] = filed;
    m_indexFrame = platform::Time::frameCount();
    m_indexVersion = platform::Transform::changeVersion();
    m_indexValid = true;
}

template <typename Visit>
void DamageManager::VisitTargetsNear(const platform::Vector3& origin, float reach,
                                     bool withTargetRadius, Visit&& visit) {
    const auto visitAll = [&] {
        for (const auto& registered : m_damageTargets)
            visit(registered);
    };
    if (!Fileable(origin))
        return visitAll();
    const int frame = platform::Time::frameCount();
    if (frame != m_queryFrame) {
        m_queryFrame = frame;
        m_queriesThisFrame = 0;
    }
    // Nothing moved since the refresh, or it is the same frame: the index
    // stands (within the margin).
    const bool current = m_indexValid && (platform::Transform::changeVersion() == m_indexVersion ||
                                          frame == m_indexFrame);
    if (!current) {
        if (++m_queriesThisFrame <= INDEX_AFTER_QUERIES)
            return visitAll();
        RefreshIndex();
    }
    float radius = std::max(reach, 0.0f);
    if (withTargetRadius)
        radius = std::sqrt(radius * radius + std::max(m_filedMaxRadius, 0.0f));
    radius += INDEX_MOVE_MARGIN;
    // Not finite, or so far that reading every target is cheaper.
    if (!(radius < kFiledRange))
        return visitAll();
    const auto cell = [](float v) { return static_cast<int64_t>(std::floor(v / INDEX_CELL_SIZE)); };
    const int64_t column0 = cell(origin.x - radius);
    const int64_t column1 = cell(origin.x + radius);
    const int64_t row0 = cell(origin.z - radius);
    const int64_t row1 = cell(origin.z + radius);
    const size_t buckets = m_bucketStarts.size() - 1;
    if ((column1 - column0 + 1) * (row1 - row0 + 1) > static_cast<int64_t>(buckets))
        return visitAll();
    const uint32_t mask = static_cast<uint32_t>(buckets - 1);
    m_candidates.clear();
    for (int64_t column = column0; column <= column1; ++column) {
        for (int64_t row = row0; row <= row1; ++row) {
            const int c = static_cast<int>(column);
            const int r = static_cast<int>(row);
            const uint32_t b = IndexBucket(c, r, mask);
            for (uint32_t k = m_bucketStarts[b]; k < m_bucketStarts[b + 1]; ++k) {
                const FiledTarget& filed = m_filed[k];
                if (filed.column == c && filed.row == r)
                    m_candidates.push_back(filed.registered);
            }
        }
    }
    m_candidates.insert(m_candidates.end(), m_unfiled.begin(), m_unfiled.end());
    std::sort(m_candidates.begin(), m_candidates.end());
    for (const uint32_t registered : m_candidates)
        visit(m_damageTargets[registered]);
}

bool DamageManager::GetDamageTargetsInArea(const platform::Vector3& origin, float distance,
                                           DamageGroups sourceDamageGroup,
                                           const std::vector<DamageTarget*>*& damageTargets,
                                           DamageTarget*& nearestTarget,
                                           const platform::GameObject* optinalDamageSource,
                                           bool returnOrdererByDistance, bool ignoreTraps) {
    m_reusableDamageTargets.clear();
    damageTargets = &m_reusableDamageTargets;
    nearestTarget = nullptr;
    const float maxValue = distance * distance;
    float nearestValue = 0.0f;
    VisitTargetsNear(origin, distance, true, [&](const platform::Ref<DamageTarget>& registered) {
        DamageTarget* target = registered.Get();
        if (target == nullptr)
            return;
        if (optinalDamageSource != nullptr && target->gameObject() == optinalDamageSource)
            return;
        // The distance first: it rules out most of a crowd for a few reads,
        // where the target's state takes several.
        const float value =
            SqrHorizontalDistance(origin, target->transform()->position()) - target->TargetRadius();
        if (value > maxValue)
            return;
        if (ignoreTraps && dynamic_cast<const TrapInstance*>(target) != nullptr)
            return;
        if (!target->IsReady() || target->IsDead() ||
            !target->CanReceiveDamageFrom(sourceDamageGroup))
            return;
        m_reusableDamageTargets.push_back(target);
        if (nearestTarget == nullptr || value <= nearestValue) {
            nearestTarget = target;
            nearestValue = value;
        }
    });
    if (returnOrdererByDistance) {
        m_lastDamageOrigin = origin;
        std::sort(m_reusableDamageTargets.begin(), m_reusableDamageTargets.end(),
                  [this](const DamageTarget* a, const DamageTarget* b) {
                      return SortByDistanceFromDamageOrigin(a, b) < 0;
                  });
    }
    return !m_reusableDamageTargets.empty();
}

bool DamageManager::GetDamageTargetsInAngle(const platform::Vector3& origin,
                                            const platform::Vector3& forward, float angle,
                                            float fixedAngleClosestDistance, float maxDistance,
                                            DamageGroups sourceDamageGroup,
                                            const std::vector<DamageTarget*>*& targetsInAngle) {
    m_reusableDamageTargets.clear();
    targetsInAngle = &m_reusableDamageTargets;
    if (sourceDamageGroup == DamageGroups::None) {
        platform::Debug::LogError("[ERROR] Can't apply damage if the damageGroup is NONE");
        return false;
    }
    VisitTargetsNear(
        origin, maxDistance, false, [&](const platform::Ref<DamageTarget>& registered) {
            DamageTarget* target = registered.Get();
            if (target == nullptr)
                return;
            const float distance = (target->transform()->position() - origin).magnitude();
            if (distance > maxDistance || !target->CanReceiveDamageFrom(sourceDamageGroup) ||
                !target->IsReady() || target->IsDead())
                return;
            const float share =
                maxDistance > 0.0f ? platform::Mathf::Clamp01(distance / maxDistance) : 1.0f;
            const float opening =
                fixedAngleClosestDistance + (angle - fixedAngleClosestDistance) * share;
            // Angle() answers 0 for a (nearly) zero vector: a centre at the
            // origin, or no forward, counts as inside.
            if (platform::Vector3::Angle(forward, target->GetDamageCenter() - origin) <
                opening * 0.5f)
                m_reusableDamageTargets.push_back(target);
        });
    return !m_reusableDamageTargets.empty();
}

platform::Vector3 DamageManager::GetTargetInClosestAngle(
    const std::vector<DamageTarget*>* damageTargets, const platform::Vector3& origin,
    const platform::Vector3& aimDirection, float maxDistance, DamageTarget*& selectedDamageTarget) {
    using platform::Vector3;
    selectedDamageTarget = nullptr;
    if (damageTargets == nullptr || damageTargets->empty())
        return Vector3::zero();
    const Vector3 fallback = origin + aimDirection * maxDistance;
    float bestAngle = 360.0f;
    float bestSqrDistance = std::numeric_limits<float>::max();
    Vector3 bestAimPoint = fallback;
    // The list may be the manager's own reusable one: nothing below queries
    // the registry, so it stays intact while it is walked.
    for (DamageTarget* target : *damageTargets) {
        const platform::Collider* collider = target != nullptr ? target->Collider() : nullptr;
        if (collider == nullptr)
            continue;
        const Vector3 center = target->GetDamageCenter();
        const Vector3 flatCenter(center.x, origin.y, center.z);
        const Vector3 onAimLine = aimDirection.sqrMagnitude() > 1e-10f
                                      ? origin + Vector3::Project(flatCenter - origin, aimDirection)
                                      : origin;
        Vector3 aimPoint = collider->ClosestPoint(onAimLine);
        const Vector3 outward = aimPoint - flatCenter;
        if (outward.sqrMagnitude() > 1e-10f)
            aimPoint -= outward.normalized() * CLOSEST_POINT_OFFSET;
        const float candidateAngle = Vector3::Angle(aimDirection, aimPoint - origin);
        const float sqrDistance = (aimPoint - origin).sqrMagnitude();
        const bool wins =
            platform::Mathf::Abs(candidateAngle - bestAngle) < ANGLE_THRESHOLD_TO_LOOK_DISTANCE
                ? selectedDamageTarget == nullptr || sqrDistance <= bestSqrDistance
                : candidateAngle < bestAngle;
        // Only a target that would win is tested for sight (three rays): one
        // out of sight changes nothing, whatever its place in the list.
        if (!wins)
            continue;
        Vector3 nearestVisible;
        if (!AimUtils::IsColliderVisible(origin, aimDirection, collider, 3, nearestVisible,
                                         m_aimHelperLayerMask))
            continue;
        platform::RaycastHit hit;
        const bool blocked = platform::Physics::Raycast(origin, aimDirection, hit) &&
                             hit.collider != nullptr && hit.collider != collider;
        bestAimPoint = blocked ? nearestVisible : aimPoint;
        bestAngle = candidateAngle;
        bestSqrDistance = sqrDistance;
        selectedDamageTarget = target;
    }
    if (selectedDamageTarget == nullptr)
        return fallback;
    return Vector3(bestAimPoint.x, selectedDamageTarget->GetDamageCenter().y, bestAimPoint.z);
}

bool DamageManager::DoRaycastTestWithTargetIgnoringObstacles(
    const platform::Vector3& origin, const platform::Vector3& finalShootDirection,
    const DamageTarget& damageTarget, platform::Vector3& hitPoint) const {
    hitPoint = platform::Vector3::zero();
    // The layer's own bit: the same mask as its name gives, and still right
    // for a layer left unnamed.
    const int layer = damageTarget.gameObject()->layer();
    const int mask = layer >= 0 && layer < 32 ? 1 << layer : 0;
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(origin, finalShootDirection, hit, 999.0f, mask) ||
        hit.transform() != damageTarget.transform())
        return false;
    hitPoint = hit.point;
    return true;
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

MeleeLineCastResult DamageManager::DoRaycastAgainstTarget(
    const platform::Transform* /*damageDoerTransform*/, const platform::Vector3& damageOrigin,
    const DamageTarget& damageTarget, float maxDistance) {
    const platform::Vector3 center = damageTarget.GetDamageCenter();
    const platform::Vector3 start(damageOrigin.x, center.y, damageOrigin.z);
    const platform::Vector3 toCenter(center.x - start.x, 0.0f, center.z - start.z);
    const float reach = std::min(damageTarget.TargetRadius() + maxDistance, toCenter.magnitude());
    // Straight above or below the origin nothing can stand between them.
    if (reach <= 1e-5f)
        return {true, damageTarget.gameObject(), center};
    const platform::Vector3 direction = toCenter.normalized();
    if (platform::Physics::RaycastNonAlloc(platform::Ray(start, direction),
                                           m_singleReusableRaycastResult, reach,
                                           m_hitObstaclesLayerMask) > 0) {
        const platform::RaycastHit& hit = m_singleReusableRaycastResult[0];
        platform::GameObject* object = hit.gameObject();
        const DamageTarget* owner = nullptr;
        if (object != nullptr) {
            owner = object->GetComponentInParent<DamageTarget>(true);
            if (owner == nullptr)
                owner = object->GetComponentInChildren<DamageTarget>(true);
        }
        return {owner == &damageTarget, object, hit.point};
    }
    return {true, damageTarget.gameObject(), start + direction * reach};
}

}  // namespace game
