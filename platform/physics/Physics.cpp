// The world's settings and the query overloads; the queries themselves run
// in PhysicsWorld.cpp.
#include "platform/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
namespace {

struct Settings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = true;
    // Row i holds a bit for each layer that layer i ignores.
    std::array<uint32_t, LayerMask::kLayerCount> ignored{};
    // Collider pairs kept apart; few live at once (a thrown object and its thrower).
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> ignoredPairs;
};

Settings& S() {
    static Settings s;
    return s;
}

bool ValidLayer(int layer) {
    return layer >= 0 && layer < LayerMask::kLayerCount;
}

bool HitTriggers(QueryTriggerInteraction query) {
    return query == QueryTriggerInteraction::Collide ||
           (query == QueryTriggerInteraction::UseGlobal && S().queriesHitTriggers);
}

}  // namespace

Transform* RaycastHit::transform() const {
    if (collider == nullptr)
        return nullptr;
    if (Rigidbody* body = collider->attachedRigidbody())
        return body->transform();
    return collider->transform();
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider != nullptr ? collider->attachedRigidbody() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
    return collider != nullptr ? collider->gameObject() : nullptr;
}

int RaycastHit::layer() const {
    return collider != nullptr ? collider->gameObject()->layer() : -1;
}

Vector3 Physics::gravity() {
    return S().gravity;
}

void Physics::SetGravity(Vector3 gravity) {
    S().gravity = gravity;
    physics_detail::OnGravityChanged();
}

bool Physics::queriesHitTriggers() {
    return S().queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    S().queriesHitTriggers = hit;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Debug::LogError("[ERROR] Physics.IgnoreLayerCollision: layers " + std::to_string(layer1) +
                        " and " + std::to_string(layer2) + " must be between 0 and 31");
        return;
    }
    auto& ignored = S().ignored;
    const uint32_t bit1 = 1u << static_cast<unsigned>(layer1);
    const uint32_t bit2 = 1u << static_cast<unsigned>(layer2);
    const bool was = (ignored[static_cast<size_t>(layer1)] & bit2) != 0;
    if (was == ignore)
        return;
    if (ignore) {
        ignored[static_cast<size_t>(layer1)] |= bit2;
        ignored[static_cast<size_t>(layer2)] |= bit1;
    } else {
        ignored[static_cast<size_t>(layer1)] &= ~bit2;
        ignored[static_cast<size_t>(layer2)] &= ~bit1;
    }
    physics_detail::OnLayerMatrixChanged();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2))
        return false;
    return (S().ignored[static_cast<size_t>(layer1)] & (1u << static_cast<unsigned>(layer2))) != 0;
}

void Physics::IgnoreCollision(Collider* collider1, Collider* collider2, bool ignore) {
    if (collider1 == nullptr || collider2 == nullptr)
        return;
    auto& pairs = S().ignoredPairs;
    std::erase_if(pairs, [&](const auto& pair) {
        const Collider* a = pair.first.Get();
        const Collider* b = pair.second.Get();
        return a == nullptr || b == nullptr || (a == collider1 && b == collider2) ||
               (a == collider2 && b == collider1);
    });
    if (ignore)
        pairs.emplace_back(collider1, collider2);
}

bool Physics::GetIgnoreCollision(const Collider* collider1, const Collider* collider2) {
    if (collider1 == nullptr || collider2 == nullptr)
        return false;
    for (const auto& [first, second] : S().ignoredPairs) {
        const Collider* a = first.Get();
        const Collider* b = second.Get();
        if ((a == collider1 && b == collider2) || (a == collider2 && b == collider1))
            return true;
    }
    return false;
}

void Physics::SyncTransforms() {
    physics_detail::SyncTransforms();
}

bool Physics::autoSyncTransforms() {
    return S().autoSyncTransforms;
}

void Physics::SetAutoSyncTransforms(bool on) {
    S().autoSyncTransforms = on;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction query) {
    return physics_detail::RaycastClosest(origin, direction, maxDistance, layerMask,
                                          HitTriggers(query), nullptr);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask, QueryTriggerInteraction query) {
    return physics_detail::RaycastClosest(origin, direction, maxDistance, layerMask,
                                          HitTriggers(query), &hitInfo);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask,
                      QueryTriggerInteraction query) {
    return Raycast(ray.origin(), ray.direction(), maxDistance, layerMask, query);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask,
                      QueryTriggerInteraction query) {
    return Raycast(ray.origin(), ray.direction(), hitInfo, maxDistance, layerMask, query);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction query) {
    return RaycastAll(ray.origin(), ray.direction(), maxDistance, layerMask, query);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction query) {
    std::vector<RaycastHit> hits;
    physics_detail::RaycastAll(origin, direction, maxDistance, layerMask, HitTriggers(query), hits);
    return hits;
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance,
                             int layerMask, QueryTriggerInteraction query) {
    return RaycastNonAlloc(ray.origin(), ray.direction(), results, maxDistance, layerMask, query);
}

int Physics::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                             float maxDistance, int layerMask, QueryTriggerInteraction query) {
    // Reused, so a query allocates only until the scratch list is big enough.
    static std::vector<RaycastHit> scratch;
    scratch.clear();
    physics_detail::RaycastAll(origin, direction, maxDistance, layerMask, HitTriggers(query),
                               scratch);
    const size_t count = std::min(scratch.size(), results.size());
    std::copy_n(scratch.begin(), count, results.begin());
    return static_cast<int>(count);
}

bool Physics::Linecast(Vector3 start, Vector3 end, int layerMask, QueryTriggerInteraction query) {
    const Vector3 delta = end - start;
    const float length = delta.magnitude();
    if (!(length > 0.0f))
        return false;
    return Raycast(start, delta / length, length, layerMask, query);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hitInfo, int layerMask,
                       QueryTriggerInteraction query) {
    hitInfo = RaycastHit{};
    const Vector3 delta = end - start;
    const float length = delta.magnitude();
    if (!(length > 0.0f))
        return false;
    return Raycast(start, delta / length, hitInfo, length, layerMask, query);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hitInfo,
                         float maxDistance, int layerMask, QueryTriggerInteraction query) {
    return physics_detail::SphereCast(origin, radius, direction, maxDistance, layerMask,
                                      HitTriggers(query), &hitInfo);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hitInfo, float maxDistance,
                         int layerMask, QueryTriggerInteraction query) {
    return SphereCast(ray.origin(), radius, ray.direction(), hitInfo, maxDistance, layerMask,
                      query);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction query) {
    std::vector<Collider*> found;
    physics_detail::OverlapSphere(position, radius, layerMask, HitTriggers(query), SIZE_MAX, found);
    return found;
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                   int layerMask, QueryTriggerInteraction query) {
    static std::vector<Collider*> scratch;
    scratch.clear();
    physics_detail::OverlapSphere(position, radius, layerMask, HitTriggers(query), results.size(),
                                  scratch);
    std::copy(scratch.begin(), scratch.end(), results.begin());
    return static_cast<int>(scratch.size());
}

bool Physics::CheckSphere(Vector3 position, float radius, int layerMask,
                          QueryTriggerInteraction query) {
    static std::vector<Collider*> scratch;
    scratch.clear();
    physics_detail::OverlapSphere(position, radius, layerMask, HitTriggers(query), 1, scratch);
    return !scratch.empty();
}

Vector3 Physics::ClosestPoint(Vector3 point, const Collider* collider, Vector3 position,
                              Quaternion rotation) {
    if (collider == nullptr)
        return point;
    return physics_detail::ClosestPointOn(
        collider->GeometryAt(position, rotation, collider->transform()->lossyScale()), point);
}

}  // namespace platform
