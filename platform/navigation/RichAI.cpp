#include "platform/navigation/RichAI.h"

#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/navigation/NavigationMeshImpl.h"
#include "platform/navigation/Seeker.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace platform {

REGISTER_COMPONENT(RichAI);

using navigation_detail::FromFloats;
using navigation_detail::ToFloats;

namespace {

constexpr int kMaxCorridor = 256;
// Corners looked up ahead of the agent. Beyond them the rest of the way is
// taken as straight to the end: the remaining distance is then a lower bound,
// exact once the end is among them.
constexpr int kMaxCorners = 8;
constexpr int kMaxPathPolys = 512;
// Steps between the corridor's shortcut checks along the line of sight.
constexpr int kOptimizeEvery = 8;
// Shortcut checks between local re-plans of the corridor's start.
constexpr int kTopologyEvery = 4;
// Within this of a corner the agent counts as on it.
constexpr float kCornerReached = 0.01f;
// How far the agent goes on corners looked up once.
constexpr float kCornerRefreshDistance = 0.5f;

float PlanarDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The rotation about the up axis that faces a horizontal direction: what
// LookRotation gives for it, from the half-angle formulas (no basis matrix,
// no trigonometry), since every agent asks for it every step.
Quaternion YawToward(const Vector3& horizontal) {
    const float length = std::sqrt(horizontal.x * horizontal.x + horizontal.z * horizontal.z);
    const float cosine = std::clamp(horizontal.z / length, -1.0f, 1.0f);
    const float halfCos = std::sqrt(0.5f * (1.0f + cosine));
    const float halfSin = std::copysign(std::sqrt(0.5f * (1.0f - cosine)), horizontal.x);
    return Quaternion(0.0f, halfSin, 0.0f, halfCos);
}

}  // namespace

struct RichAI::Impl {
    dtPathCorridor corridor;
    // The mesh the corridor's polygons belong to; null for a straight path.
    Ref<NavigationMesh> mesh;
    unsigned int meshBuild = 0;
    // The path is the corridor's (else the straight corners').
    bool onMesh = false;
    bool hasPath = false;
    bool pending = false;
    // A path followed without a mesh: the corners still ahead.
    std::vector<Vector3> straight;
    int steps = 0;
    // The corners ahead and the way left along them, as of `version`: every
    // change of the corridor or its position bumps it.
    unsigned int version = 1;
    unsigned int cachedVersion = 0;
    std::vector<Vector3> cachedCorners;
    Vector3 cachedPosition;
    // The planar length from the first corner to the last.
    float cachedTail = 0.0f;
    // The mesh's tile changes when the corridor was last checked.
    unsigned int checkedTileChanges = 0;
    // The object's Rigidbody, looked up once.
    Ref<Rigidbody> body;
    bool bodyLooked = false;
    // Where the agent was last put, for bodies that move at the next step.
    Vector3 committed;
    bool hasCommitted = false;

    Impl() { corridor.init(kMaxCorridor); }

    NavigationMesh::Impl* MeshImpl() const {
        NavigationMesh* m = mesh.Get();
        if (m == nullptr || !m->IsBuilt() || m->m_impl->buildCount != meshBuild)
            return nullptr;
        return m->m_impl.get();
    }

    // The corners ahead of `position`, and the planar way along them from
    // `position`. On the mesh they are looked up again only when the
    // corridor changed or the agent went some way since, or passed the
    // first of them: string-pulling the whole corridor on every step is
    // what a crowd of agents would otherwise spend its time on.
    const std::vector<Vector3>& CachedCorners(const Vector3& position, float& remaining) {
        const bool stale = !hasPath || !onMesh || cachedVersion != version ||
                           PlanarDistance(position, cachedPosition) > kCornerRefreshDistance;
        if (stale) {
            Corners(position, cachedCorners);
            cachedVersion = onMesh ? version : 0;
            cachedPosition = position;
            RecountTail();
        } else if (DropPassedCorners(cachedCorners, position)) {
            RecountTail();
        }
        remaining = cachedCorners.empty()
                        ? 0.0f
                        : PlanarDistance(position, cachedCorners.front()) + cachedTail;
        return cachedCorners;
    }

    void RecountTail() {
        cachedTail = 0.0f;
        for (size_t i = 1; i < cachedCorners.size(); ++i)
            cachedTail += PlanarDistance(cachedCorners[i - 1], cachedCorners[i]);
    }

    // Corners the agent reached or went past (beyond the line through the
    // corner across the next leg) drop out; true when one did.
    static bool DropPassedCorners(std::vector<Vector3>& corners, const Vector3& position) {
        size_t drop = 0;
        while (drop < corners.size()) {
            const Vector3& corner = corners[drop];
            const bool reached = PlanarDistance(corner, position) <= kCornerReached;
            bool passed = false;
            if (drop + 1 < corners.size()) {
                const Vector3 leg = corners[drop + 1] - corner;
                const Vector3 ahead = position - corner;
                passed = leg.x * ahead.x + leg.z * ahead.z >= 0.0f;
            }
            if (!reached && !passed)
                break;
            ++drop;
        }
        // The end stays, reached or not: the remaining way is then 0.
        if (drop == corners.size() && drop > 0)
            --drop;
        corners.erase(corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(drop));
        return drop > 0;
    }

    // The corners ahead of `position`, ending at the path's end.
    void Corners(const Vector3& position, std::vector<Vector3>& out) {
        out.clear();
        if (!hasPath)
            return;
        if (onMesh) {
            NavigationMesh::Impl* nav = MeshImpl();
            if (nav == nullptr)
                return;
            float verts[kMaxCorners * 3];
            unsigned char flags[kMaxCorners];
            dtPolyRef polys[kMaxCorners];
            const int n = corridor.findCorners(verts, flags, polys, kMaxCorners, nav->query.get(),
                                               &nav->filter);
            for (int i = 0; i < n; ++i)
                out.push_back(FromFloats(verts + i * 3));
            if (n == kMaxCorners && (flags[n - 1] & DT_STRAIGHTPATH_END) == 0)
                out.push_back(FromFloats(corridor.getTarget()));
            return;
        }
        // Corners the agent reached or went past drop out for good.
        DropPassedCorners(straight, position);
        if (straight.size() == 1 && PlanarDistance(straight.front(), position) <= kCornerReached)
            straight.clear();
        out = straight;
    }
};

namespace {

Vector3 NoDestination() {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    return Vector3(kInfinity, kInfinity, kInfinity);
}

}  // namespace

// Until a destination is set the agent heads nowhere: a first destination
// at the world origin (or anywhere) is a change, never taken for the one
// already followed.
RichAI::RichAI() : m_impl(std::make_unique<Impl>()), m_destination(NoDestination()) {}

Rigidbody* RichAI::Body() const {
    if (!m_impl->bodyLooked) {
        m_impl->body = GetComponent<Rigidbody>();
        m_impl->bodyLooked = true;
    }
    return m_impl->body.Get();
}
RichAI::~RichAI() = default;

void RichAI::Deserialize(JsonReader& reader) {
    auto nonNegative = [&reader](const char* key, float& field) {
        float value = field;
        if (!reader.Optional(key, value))
            return;
        if (value < 0.0f) {
            reader.Error(key, "must not be negative");
            return;
        }
        field = value;
    };
    nonNegative("maxSpeed", m_maxSpeed);
    nonNegative("acceleration", acceleration);
    nonNegative("rotationSpeed", rotationSpeed);
    nonNegative("endReachedDistance", endReachedDistance);
    nonNegative("slowdownDistance", slowdownDistance);
    reader.Optional("canSearch", m_canSearch);
    reader.Optional("canMove", m_canMove);
    reader.Optional("enableRotation", m_enableRotation);
}

void RichAI::SetMaxSpeed(float maxSpeed) {
    m_maxSpeed = std::max(0.0f, maxSpeed);
}

Vector3 RichAI::Position() const {
    if (m_impl->hasCommitted && Body() != nullptr)
        return m_impl->committed;
    return transform()->position();
}

void RichAI::SetDestination(const Vector3& destination) {
    const bool moved = Vector3::Distance(destination, m_destination) > 1e-4f;
    m_destination = destination;
    if (!moved || !m_impl->hasPath)
        return;
    if (NavigationMesh::Impl* nav = m_impl->MeshImpl()) {
        float p[3];
        ToFloats(destination, p);
        m_impl->corridor.moveTargetPosition(p, nav->query.get(), &nav->filter);
        ++m_impl->version;
    } else if (!m_impl->straight.empty()) {
        m_impl->straight.back() = destination;
    }
}

void RichAI::SearchPath() {
    Seeker* seeker = GetComponent<Seeker>();
    if (seeker == nullptr) {
        Debug::LogError("[ERROR] RichAI on '" + gameObject()->name() +
                        "' has no Seeker to search with");
        return;
    }
    // No destination (see the constructor and OnDisable): nothing to search.
    if (!std::isfinite(m_destination.sqrMagnitude()))
        return;
    m_impl->pending = true;
    const Ref<RichAI> self(this);
    seeker->StartPath(Position(), m_destination, [self](const Path& path) {
        if (RichAI* agent = self.Get())
            agent->OnPathComplete(path.error, path.vectorPath);
    });
}

void RichAI::OnPathComplete(bool error, const std::vector<Vector3>& corners) {
    Impl& impl = *m_impl;
    impl.pending = false;
    if (error || corners.empty()) {
        // Keeps following the old path, if any: a failed search is no reason
        // to stop dead.
        return;
    }
    const Vector3 position = Position();
    NavigationMesh* mesh = NavigationMesh::Active();
    if (mesh != nullptr && mesh->IsBuilt()) {
        NavigationMesh::Impl& nav = *mesh->m_impl;
        // The delivered corners give the way; the corridor needs the polygons
        // under it, searched from where the agent is now.
        float ext[3];
        nav.Extents(ext);
        float start[3];
        float end[3];
        const dtPolyRef startRef = nav.Nearest(position, ext, start);
        const dtPolyRef endRef = nav.Nearest(corners.back(), ext, end);
        if (startRef != 0 && endRef != 0) {
            dtPolyRef polys[kMaxPathPolys];
            int count = 0;
            if (dtStatusSucceed(nav.query->findPath(startRef, endRef, start, end, &nav.filter,
                                                    polys, &count, kMaxPathPolys)) &&
                count > 0) {
                impl.corridor.reset(startRef, start);
                impl.corridor.setCorridor(end, polys, count);
                ++impl.version;
                impl.mesh = mesh;
                impl.meshBuild = nav.buildCount;
                impl.onMesh = true;
                impl.hasPath = true;
                impl.straight.clear();
                impl.steps = 0;
                return;
            }
        }
    }
    impl.mesh = nullptr;
    impl.onMesh = false;
    impl.straight = corners;
    impl.hasPath = true;
}

bool RichAI::PathPending() const {
    return m_impl->pending;
}

bool RichAI::HasPath() const {
    return m_impl->hasPath;
}

float RichAI::RemainingDistance() const {
    if (!m_impl->hasPath)
        return std::numeric_limits<float>::infinity();
    float remaining = 0.0f;
    m_impl->CachedCorners(Position(), remaining);
    return remaining;
}

bool RichAI::ReachedEndOfPath() const {
    return m_impl->hasPath && RemainingDistance() <= endReachedDistance;
}

Vector3 RichAI::SteeringTarget() const {
    const Vector3 position = Position();
    float remaining = 0.0f;
    const std::vector<Vector3>& corners = m_impl->CachedCorners(position, remaining);
    return corners.empty() ? position : corners.front();
}

void RichAI::MovementUpdate(float deltaTime, Vector3& nextPosition, Quaternion& nextRotation) {
    Impl& impl = *m_impl;
    const Vector3 position = Position();
    nextRotation = transform()->rotation();
    deltaTime = std::max(0.0f, deltaTime);

    // A mesh rebuilt under the corridor invalidates its polygons: search again.
    if (impl.hasPath && impl.onMesh) {
        NavigationMesh::Impl* nav = impl.MeshImpl();
        bool valid = nav != nullptr;
        if (valid && nav->tileChanges != impl.checkedTileChanges) {
            valid = impl.corridor.isValid(kMaxCorridor, nav->query.get(), &nav->filter);
            impl.checkedTileChanges = nav->tileChanges;
        }
        if (!valid) {
            ++impl.version;
            impl.hasPath = false;
            impl.onMesh = false;
            impl.mesh = nullptr;
            if (!impl.pending && m_canSearch)
                SearchPath();
        }
    }

    float remaining = 0.0f;
    const std::vector<Vector3>& corners = impl.CachedCorners(position, remaining);
    Vector3 direction;
    if (!corners.empty()) {
        direction = corners.front() - position;
        direction.y = 0.0f;
        const float length = direction.magnitude();
        direction = length > 1e-6f ? direction / length : Vector3::zero();
    }

    float speed = 0.0f;
    if (impl.hasPath && !m_isStopped && remaining > 0.0f) {
        speed = m_maxSpeed;
        // Slows down toward the end, without stalling short of it.
        if (slowdownDistance > 0.0f && remaining < slowdownDistance)
            speed *= std::sqrt(remaining / slowdownDistance);
        if (deltaTime > 0.0f)
            speed = std::min(speed, remaining / deltaTime);
    }
    m_desiredVelocity = direction * speed;
    const float change =
        acceleration > 0.0f ? acceleration * deltaTime : std::numeric_limits<float>::infinity();
    m_velocity = Vector3::MoveTowards(m_velocity, m_desiredVelocity, change);
    // Never carried past the end by leftover speed.
    if (deltaTime > 0.0f && m_velocity.magnitude() * deltaTime > remaining && impl.hasPath)
        m_velocity = m_velocity.normalized() * (remaining / deltaTime);
    nextPosition = position + m_velocity * deltaTime;

    const Vector3 facing = speed > 0.0f ? direction : Vector3(m_velocity.x, 0.0f, m_velocity.z);
    if (m_enableRotation && facing.magnitude() > 1e-4f) {
        nextRotation =
            Quaternion::RotateTowards(nextRotation, YawToward(facing), rotationSpeed * deltaTime);
    }
}

void RichAI::FixedUpdate() {
    if (!m_canMove || !m_impl->hasPath)
        return;
    Vector3 next;
    Quaternion rotation;
    MovementUpdate(Time::fixedDeltaTime(), next, rotation);
    FinalizeMovement(next, rotation);
}

void RichAI::FinalizeMovement(const Vector3& nextPosition, const Quaternion& nextRotation) {
    Impl& impl = *m_impl;
    Vector3 position = nextPosition;
    NavigationMesh::Impl* nav = impl.MeshImpl();
    if (impl.hasPath && nav != nullptr) {
        float p[3];
        ToFloats(nextPosition, p);
        impl.corridor.movePosition(p, nav->query.get(), &nav->filter);
        position = FromFloats(impl.corridor.getPos());
        if (++impl.steps % kOptimizeEvery == 0) {
            // Shortcuts toward the next corner that is in sight, and now and
            // then a local re-plan of the corridor's start.
            float remaining = 0.0f;
            const std::vector<Vector3>& corners = impl.CachedCorners(position, remaining);
            if (!corners.empty()) {
                float next[3];
                ToFloats(corners.front(), next);
                const float range = std::max(5.0f, m_maxSpeed * 2.0f);
                impl.corridor.optimizePathVisibility(next, range, nav->query.get(), &nav->filter);
            }
            if (impl.steps % (kOptimizeEvery * kTopologyEvery) == 0)
                impl.corridor.optimizePathTopology(nav->query.get(), &nav->filter);
            ++impl.version;
        }
    } else if (NavigationMesh* mesh = NavigationMesh::Active();
               mesh != nullptr && mesh->IsBuilt()) {
        // No path: still kept on the walkable surface.
        NavigationMesh::Impl& active = *mesh->m_impl;
        float ext[3];
        active.Extents(ext);
        float start[3];
        const dtPolyRef ref = active.Nearest(Position(), ext, start);
        if (ref != 0) {
            float target[3];
            ToFloats(nextPosition, target);
            float result[3];
            dtPolyRef visited[16];
            int count = 0;
            if (dtStatusSucceed(active.query->moveAlongSurface(ref, start, target, &active.filter,
                                                               result, visited, &count, 16))) {
                float h = result[1];
                if (count > 0)
                    active.query->getPolyHeight(visited[count - 1], result, &h);
                result[1] = h;
                position = FromFloats(result);
            }
        }
    }
    impl.committed = position;
    impl.hasCommitted = true;
    if (Rigidbody* body = Body()) {
        body->MovePosition(position);
        body->MoveRotation(nextRotation);
    } else {
        transform()->SetPositionAndRotation(position, nextRotation);
    }
}

void RichAI::Teleport(const Vector3& position) {
    Impl& impl = *m_impl;
    impl.hasPath = false;
    impl.onMesh = false;
    impl.mesh = nullptr;
    impl.straight.clear();
    if (impl.pending) {
        if (Seeker* seeker = GetComponent<Seeker>())
            seeker->CancelCurrentPathRequest();
        impl.pending = false;
    }
    m_velocity = Vector3::zero();
    m_desiredVelocity = Vector3::zero();
    impl.committed = position;
    impl.hasCommitted = true;
    if (Rigidbody* body = Body())
        body->SetPosition(position);
    else
        transform()->SetPosition(position);
}

void RichAI::OnDisable() {
    m_velocity = Vector3::zero();
    // A pooled agent comes back heading nowhere, so that its first
    // destination is searched even when it equals the last one.
    m_destination = NoDestination();
}

}  // namespace platform
