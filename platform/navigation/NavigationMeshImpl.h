// The navigation mesh's Detour state, shared by the files of this folder
// only: the agent follows its path corridor over the same mesh and query.
// Never include this outside platform/navigation.
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/NavigationMesh.h"

namespace platform {
namespace navigation_detail {

// Polygon flags: every walkable polygon carries kWalkable.
constexpr unsigned short kWalkable = 1;

inline void ToFloats(const Vector3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
inline Vector3 FromFloats(const float* f) {
    return {f[0], f[1], f[2]};
}

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
    void operator()(dtTileCache* cache) const { dtFreeTileCache(cache); }
};

// Tile-cache layers are stored as they are built: nothing to gain from
// compressing a graph that lives only in memory.
struct PassThroughCompressor final : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, const int compressedSize,
                        unsigned char* buffer, const int maxBufferSize, int* bufferSize) override;
};

struct WalkableFlags final : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override;
};

// One triangle of the rasterised input, in world space.
struct InputTriangle {
    float v[9];
    float minX, minZ, maxX, maxZ;
    unsigned char area;
};

// Recast's settings in cells, from the mesh's settings in metres.
struct TileBuildSettings {
    float cs = 0.15f;
    float ch = 0.1f;
    int walkableHeight = 0;
    int walkableClimb = 0;
    int walkableRadius = 0;
    int tileSize = 64;
    int borderSize = 0;
};

}  // namespace navigation_detail

struct NavigationMesh::Impl {
    std::unique_ptr<dtNavMesh, navigation_detail::NavMeshDeleter> navMesh;
    std::unique_ptr<dtNavMeshQuery, navigation_detail::NavMeshDeleter> query;
    std::unique_ptr<dtTileCache, navigation_detail::NavMeshDeleter> tileCache;
    dtTileCacheAlloc allocator;
    navigation_detail::PassThroughCompressor compressor;
    navigation_detail::WalkableFlags meshProcess;
    dtQueryFilter filter;

    // The grid, fixed at Build.
    float origin[3] = {0, 0, 0};
    float gridMax[3] = {0, 0, 0};
    int tilesX = 0;
    int tilesZ = 0;
    navigation_detail::TileBuildSettings settings;

    std::vector<navigation_detail::InputTriangle> triangles;
    // Counts full builds: polygon references of an older build may look
    // valid in a new mesh, so holders of them compare this first.
    unsigned int buildCount = 0;
    // Counts every change of tiles (builds, rebuilt areas, obstacles), so
    // agents check their corridors only after one.
    unsigned int tileChanges = 0;

    struct Obstacle {
        Bounds box;
        dtObstacleRef ref = 0;
    };
    std::map<int, Obstacle> obstacles;
    int nextObstacleId = 1;

    bool built() const { return navMesh != nullptr && query != nullptr; }
    // The search box around a point: the agent's reach sideways, and up and
    // down about its height.
    void Extents(float* out) const;
    // The polygon nearest to `point` within the half extents; 0 when none.
    dtPolyRef Nearest(const Vector3& point, const float* halfExtents, float* nearest) const;

    float agentHeight = 1.8f;
    float agentRadius = 0.3f;
};

}  // namespace platform
