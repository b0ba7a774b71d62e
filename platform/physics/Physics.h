// Scene queries against the colliders in the physics world (rays, sphere
// casts, overlaps, closest points) and the world's settings: gravity, the
// layer collision matrix and whether queries see triggers.
//
// Every query first brings the world up to date with the transforms, so an
// object moved by code is found where it now is. A ray or cast that starts
// inside a collider does not hit that collider, as in the engine.
#pragma once

#include <span>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// Whether a query reports trigger colliders; UseGlobal follows
// Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// One hit of a ray or sphere cast. The collider stays valid until the end of
// the frame (destruction is deferred); keep a Ref to hold on to it longer.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;  // along the ray; for a sphere cast, how far the centre moved
    Collider* collider = nullptr;

    // The transform of the collider's rigidbody when it has one, else the
    // collider's own, as the engine reports it.
    Transform* transform() const;
    Rigidbody* rigidbody() const;
    // The collider's own object and its layer (null and -1 without a
    // collider); unlike transform() these never step up to a rigidbody.
    GameObject* gameObject() const;
    int layer() const;
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    // What rays and casts see unless told otherwise: every layer but
    // "Ignore Raycast".
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    // (0, -9.81, 0) until changed.
    static Vector3 gravity();
    static void SetGravity(Vector3 gravity);
    // True until changed.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // The collision matrix: colliders on two ignored layers neither collide
    // nor raise trigger calls. Symmetric; layers outside 0..31 are refused
    // with an error. A change applies at once; an object whose layer changes
    // is judged by its new layer when its next contact begins.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // The two colliders neither collide nor raise contacts with each other;
    // for a collider on a rigidbody the whole body is spared. Applies to
    // pairs that start touching afterwards. A null collider does nothing;
    // the pair is forgotten once either collider is destroyed.
    static void IgnoreCollision(Collider* collider1, Collider* collider2, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* collider1, const Collider* collider2);

    // Brings the colliders and rigid bodies up to date with their transforms.
    // The physics step does it itself, and so does every query while
    // autoSyncTransforms is on (the default). With it off, queries see the
    // colliders where the last sync left them: for a batch of queries among
    // which nothing they can hit moves, synced once before the batch.
    static void SyncTransforms();
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool on);

    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    // The nearest hit.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);

    // Every collider the ray passes through, once each, nearest first.
    // (The engine leaves the order open; here it is always by distance.)
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    // As RaycastAll into the buffer: the nearest hits that fit, nearest
    // first; returns how many were written. Entries past the count are left
    // as they were.
    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results,
                               float maxDistance = Mathf::Infinity,
                               int layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                               float maxDistance = Mathf::Infinity,
                               int layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);

    // A ray from start to end; false when the two coincide.
    static bool Linecast(Vector3 start, Vector3 end, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hitInfo,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);

    // Sweeps a sphere along the ray; colliders the sphere already overlaps
    // at its start are not hit.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hitInfo,
                           float maxDistance = Mathf::Infinity,
                           int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hitInfo,
                           float maxDistance = Mathf::Infinity,
                           int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);

    // Colliders touching or inside the sphere, each once, in no particular
    // order (as in the engine).
    static std::vector<Collider*> OverlapSphere(
        Vector3 position, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    // As OverlapSphere into the buffer, stopping when it is full; returns how
    // many were written.
    static int OverlapSphereNonAlloc(
        Vector3 position, float radius, std::span<Collider*> results, int layerMask = AllLayers,
        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vector3 position, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);

    // The point of the collider nearest to point, were the collider's object
    // at position and rotation (its scale stays); point itself when inside.
    static Vector3 ClosestPoint(Vector3 point, const Collider* collider, Vector3 position,
                                Quaternion rotation);
};

}  // namespace platform
