#include "core/math/PhysicsExt.h"

#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#include "core/math/ITerrainGrass.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

using platform::RaycastHit;
using platform::Vector3;

namespace {

struct SharedBuffers {
    std::array<RaycastHit, PhysicsExt::HIT_BUFFER_SIZE> hits{};
    std::vector<IGroundSurface*> groundTypes;
    SharedBuffers() { groundTypes.reserve(3); }
};

SharedBuffers& Buffers() {
    static SharedBuffers buffers;
    return buffers;
}

}  // namespace

bool PhysicsExt::Raycast(Vector3 origin, Vector3 direction, RayHitData& data, float maxDist,
                         int layerMask, const platform::GameObject* objectToIgnore) {
    SharedBuffers& buffers = Buffers();
    const int count = platform::Physics::RaycastNonAlloc(
        origin, direction, std::span<RaycastHit>(buffers.hits), maxDist, layerMask);
    if (count == 0) {
        data = RayHitData::Empty();
        return false;
    }

    float topHeight = std::numeric_limits<float>::lowest();
    Vector3 topNormal = Vector3::up();
    float waterHeight = 0.0f;
    bool waterSeen = false;
    platform::GameObject* surfaceObject = nullptr;
    GroundType notedType = GroundType::Default;
    // The top came from the terrain: it was the last layer to raise it, or
    // nothing raised it.
    bool terrainTop = true;
    Vector3 point = Vector3::zero();
    platform::Collider* collider = nullptr;

    for (int i = 0; i < count; ++i) {
        const RaycastHit& hit = buffers.hits[static_cast<size_t>(i)];
        platform::GameObject* object = hit.gameObject();
        if (object == objectToIgnore)
            continue;
        if (i == 0) {
            point = hit.point;
            collider = hit.collider;
        }
        const float height = hit.point.y;
        switch (hit.layer()) {
            case DEFAULT:
                if (height + EPSILON > topHeight) {
                    topHeight = height + EPSILON;
                    topNormal = hit.normal;
                    surfaceObject = object;
                    terrainTop = false;
                }
                break;
            case WATER:
                waterSeen = true;
                waterHeight = height;
                notedType = GroundType::Water;
                break;
            case TERRAIN:
                if (height > topHeight) {
                    topHeight = height;
                    topNormal = hit.normal;
                    notedType = GroundType::Default;
                    terrainTop = true;
                }
                break;
            default:
                break;
        }
    }

    const bool underwater = waterSeen && waterHeight + EPSILON > topHeight;
    // Without water there is nothing to stand in, whatever the top's height.
    const float depth = waterSeen && topHeight < waterHeight ? waterHeight - topHeight : 0.0f;

    GroundType type = notedType;
    bool stopForce = false;
    const ITerrainGrass* terrain = ITerrainGrass::Instance();
    if (underwater) {
        type = GroundType::Water;
    } else if (terrainTop && terrain != nullptr && terrain->GetIsGrass(point.x, point.z)) {
        type = GroundType::Grass;
    } else if (surfaceObject != nullptr) {
        surfaceObject->GetComponents(buffers.groundTypes);
        if (!buffers.groundTypes.empty()) {
            type = buffers.groundTypes.front()->SurfaceType();
            stopForce = buffers.groundTypes.front()->StopForceParticles();
        } else {
            type = GroundType::Default;
        }
    }

    data = RayHitData(point, topNormal, topHeight, depth, type, collider, stopForce);
    ClearBuffers(count);
    return true;
}

bool PhysicsExt::GroundRaycast(Vector3 point, RayHitData& data,
                               const platform::GameObject* objectToIgnore) {
    return Raycast(point + Vector3::up() * 2.0f, Vector3::down(), data, RAY_DIST, RAY_MASK,
                   objectToIgnore);
}

void PhysicsExt::ClearBuffers(int nHits) {
    SharedBuffers& buffers = Buffers();
    buffers.groundTypes.clear();
    const int n = std::clamp(nHits, 0, HIT_BUFFER_SIZE);
    std::fill_n(buffers.hits.begin(), n, RaycastHit{});
}

}  // namespace game
