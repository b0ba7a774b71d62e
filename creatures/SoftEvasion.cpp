/*
 * Bends an actor's velocity around nearby soft colliders. The module keeps a list of colliders,
 * refreshed when its grid entity reports a change or by a scan of the scenes when it has none. On
 * each CorrectVelocity call JoinPoints turns that list into obstacles, merging pairs too close to
 * pass between, and CalculateForce sums a sideways and an outward push from them. The module then
 * damps the force over time, applies it to the velocity, limits the speed and blends by weight.
 */
#include "creatures/SoftEvasion.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/grid/GridEntity.h"
#include "core/math/GroundPlane.h"
#include "creatures/SoftCollider.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

namespace game {

using platform::Mathf;
using platform::Vector3;

namespace {

constexpr float kSearchRadius = 3.0f;
constexpr int kSearchBuffer = 10;
// A starting reservation, not a limit: the lists can grow past it.
constexpr int kListCapacity = 10;
constexpr int kSpareEntries = 5;
// Corrected velocities longer than this keep the input's speed at most.
constexpr float kMaxCorrectedSpeed = 2.5f;
constexpr std::array<EntityType, 2> kSearchedTypes{EntityType::SoftCollider,
                                                   EntityType::SplineData};

// The unit side of a velocity (velocity x up), zero for a standing actor.
Vector3 SideOf(const Vector3& velocity) {
    // For velocity (0, 0, 2) the cross product is (-2, 0, 0) and the side (-1, 0, 0). The length
    // test avoids dividing by zero when the actor stands still or moves straight up.
    const Vector3 side = Vector3::Cross(velocity, Vector3::up());
    const float length = side.magnitude();
    return length > 1e-5f ? side / length : Vector3::zero();
}

SoftEvasion::ColliderData DataOf(const SoftCollider& collider) {
    return {collider.transform()->position(), collider.m_radius, collider.m_hardness,
            collider.m_isHigh};
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Fills the front of buffer and returns how many entries count; what lies behind them is left from
// earlier calls. A pair uses up a partner not joined before and a lone collider uses up itself, so
// there are never more entries than colliders. Joining goes by pairs: if A reaches B and B reaches
// C but A does not reach C, the result is one entry for A and B and one for C alone.
int SoftEvasion::JoinPoints(const Vector3& velocity, float radius,
                            const std::vector<platform::Ref<SoftCollider>>& colliders,
                            std::vector<ColliderData>& buffer, std::vector<int>& joined) {
    const Vector3 side = SideOf(velocity);
    const float speed = velocity.magnitude();
    const Vector3 direction = speed > 1e-5f ? velocity / speed : Vector3::zero();
    if (buffer.size() < colliders.size())
        buffer.resize(colliders.size());
    joined.clear();
    int count = 0;
    const int size = static_cast<int>(colliders.size());
    for (int i = 0; i < size; ++i) {
        const SoftCollider* a = colliders[static_cast<size_t>(i)].Get();
        if (a == nullptr || !a->enabled() || !a->gameObject()->activeInHierarchy() ||
            a->m_isDisabled || a->m_radius <= 0.0f || Contains(joined, i))
            continue;
        bool joinedAny = false;
        for (int j = 0; j < size && !a->m_doNotCombine; ++j) {
            if (j == i)
                continue;
            const SoftCollider* b = colliders[static_cast<size_t>(j)].Get();
            // The partner test leaves the enabled and disabled flags alone.
            if (b == nullptr || !b->gameObject()->activeInHierarchy() || b->m_doNotCombine ||
                b->m_radius <= 0.0f || Contains(joined, j))
                continue;
            const Vector3 ca = a->transform()->position();
            const Vector3 cb = b->transform()->position();
            const float d = std::sqrt(SqrHorizontalDistance(ca, cb));
            // Joined when the gap between the rims is no wider than the actor: with an actor
            // radius of 0.3 and two colliders of 0.5, centres up to 1.6 apart.
            if (d > 2.0f * radius + a->m_radius + b->m_radius)
                continue;
            // Coinciding centres give no direction, so a fixed one stands in.
            const Vector3 n = d > 1e-4f ? Horizontal(cb - ca) / d : Vector3::forward();
            const Vector3 farA = ca - n * a->m_radius;
            const Vector3 farB = cb + n * b->m_radius;
            const Vector3 mid = (farA + farB) * 0.5f;
            const float along = Vector3::Dot(n, direction);
            const float t = std::min(std::abs(along), 1.0f);
            // The collider met first along the way. When the pair lies in line with the movement t
            // is 1 and the entry sits on it; when the pair lies across, t is 0 and the entry sits
            // midway.
            const Vector3 near = along >= 0.0f ? ca : cb;
            ColliderData& entry = buffer[static_cast<size_t>(count++)];
            entry.position = mid + (near - mid) * t;
            // Moving along z at two colliders of radius 0.5 with x at -0.7 and 0.7, the far rims
            // are 2.4 apart across the path, so the radius is (1.0 + 1.2) * 0.5 = 1.1. One
            // straight behind the other adds no width and gives 0.5.
            entry.radius = std::max(
                {a->m_radius, b->m_radius,
                 ((a->m_radius + b->m_radius) + std::abs(Vector3::Dot(side, farB - farA)) * 0.5f) *
                     0.5f});
            entry.hardness = std::max(a->m_hardness, b->m_hardness);
            entry.isHigh = a->m_isHigh || b->m_isHigh;
            joined.push_back(i);
            joined.push_back(j);
            joinedAny = true;
        }
        if (!joinedAny)
            buffer[static_cast<size_t>(count++)] = DataOf(*a);
    }
    return count;
}

SoftEvasion::ForceResult SoftEvasion::CalculateForce(const Vector3& position,
                                                     const Vector3& velocity,
                                                     const std::vector<ColliderData>& buffer,
                                                     int count, const ForceData& forceData) {
    const Vector3 side = SideOf(velocity);
    const float speed = velocity.magnitude();
    const Vector3 ahead = position + velocity * forceData.lookAheadTime;
    Vector3 radial;
    Vector3 cross;
    ForceResult result;
    for (int i = 0; i < count; ++i) {
        const ColliderData& entry = buffer[static_cast<size_t>(i)];
        if (entry.radius <= 0.0f)
            continue;
        const float r = entry.radius + forceData.radius;
        const float d0 = SqrHorizontalDistance(entry.position, position);
        const float d1 = SqrHorizontalDistance(entry.position, ahead);
        // The nearer of the present and the predicted position decides. At speed 2 with 0.35 s of
        // look-ahead, an obstacle 1.8 ahead is measured from 1.1; with r 0.8 and maxDist 0.5 the
        // reach is 1.3, so it already counts.
        const float m = std::min(d0, d1);
        const float reach = r + forceData.maxDist;
        if (m > reach * reach)
            continue;
        const Vector3 displacement = Horizontal(position - entry.position);
        // The sign pushes the actor towards the side of the obstacle it is already on. Dead centre
        // the dot product is 0 and takes the positive side, so a head-on approach is still
        // deflected. The small term keeps the division finite at distance zero.
        const float k =
            r * r * (Vector3::Dot(side, displacement) >= 0.0f ? speed : -speed) / (m + 1e-4f);
        const Vector3 c = side * k;
        cross += (cross + c).sqrMagnitude() > c.sqrMagnitude() ? cross + c : c;
        const float overlap = d0 - r * r;
        // Overlapping multiplies the outward push: 25 times for hardness 1, while outside the rim
        // hardness plays no part.
        const float w = overlap < 0.0f ? entry.hardness * 24.0f + 1.0f : 1.0f;
        const float length = displacement.magnitude();
        // At the exact centre there is no outward direction, and d0 would be a zero divisor.
        if (length > 0.0f)
            radial += displacement / length * (w / d0);
        // The value compared is squared distance minus squared radius, not a length: 1.0 away with
        // r 0.8 gives 0.36, and inside it is negative.
        if (entry.isHigh && overlap < result.minDist) {
            result.minDist = overlap;
            result.minDisp = displacement;
        }
    }
    result.force = radial * std::max(forceData.radialForce, 0.0f) +
                   cross * std::max(forceData.crossForce, 0.0f);
    return result;
}

SoftEvasionModule::SoftEvasionModule() {
    m_softColliders.reserve(kListCapacity);
    m_joined.reserve(kListCapacity);
}

SoftEvasionModule::~SoftEvasionModule() {
    // The entity outlives a module destroyed before it: it must not call back.
    if (GridEntity* entity = m_gridEntity.Get())
        entity->SetOnGridChanged(nullptr);
}

void SoftEvasionModule::SetWeight(float value) {
    m_weight = Mathf::Clamp01(value);
}

void SoftEvasionModule::SetGridEntity(GridEntity* entity) {
    // The callback captures this module, so an entity being replaced must drop it or it would go
    // on refreshing the list.
    if (GridEntity* previous = m_gridEntity.Get(); previous != nullptr && previous != entity)
        previous->SetOnGridChanged(nullptr);
    m_gridEntity = entity;
    m_hasGridEntity = entity != nullptr;
    if (entity != nullptr)
        entity->SetOnGridChanged([this](int oldX, int oldZ, int newX, int newZ) {
            OnGridChanged(oldX, oldZ, newX, newZ);
        });
}

void SoftEvasionModule::FindSoftColliders() {
    if (m_hasGridEntity) {
        // The cell arguments are ignored there; the call just repeats the search around the
        // entity.
        OnGridChanged(0, 0, 0, 0);
        return;
    }
    m_softColliders.clear();
    std::vector<SoftCollider*> found;
    for (int s = 0; s < platform::SceneManager::sceneCount(); ++s) {
        for (platform::GameObject* root :
             platform::SceneManager::GetSceneAt(s).GetRootGameObjects()) {
            root->GetComponentsInChildren(found);
            m_softColliders.insert(m_softColliders.end(), found.begin(), found.end());
        }
    }
}

void SoftEvasionModule::OnGridChanged(int /*oldX*/, int /*oldZ*/, int /*newX*/, int /*newZ*/) {
    GridEntity* entity = m_gridEntity.Get();
    // With the entity gone the last list stays, and JoinPoints passes over entries that no longer
    // resolve.
    if (entity == nullptr)
        return;
    std::vector<IGridEntity*>& nearby =
        entity->Search(kSearchedTypes, kSearchRadius, kSearchBuffer);
    m_softColliders.clear();
    std::vector<SoftCollider*> found;
    for (IGridEntity* other : nearby) {
        if (other == nullptr || !other->IsComponent() || other->SceneObject() == nullptr)
            continue;
        // A hit only leads to its object: whatever type it was found as, it adds just the
        // SoftColliders sitting on that object.
        other->SceneObject()->GetComponents(found);
        m_softColliders.insert(m_softColliders.end(), found.begin(), found.end());
    }
}

Vector3 SoftEvasionModule::CorrectVelocity(const Vector3& position, const Vector3& velocity,
                                           Vector3& softVelocity) {
    // Leaves softVelocity and the damped force untouched, so callers should use the return value.
    if (!m_enabled || m_weight <= 0.0f)
        return velocity;
    if (m_data.size() < m_softColliders.size())
        m_data.resize(m_softColliders.size() + kSpareEntries);
    const float dt = platform::Time::fixedDeltaTime();
    const int count =
        SoftEvasion::JoinPoints(velocity, m_radius, m_softColliders, m_data, m_joined);
    m_lastResult = SoftEvasion::CalculateForce(
        position, velocity, m_data, count,
        {m_radius, m_crossForce, m_radialForce, m_lookAheadTime, m_maxDist});
    // Moves part of the way to the new force each step: with a step of 0.02 s and damping of 0.05
    // the part is 0.4. A damping shorter than the step takes the new force at once.
    m_dampedForce =
        Vector3::LerpUnclamped(m_dampedForce, m_lastResult.force, Mathf::Clamp01(dt / m_damping));
    Vector3 corrected = velocity + m_dampedForce * dt;
    // An input of speed 1 corrected to 3 is cut to 2.5, while an input of 3 corrected to 3.1 goes
    // back to 3.
    if (const float speed = corrected.magnitude(); speed > kMaxCorrectedSpeed)
        corrected = corrected / speed * std::max(velocity.magnitude(), kMaxCorrectedSpeed);
    softVelocity = velocity + (corrected - velocity) * Mathf::Clamp01(m_weight);
    return softVelocity;
}

void SoftEvasionModule::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_enabled", m_enabled);
    // Goes through SetWeight so that a configured weight is clamped to 0..1 like one set from
    // code.
    float weight = m_weight;
    if (reader.Optional("m_weight", weight))
        SetWeight(weight);
    reader.Optional("m_radius", m_radius);
    reader.Optional("m_crossForce", m_crossForce);
    reader.Optional("m_radialForce", m_radialForce);
    reader.Optional("m_lookAheadTime", m_lookAheadTime);
    reader.Optional("m_maxDist", m_maxDist);
    reader.Optional("m_damping", m_damping);
}

}  // namespace game
