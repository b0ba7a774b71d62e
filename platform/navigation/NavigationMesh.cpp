/*
 * Turns the colliders of the loaded scenes into a tiled Detour navigation mesh and answers path,
 * ray and nearest-point requests on it. Build gathers triangles, lays a tile grid over their
 * bounds, rasterises each tile column with Recast into tile-cache layers and has the cache make
 * navigation tiles from them. Box obstacles are cut into those tiles by the cache afterwards, so
 * adding or removing one rasterises nothing. The grid's origin and extent are fixed by Build,
 * while UpdateGraphs replaces tile columns inside them and puts the obstacles there back. Queries
 * first snap their points onto the mesh and treat a failed snap as no path or a blocked ray.
 */
#include "platform/navigation/NavigationMesh.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/navigation/NavigationMeshImpl.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"

namespace platform {

REGISTER_COMPONENT(NavigationMesh);

namespace navigation_detail {

// The tile cache wants a compressor for its layer data; this one copies the bytes as they are.
// When the target is too small it fails without touching the target or the size.
dtStatus PassThroughCompressor::compress(const unsigned char* buffer, const int bufferSize,
                                         unsigned char* compressed, const int maxCompressedSize,
                                         int* compressedSize) {
    if (bufferSize > maxCompressedSize)
        return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
}

dtStatus PassThroughCompressor::decompress(const unsigned char* compressed,
                                           const int compressedSize, unsigned char* buffer,
                                           const int maxBufferSize, int* bufferSize) {
    if (compressedSize > maxBufferSize)
        return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
}

// The tile cache calls this for each navigation tile before Detour makes it. Recast's walkable
// area and the tile cache's are the same value, so floor areas arrive here unchanged. Detour's
// standard filter passes a polygon if it shares a flag with the include mask, so a polygon with
// flags 0 can't be entered.
void WalkableFlags::process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                            unsigned short* polyFlags) {
    for (int i = 0; i < params->polyCount; ++i)
        polyFlags[i] = polyAreas[i] == DT_TILECACHE_WALKABLE_AREA ? kWalkable : 0;
}

}  // namespace navigation_detail

using navigation_detail::FromFloats;
using navigation_detail::InputTriangle;
using navigation_detail::TileBuildSettings;
using navigation_detail::ToFloats;

namespace {

// Layers a tile column may stack (floors above floors); more are dropped.
constexpr int kMaxLayersPerTile = 32;
// Tiles the graph may hold per tile column, on average.
constexpr int kExpectedLayersPerTile = 4;
// Both the limit AddObstacle checks and the size of the tile cache's obstacle pool; the two have
// to agree, or the cache would refuse boxes the component still accepts.
constexpr int kMaxObstacles = 1024;
// Spans of blocking colliders while filtering: not null, so that the filters
// never turn a low obstacle into a step; cleared before the graph is made.
constexpr unsigned char kBlockingArea = 1;
// Polygons a path or ray may cross. Detour keeps the start of a longer path, so its last polygon
// isn't the goal's and FindPath answers false.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
// Nodes one path search may use. A search that runs out of them returns a partial path, which
// FindPath treats as none.
constexpr int kQueryNodes = 4096;
// Rings and segments of the polygons that stand for spheres and capsules.
constexpr int kRoundRings = 6;
constexpr int kRoundSegments = 10;

// Appends one world-space triangle with its x and z range, by which BuildTileLayers skips
// triangles away from a tile. `minNormalY` is the cosine of the steepest slope: at 45 degrees it
// is about 0.707, so a normal leaning further than that is no floor.
void AddTriangle(std::vector<InputTriangle>& out, const Vector3& a, const Vector3& b,
                 const Vector3& c, bool walkableLayer, float minNormalY) {
    InputTriangle t{};
    ToFloats(a, t.v);
    ToFloats(b, t.v + 3);
    ToFloats(c, t.v + 6);
    t.minX = std::min({a.x, b.x, c.x});
    t.maxX = std::max({a.x, b.x, c.x});
    t.minZ = std::min({a.z, b.z, c.z});
    t.maxZ = std::max({a.z, b.z, c.z});
    // Either winding counts: a collider's surface is solid from both sides.
    const Vector3 n = Vector3::Cross(b - a, c - a);
    const float length = n.magnitude();
    // A triangle without area has no normal; the length test keeps it from dividing by zero and
    // from counting as floor.
    const bool flat = length > 1e-12f && std::fabs(n.y) / length >= minNormalY;
    // A steep triangle on a walkable layer still goes into the heightfield as solid ground, but
    // with the null area, so nobody stands on it unless the low-obstacle filter makes it a step.
    t.area = !walkableLayer ? kBlockingArea : flat ? RC_WALKABLE_AREA : RC_NULL_AREA;
    out.push_back(t);
}

void AddBox(std::vector<InputTriangle>& out, const ColliderGeometry& g, bool walkable,
            float minNormalY) {
    Vector3 c[8];
    // The bits of the index pick the corner: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5 (binary
    // 101) is +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        const Vector3 local((i & 1) ? g.halfExtents.x : -g.halfExtents.x,
                            (i & 2) ? g.halfExtents.y : -g.halfExtents.y,
                            (i & 4) ? g.halfExtents.z : -g.halfExtents.z);
        c[i] = g.center + g.rotation * local;
    }
    // Corner indices in the order they follow round each face, so that cutting from the first to
    // the third gives two triangles covering it; another order would leave part of the face open.
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : kFaces) {
        AddTriangle(out, c[f[0]], c[f[1]], c[f[2]], walkable, minNormalY);
        AddTriangle(out, c[f[0]], c[f[2]], c[f[3]], walkable, minNormalY);
    }
}

// A sphere (halfHeight 0) or a capsule: rings of latitude, the upper half
// pushed up the axis and the lower half down, so the equator becomes the
// cylinder.
void AddRound(std::vector<InputTriangle>& out, const ColliderGeometry& g, bool walkable,
              float minNormalY) {
    const float halfHeight = g.kind == ColliderGeometry::Kind::Capsule ? g.halfHeight : 0.0f;
    Vector3 axis(0, 1, 0);
    Vector3 side1(1, 0, 0);
    Vector3 side2(0, 0, 1);
    // The three directions stay perpendicular whichever axis the capsule lies along; an axis of 1
    // keeps the defaults above.
    if (g.axis == 0) {
        axis = {1, 0, 0};
        side1 = {0, 1, 0};
    } else if (g.axis == 2) {
        axis = {0, 0, 1};
        side2 = {0, 1, 0};
    }
    std::vector<std::vector<Vector3>> rings;
    // Eight rings for six latitude steps: r = 3 and r = 4 both use step 3, latitude 0. With radius
    // 0.5 and half height 1 the rings run along the axis from -1.5 at r = 0 to -1 at r = 3, then
    // from 1 at r = 4 to 1.5 at r = 7.
    for (int r = 0; r <= kRoundRings + 1; ++r) {
        // Two rings at the equator, one for each half.
        const int step = r <= kRoundRings / 2 ? r : r - 1;
        const float latitude = -Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(step) /
                                                       static_cast<float>(kRoundRings);
        const float offset = r <= kRoundRings / 2 ? -halfHeight : halfHeight;
        std::vector<Vector3> ring;
        for (int s = 0; s < kRoundSegments; ++s) {
            const float longitude =
                2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(kRoundSegments);
            const Vector3 local = axis * (std::sin(latitude) * g.radius + offset) +
                                  side1 * (std::cos(latitude) * std::cos(longitude) * g.radius) +
                                  side2 * (std::cos(latitude) * std::sin(longitude) * g.radius);
            ring.push_back(g.center + g.rotation * local);
        }
        rings.push_back(std::move(ring));
    }
    // Joins neighbouring rings into quads of two triangles, 7 bands of 10 quads or 140 triangles.
    // On a sphere the two equator rings coincide, so the band between them has no area.
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        for (int s = 0; s < kRoundSegments; ++s) {
            // The last segment joins up with the first, which closes the ring.
            const int n = (s + 1) % kRoundSegments;
            AddTriangle(out, rings[r][s], rings[r + 1][s], rings[r + 1][n], walkable, minNormalY);
            AddTriangle(out, rings[r][s], rings[r + 1][n], rings[r][n], walkable, minNormalY);
        }
    }
}

// Needs a mesh that isn't null; GatherTriangles checks that. Vertices are scaled before they are
// rotated and moved. A mirroring scale flips the winding, which AddTriangle doesn't mind.
void AddMesh(std::vector<InputTriangle>& out, const ColliderGeometry& g, bool walkable,
             float minNormalY) {
    const auto& vertices = g.mesh->vertices();
    const auto& indices = g.mesh->triangles();
    auto world = [&](int32_t i) {
        return g.center + g.rotation * Vector3::Scale(vertices[static_cast<size_t>(i)], g.scale);
    };
    // Indices left over after the last full triple are ignored: seven of them make two triangles.
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        AddTriangle(out, world(indices[i]), world(indices[i + 1]), world(indices[i + 2]), walkable,
                    minNormalY);
}

// The static colliders of every loaded scene, as triangles: those on the
// walkable layers are floor where flat enough, those on the obstacle layers
// solid everywhere. Triggers and colliders moved by a simulated body are left
// out: they do not stay where the graph would put them.
void GatherTriangles(const NavigationMesh& mesh, std::vector<InputTriangle>& out,
                     bool& anyWalkable) {
    out.clear();
    anyWalkable = false;
    const int walkableMask = LayerMask::GetMask(std::span<const std::string>(mesh.walkableLayers));
    const int obstacleMask = LayerMask::GetMask(std::span<const std::string>(mesh.obstacleLayers));
    // The fields can also be set from code, past the checks in Deserialize, so the slope is
    // clamped here. 0 degrees gives 1, which accepts level ground alone; 90 degrees gives about 0,
    // which accepts nearly any triangle.
    const float minNormalY =
        std::cos(Mathf::Clamp(mesh.agentMaxSlope, 0.0f, 90.0f) * Mathf::Deg2Rad);
    std::vector<Collider*> colliders;
    for (int s = 0; s < SceneManager::sceneCount(); ++s) {
        for (GameObject* root : SceneManager::GetSceneAt(s).GetRootGameObjects()) {
            root->GetComponentsInChildren(colliders);
            for (Collider* collider : colliders) {
                if (!collider->enabled() || collider->isTrigger())
                    continue;
                // A kinematic body isn't moved by the simulation, so its collider counts as part
                // of the level.
                const Rigidbody* body = collider->attachedRigidbody();
                if (body != nullptr && !body->isKinematic())
                    continue;
                const int layer = collider->gameObject()->layer();
                // A layer named in both lists is an obstacle: blocking wins over being floor.
                const bool blocks = LayerMask::Contains(obstacleMask, layer);
                const bool floor = !blocks && LayerMask::Contains(walkableMask, layer);
                if (!blocks && !floor)
                    continue;
                const ColliderGeometry g = collider->geometry();
                // Marks where this collider's triangles begin, so the check below looks at the new
                // ones and stops for good once a floor triangle has been found.
                const size_t before = out.size();
                switch (g.kind) {
                    case ColliderGeometry::Kind::Box:
                        AddBox(out, g, floor, minNormalY);
                        break;
                    case ColliderGeometry::Kind::Sphere:
                    case ColliderGeometry::Kind::Capsule:
                        AddRound(out, g, floor, minNormalY);
                        break;
                    case ColliderGeometry::Kind::Mesh:
                        if (g.mesh != nullptr)
                            AddMesh(out, g, floor, minNormalY);
                        break;
                }
                for (size_t i = before; i < out.size() && !anyWalkable; ++i)
                    anyWalkable = out[i].area == RC_WALKABLE_AREA;
            }
        }
    }
}

}  // namespace

void NavigationMesh::Impl::Extents(float* out) const {
    out[0] = std::max(2.0f, agentRadius * 4.0f);
    out[1] = std::max(2.0f, agentHeight);
    out[2] = out[0];
}

// Returns 0 without a graph, on a failed search and when no polygon lies in the box. Detour leaves
// `nearest` unwritten in the last case, so callers must check the reference before reading the
// point.
dtPolyRef NavigationMesh::Impl::Nearest(const Vector3& point, const float* halfExtents,
                                        float* nearest) const {
    if (!built())
        return 0;
    float p[3];
    ToFloats(point, p);
    dtPolyRef ref = 0;
    if (dtStatusFailed(query->findNearestPoly(p, halfExtents, &filter, &ref, nearest)))
        return 0;
    return ref;
}

NavigationMesh::NavigationMesh() : m_impl(std::make_unique<Impl>()) {}
NavigationMesh::~NavigationMesh() = default;

// Each setting is checked by itself: a missing key keeps the field's value, and a bad one is
// reported and keeps it too, so one mistake doesn't stop the others from loading.
void NavigationMesh::Deserialize(JsonReader& reader) {
    auto positive = [&reader](const char* key, float& field) {
        float value = field;
        if (!reader.Optional(key, value))
            return;
        // Written as a negation so that a NaN is refused as well.
        if (!(value > 0.0f)) {
            reader.Error(key, "must be positive");
            return;
        }
        field = value;
    };
    positive("agentRadius", agentRadius);
    positive("agentHeight", agentHeight);
    positive("cellSize", cellSize);
    positive("cellHeight", cellHeight);
    float climb = agentMaxClimb;
    if (reader.Optional("agentMaxClimb", climb)) {
        if (climb < 0.0f)
            reader.Error("agentMaxClimb", "must not be negative");
        else
            agentMaxClimb = climb;
    }
    float slope = agentMaxSlope;
    if (reader.Optional("agentMaxSlope", slope)) {
        if (slope < 0.0f || slope > 90.0f)
            reader.Error("agentMaxSlope", "must be between 0 and 90 degrees");
        else
            agentMaxSlope = slope;
    }
    int32_t tiles = tileSize;
    if (reader.Optional("tileSize", tiles)) {
        // The same range Build insists on. The upper end leaves room for borders within the 255
        // cells Build allows a tile.
        if (tiles < 8 || tiles > 200)
            reader.Error("tileSize", "must be between 8 and 200 cells");
        else
            tileSize = tiles;
    }
    reader.Optional("walkableLayers", walkableLayers);
    reader.Optional("obstacleLayers", obstacleLayers);
}

// The component that woke last becomes the active one.
void NavigationMesh::Awake() {
    s_active = this;
}

void NavigationMesh::Start() {
    Build();
}

// Another mesh may have woken since and taken the place; it must stay active when this one goes.
void NavigationMesh::OnDestroy() {
    if (s_active.Get() == this)
        s_active.Reset();
}

bool NavigationMesh::IsBuilt() const {
    return m_impl->built();
}

// The box around the triangles of the last Build, with the agent's height added on top.
// UpdateGraphs doesn't move it, and without a graph the bounds are default ones.
Bounds NavigationMesh::GraphBounds() const {
    if (!m_impl->built())
        return {};
    Bounds b;
    b.SetMinMax(FromFloats(m_impl->origin), FromFloats(m_impl->gridMax));
    return b;
}

namespace {

// Rasterises the triangles over tile (tx, tz) into tile-cache layers; false
// on a Recast or Detour failure. A tile with nothing walkable adds nothing.
bool BuildTileLayers(NavigationMesh::Impl& impl, const TileBuildSettings& s, int tx, int tz) {
    // The tile is rasterised with a border of neighbouring cells, since erosion and the ledge
    // filter look past its edge; without them seams would appear between tiles. With 48 cells of
    // 0.25 and a border of 5, tile 1 covers 12 to 24 from the origin but is rasterised from 10.75
    // to 25.25, 58 cells across.
    const float tileWorld = static_cast<float>(s.tileSize) * s.cs;
    const float border = static_cast<float>(s.borderSize) * s.cs;
    float bmin[3] = {impl.origin[0] + static_cast<float>(tx) * tileWorld - border, impl.origin[1],
                     impl.origin[2] + static_cast<float>(tz) * tileWorld - border};
    float bmax[3] = {impl.origin[0] + static_cast<float>(tx + 1) * tileWorld + border,
                     impl.gridMax[1],
                     impl.origin[2] + static_cast<float>(tz + 1) * tileWorld + border};
    const int size = s.tileSize + s.borderSize * 2;

    rcContext ctx(false);
    // The Recast objects are held with their own free functions, so each early return below
    // releases them.
    std::unique_ptr<rcHeightfield, decltype(&rcFreeHeightField)> solid(rcAllocHeightfield(),
                                                                       rcFreeHeightField);
    if (!solid || !rcCreateHeightfield(&ctx, *solid, size, size, bmin, bmax, s.cs, s.ch))
        return false;
    bool any = false;
    for (const InputTriangle& t : impl.triangles) {
        // A triangle that merely touches the border still counts, as it can narrow the space
        // inside the tile.
        if (t.maxX < bmin[0] || t.minX > bmax[0] || t.maxZ < bmin[2] || t.minZ > bmax[2])
            continue;
        if (!rcRasterizeTriangle(&ctx, t.v, t.v + 3, t.v + 6, t.area, *solid, s.walkableClimb))
            return false;
        any = true;
    }
    if (!any)
        return true;
    // Order matters: the first filter makes low null spans walkable as steps, and the next two
    // then take away ledges and places without headroom, among those new steps too.
    rcFilterLowHangingWalkableObstacles(&ctx, s.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, s.walkableHeight, s.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, s.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, decltype(&rcFreeCompactHeightfield)> chf(
        rcAllocCompactHeightfield(), rcFreeCompactHeightfield);
    if (!chf || !rcBuildCompactHeightfield(&ctx, s.walkableHeight, s.walkableClimb, *solid, *chf))
        return false;
    // The compact heightfield has its own copy of the spans, so the larger one can go before the
    // next allocations.
    solid.reset();
    // Must come after the filters and before the erosion. Erosion keeps its distance from null
    // areas, so a low obstacle still marked as blocking would get no margin, and its top would
    // stay in the mesh as an area.
    for (int i = 0; i < chf->spanCount; ++i) {
        if (chf->areas[i] == kBlockingArea)
            chf->areas[i] = RC_NULL_AREA;
    }
    // Shrinks the floor by the agent's radius, so that paths can treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, s.walkableRadius, *chf))
        return false;
    std::unique_ptr<rcHeightfieldLayerSet, decltype(&rcFreeHeightfieldLayerSet)> layers(
        rcAllocHeightfieldLayerSet(), rcFreeHeightfieldLayerSet);
    // Splits floors lying above each other into separate flat layers and leaves out the border
    // cells, which served the steps above.
    if (!layers || !rcBuildHeightfieldLayers(&ctx, *chf, s.borderSize, s.walkableHeight, *layers))
        return false;

    const int count = std::min(layers->nlayers, kMaxLayersPerTile);
    for (int i = 0; i < count; ++i) {
        const rcHeightfieldLayer& layer = layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        // The cache names its second tile axis y, but on the ground it is z; the same goes for
        // height, miny and maxy below.
        header.ty = tz;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        // The casts to a byte lose nothing: a layer is no wider than its tile, at most 200 cells.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int dataSize = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&impl.compressor, &header, layer.heights,
                                                 layer.areas, layer.cons, &data, &dataSize)))
            return false;
        // With this flag the cache owns the data once addTile succeeds. After a failure it is
        // still ours and has to be freed here.
        if (dtStatusFailed(
                impl.tileCache->addTile(data, dataSize, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            dtFree(data);
            return false;
        }
    }
    return true;
}

// Drops the tile column's cached layers and its navigation tiles.
void RemoveTileColumn(NavigationMesh::Impl& impl, int tx, int tz) {
    ++impl.tileChanges;
    // The arrays hold a whole column, because BuildTileLayers adds no more than this many layers
    // to one.
    dtCompressedTileRef cached[kMaxLayersPerTile];
    const int n = impl.tileCache->getTilesAt(tx, tz, cached, kMaxLayersPerTile);
    // No pointers are passed for the data, so the cache frees it itself, as it was told to when
    // the layer was added.
    for (int i = 0; i < n; ++i)
        impl.tileCache->removeTile(cached[i], nullptr, nullptr);
    const dtMeshTile* tiles[kMaxLayersPerTile];
    const int m = impl.navMesh->getTilesAt(tx, tz, tiles, kMaxLayersPerTile);
    std::vector<dtTileRef> refs;
    for (int i = 0; i < m; ++i)
        refs.push_back(impl.navMesh->getTileRef(tiles[i]));
    for (dtTileRef ref : refs)
        impl.navMesh->removeTile(ref, nullptr, nullptr);
}

// Lets the tile cache carry out every queued obstacle change.
void Settle(NavigationMesh::Impl& impl) {
    ++impl.tileChanges;
    bool upToDate = false;
    // Detour takes up queued requests and rebuilds at most one tile per update, so an obstacle
    // over several tiles needs several rounds. The counter ends the loop if the cache never
    // reports that it is up to date, and a failed update ends it at once.
    for (int guard = 0; !upToDate && guard < 100000; ++guard) {
        if (dtStatusFailed(impl.tileCache->update(0.0f, impl.navMesh.get(), &upToDate)))
            break;
    }
}

}  // namespace

// Makes the graph anew from the current settings and colliders. The old one is dropped first, so
// any failure leaves no graph rather than an outdated one; obstacles stay listed in either case.
bool NavigationMesh::Build() {
    Impl& impl = *m_impl;
    // The query goes first because it points into the navigation mesh.
    impl.query.reset();
    impl.tileCache.reset();
    impl.navMesh.reset();
    impl.triangles.clear();
    ++impl.buildCount;
    ++impl.tileChanges;
    // The fields may have been set from code, so they are checked again here. The negated
    // comparisons also refuse NaN.
    if (!(cellSize > 0.0f) || !(cellHeight > 0.0f) || !(agentHeight > 0.0f) || agentRadius < 0.0f ||
        agentMaxClimb < 0.0f || tileSize < 8 || tileSize > 200) {
        Debug::LogError("[ERROR] NavigationMesh: unusable settings; no graph built");
        return false;
    }
    impl.agentHeight = agentHeight;
    impl.agentRadius = agentRadius;
    impl.settings.cs = cellSize;
    impl.settings.ch = cellHeight;
    // World sizes become cells, each rounded to the careful side: height and radius up, climb
    // down. A height of 2 with cells 0.3 high gives 7, a climb of 0.4 gives 1, and a radius of 0.5
    // with cells 0.2 wide gives 3.
    impl.settings.walkableHeight = static_cast<int>(std::ceil(agentHeight / cellHeight));
    impl.settings.walkableClimb = static_cast<int>(std::floor(agentMaxClimb / cellHeight));
    impl.settings.walkableRadius = static_cast<int>(std::ceil(agentRadius / cellSize));
    impl.settings.tileSize = tileSize;
    // Wide enough for the erosion to see its full radius beyond the tile's edge, with three cells
    // to spare.
    impl.settings.borderSize = impl.settings.walkableRadius + 3;
    // The old references belonged to the cache just dropped. Zero means not in the graph, until
    // the obstacle is added again below.
    for (auto& [id, obstacle] : impl.obstacles)
        obstacle.ref = 0;

    bool anyWalkable = false;
    GatherTriangles(*this, impl.triangles, anyWalkable);
    if (!anyWalkable) {
        Debug::LogWarning("NavigationMesh: no walkable collider on the walkable layers; no graph");
        impl.triangles.clear();
        return false;
    }

    // Starts as an inside-out box, so the first vertex sets both corners.
    float bmin[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                     std::numeric_limits<float>::max()};
    float bmax[3] = {-bmin[0], -bmin[1], -bmin[2]};
    for (const InputTriangle& t : impl.triangles) {
        for (int v = 0; v < 3; ++v) {
            dtVmin(bmin, t.v + v * 3);
            dtVmax(bmax, t.v + v * 3);
        }
    }
    // Room above the highest floor for the agent to stand.
    bmax[1] += agentHeight;
    // Tile positions are counted from this corner in Build, BuildTileLayers and UpdateGraphs
    // alike, so it must not change while the tiles exist.
    dtVcopy(impl.origin, bmin);
    dtVcopy(impl.gridMax, bmax);

    int gridW = 0;
    int gridH = 0;
    rcCalcGridSize(bmin, bmax, cellSize, &gridW, &gridH);
    // Rounds up, so a partly filled tile at the far edge is kept: 130 cells in tiles of 48 make 3
    // tiles.
    impl.tilesX = (gridW + tileSize - 1) / tileSize;
    impl.tilesZ = (gridH + tileSize - 1) / tileSize;
    const long long columns = static_cast<long long>(impl.tilesX) * impl.tilesZ;
    // Detour packs tile and polygon numbers into one reference; in 32 bits, 22 for both leave it
    // the 10 it requires for its salt. A grid of 10 by 10 columns expects 400 layers, so it gets 9
    // bits (512 tiles) and leaves 13 (8192 polygons per tile).
    const int tileBits = std::min(static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned int>(
                                      std::max<long long>(1, columns * kExpectedLayersPerTile))))),
                                  14);
    const int polyBits = 22 - tileBits;
    // The cap of 14 bits means 16384 tiles, or 4096 columns at four layers each: 64 by 64 fits, 65
    // by 64 does not.
    if (columns * kExpectedLayersPerTile > (1LL << tileBits)) {
        Debug::LogError("[ERROR] NavigationMesh: the level is too large for its tile size");
        impl.triangles.clear();
        return false;
    }

    const TileBuildSettings s = impl.settings;
    // Keeps the whole raster, border included, within the range of a byte. With tiles of 200 cells
    // a radius of 24 cells gives 254 and passes; 25 gives 256 and is refused.
    if (s.tileSize + 2 * s.borderSize > 255) {
        Debug::LogError("[ERROR] NavigationMesh: tile size and agent radius leave tiles too wide");
        impl.triangles.clear();
        return false;
    }

    dtTileCacheParams tc{};
    dtVcopy(tc.orig, bmin);
    tc.cs = cellSize;
    tc.ch = cellHeight;
    tc.width = tileSize;
    tc.height = tileSize;
    // The tile cache takes these three in world units, unlike the cell counts Recast gets from the
    // settings.
    tc.walkableHeight = agentHeight;
    tc.walkableRadius = agentRadius;
    tc.walkableClimb = agentMaxClimb;
    tc.maxSimplificationError = 1.3f;
    tc.maxTiles = 1 << tileBits;
    tc.maxObstacles = kMaxObstacles;

    impl.tileCache.reset(dtAllocTileCache());
    impl.navMesh.reset(dtAllocNavMesh());
    // Stays local until the last tile is in place, so a failed build never hands a query to the
    // component.
    std::unique_ptr<dtNavMeshQuery, navigation_detail::NavMeshDeleter> query(dtAllocNavMeshQuery());
    dtNavMeshParams np{};
    dtVcopy(np.orig, bmin);
    np.tileWidth = static_cast<float>(tileSize) * cellSize;
    np.tileHeight = np.tileWidth;
    np.maxTiles = 1 << tileBits;
    np.maxPolys = 1 << polyBits;
    bool ok = impl.tileCache && impl.navMesh && query &&
              dtStatusSucceed(impl.tileCache->init(&tc, &impl.allocator, &impl.compressor,
                                                   &impl.meshProcess)) &&
              dtStatusSucceed(impl.navMesh->init(&np)) &&
              dtStatusSucceed(query->init(impl.navMesh.get(), kQueryNodes));
    for (int z = 0; ok && z < impl.tilesZ; ++z) {
        for (int x = 0; ok && x < impl.tilesX; ++x) {
            // The column's layers must be in the cache before it can make navigation tiles from
            // them.
            ok = BuildTileLayers(impl, s, x, z) &&
                 !dtStatusFailed(impl.tileCache->buildNavMeshTilesAt(x, z, impl.navMesh.get()));
        }
    }
    if (!ok) {
        Debug::LogError("[ERROR] NavigationMesh: building the graph failed");
        impl.tileCache.reset();
        impl.navMesh.reset();
        impl.triangles.clear();
        return false;
    }
    impl.query = std::move(query);
    // Switchable obstacles outlive rebuilds.
    for (auto& [id, obstacle] : impl.obstacles) {
        float omin[3];
        float omax[3];
        ToFloats(obstacle.box.min(), omin);
        ToFloats(obstacle.box.max(), omax);
        // A refused box keeps reference 0 and stays in the list, so the next Build tries it again.
        // Settling after each one keeps the cache's short request queue from filling up.
        impl.tileCache->addBoxObstacle(omin, omax, &obstacle.ref);
        Settle(impl);
    }
    return true;
}

void NavigationMesh::Rescan() {
    Build();
}

// Rebuilds the tile columns around `area` on the existing grid. Cell, tile and agent sizes come
// from the last Build, so changes to those fields wait for the next one; layers and slope are read
// afresh.
void NavigationMesh::UpdateGraphs(const Bounds& area) {
    Impl& impl = *m_impl;
    if (!impl.built()) {
        Build();
        return;
    }
    // The grid stays as Build laid it out: what changed beyond it is left
    // out until the next full Build.
    bool anyWalkable = false;
    // All triangles are gathered again, since the stored ones may show colliders that have moved
    // or gone. If no floor is left, the tiles in the area come out empty.
    GatherTriangles(*this, impl.triangles, anyWalkable);
    const TileBuildSettings& s = impl.settings;
    const float tileWorld = static_cast<float>(s.tileSize) * s.cs;
    auto tileOf = [&](float v, float origin, int count) {
        return std::clamp(static_cast<int>(std::floor((v - origin) / tileWorld)), 0, count - 1);
    };
    // A tile's border reaches a few cells into its neighbours: widen the area.
    const float reach = static_cast<float>(s.borderSize) * s.cs;
    // With tiles 12 wide from 0 and a reach of 1.25, an area from 12.5 to 14 gives tiles 0 to 1:
    // it lies in tile 1, but within the border of tile 0.
    const int x0 = tileOf(area.min().x - reach, impl.origin[0], impl.tilesX);
    const int x1 = tileOf(area.max().x + reach, impl.origin[0], impl.tilesX);
    const int z0 = tileOf(area.min().z - reach, impl.origin[2], impl.tilesZ);
    const int z1 = tileOf(area.max().z + reach, impl.origin[2], impl.tilesZ);
    // tileOf clamps to the grid, so an area wholly beside it would otherwise rebuild the nearest
    // edge tiles for nothing.
    if (area.max().x + reach < impl.origin[0] || area.min().x - reach > impl.gridMax[0] ||
        area.max().z + reach < impl.origin[2] || area.min().z - reach > impl.gridMax[2])
        return;
    bool ok = true;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            RemoveTileColumn(impl, x, z);
            // `ok` is tested last so that one failed column doesn't stop the rest from being
            // rebuilt, while the failure is still remembered.
            ok = BuildTileLayers(impl, s, x, z) &&
                 !dtStatusFailed(impl.tileCache->buildNavMeshTilesAt(x, z, impl.navMesh.get())) &&
                 ok;
        }
    }
    if (!ok)
        Debug::LogError("[ERROR] NavigationMesh: rebuilding part of the graph failed");
    // Obstacles remember the tiles they cut; the rebuilt tiles are new, so
    // the obstacles over them are put back.
    Bounds rebuilt;
    // Whole tiles were replaced, so obstacles are looked for in all of their space, not just in
    // `area`.
    rebuilt.SetMinMax(
        Vector3(impl.origin[0] + static_cast<float>(x0) * tileWorld, impl.origin[1],
                impl.origin[2] + static_cast<float>(z0) * tileWorld),
        Vector3(impl.origin[0] + static_cast<float>(x1 + 1) * tileWorld, impl.gridMax[1],
                impl.origin[2] + static_cast<float>(z1 + 1) * tileWorld));
    for (auto& [id, obstacle] : impl.obstacles) {
        if (!obstacle.box.Intersects(rebuilt))
            continue;
        if (obstacle.ref != 0) {
            impl.tileCache->removeObstacle(obstacle.ref);
            Settle(impl);
        }
        float omin[3];
        float omax[3];
        ToFloats(obstacle.box.min(), omin);
        ToFloats(obstacle.box.max(), omax);
        // addBoxObstacle writes the reference when it succeeds; after a refusal the 0 tells
        // RemoveObstacle that there is nothing to take out.
        obstacle.ref = 0;
        impl.tileCache->addBoxObstacle(omin, omax, &obstacle.ref);
        Settle(impl);
    }
}

// Finds the polygons from start to goal, then pulls the path straight through them. `corners` is
// emptied first, so it holds nothing when the answer is false.
bool NavigationMesh::FindPath(const Vector3& from, const Vector3& to,
                              std::vector<Vector3>& corners) const {
    corners.clear();
    const Impl& impl = *m_impl;
    if (!impl.built())
        return false;
    float ext[3];
    impl.Extents(ext);
    float start[3];
    float end[3];
    const dtPolyRef startRef = impl.Nearest(from, ext, start);
    dtPolyRef endRef = impl.Nearest(to, ext, end);
    if (endRef == 0) {
        // An end off the mesh: the nearest walkable point further afield.
        const float far[3] = {ext[0] * 8.0f, ext[1] * 4.0f, ext[2] * 8.0f};
        // With the smallest extents, 2 each way, this looks 16 sideways and 8 up and down. The
        // start gets no second try, so an agent too far off the mesh has no path.
        endRef = impl.Nearest(to, far, end);
    }
    if (startRef == 0 || endRef == 0)
        return false;
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const dtStatus status = impl.query->findPath(startRef, endRef, start, end, &impl.filter, polys,
                                                 &count, kMaxPathPolys);
    // Detour also reports success for a path that ends at the closest polygon it could reach.
    // Comparing the last polygon with the goal's turns such a partial path down.
    if (dtStatusFailed(status) || count == 0 || polys[count - 1] != endRef)
        return false;
    float straight[kMaxCorners * 3];
    int cornerCount = 0;
    if (dtStatusFailed(impl.query->findStraightPath(start, end, polys, count, straight, nullptr,
                                                    nullptr, &cornerCount, kMaxCorners)) ||
        cornerCount == 0)
        return false;
    // The first and last corners are the snapped points on the mesh, which may differ from `from`
    // and `to`.
    for (int i = 0; i < cornerCount; ++i)
        corners.push_back(FromFloats(straight + i * 3));
    return true;
}

// True when the way is blocked, with `hit` where it ends. Without a graph, with the start off the
// mesh or on a failed query it answers blocked at `from`, so callers don't take unknown ground for
// free.
bool NavigationMesh::Raycast(const Vector3& from, const Vector3& to, Vector3& hit) const {
    const Impl& impl = *m_impl;
    hit = from;
    float ext[3];
    impl.Extents(ext);
    float start[3];
    const dtPolyRef startRef = impl.Nearest(from, ext, start);
    if (startRef == 0)
        return true;
    float end[3];
    ToFloats(to, end);
    float t = 0.0f;
    float normal[3];
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(impl.query->raycast(startRef, start, end, &impl.filter, &t, normal, polys,
                                           &count, kMaxPathPolys)))
        return true;
    // Detour sets t to a huge value when the ray reaches its end without meeting a border.
    if (t >= 1.0f) {
        hit = to;
        return false;
    }
    // t counts from the snapped start, not from `from`: 0.3 on the way from x = 0 to x = 10 is a
    // hit at x = 3.
    hit = Vector3::LerpUnclamped(FromFloats(start), to, t);
    // The hit lies on the last polygon crossed: take its height there.
    float h = hit.y;
    float p[3];
    ToFloats(hit, p);
    // If the point falls just outside the polygon the height lookup fails, and the height
    // interpolated along the ray is kept.
    if (count > 0 && dtStatusSucceed(impl.query->getPolyHeight(polys[count - 1], p, &h)))
        hit.y = h;
    return true;
}

bool NavigationMesh::Linecast(const Vector3& from, const Vector3& to) const {
    Vector3 hit;
    return Raycast(from, to, hit);
}

// `nearest` is written on success and left alone otherwise. A negative or NaN distance is refused.
bool NavigationMesh::GetNearest(const Vector3& point, float maxDistance, Vector3& nearest) const {
    const Impl& impl = *m_impl;
    if (!impl.built() || !(maxDistance >= 0.0f))
        return false;
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    float p[3];
    const dtPolyRef ref = impl.Nearest(point, ext, p);
    if (ref == 0)
        return false;
    const Vector3 found = FromFloats(p);
    // The search covers a cube, whose corners lie beyond the distance: for 5, a point 4 away along
    // both x and z is inside the cube but about 5.66 away, so it is refused.
    if (Vector3::Distance(found, point) > maxDistance)
        return false;
    nearest = found;
    return true;
}

// Returns an id for RemoveObstacle, or -1 with nothing recorded. Without a graph the box is just
// remembered, and the next successful Build cuts it in.
int NavigationMesh::AddObstacle(const Bounds& box) {
    Impl& impl = *m_impl;
    if (impl.obstacles.size() >= static_cast<size_t>(kMaxObstacles)) {
        Debug::LogError("[ERROR] NavigationMesh: too many obstacles");
        return -1;
    }
    Impl::Obstacle obstacle;
    obstacle.box = box;
    if (impl.built()) {
        float omin[3];
        float omax[3];
        ToFloats(box.min(), omin);
        ToFloats(box.max(), omax);
        if (dtStatusFailed(impl.tileCache->addBoxObstacle(omin, omax, &obstacle.ref))) {
            Debug::LogError("[ERROR] NavigationMesh: the obstacle was refused");
            return -1;
        }
        // Settling before returning lets a path asked for right afterwards take the box into
        // account.
        Settle(impl);
    }
    // Ids are the component's own and count upwards; the cache's references change with each
    // rebuild, so callers couldn't hold on to those.
    const int id = impl.nextObstacleId++;
    impl.obstacles.emplace(id, obstacle);
    return id;
}

// An unknown or already removed id does nothing. The cache is asked to drop the box if it took it
// in; the entry goes in either case, so later builds leave it out.
void NavigationMesh::RemoveObstacle(int id) {
    Impl& impl = *m_impl;
    const auto it = impl.obstacles.find(id);
    if (it == impl.obstacles.end())
        return;
    if (impl.built() && it->second.ref != 0) {
        impl.tileCache->removeObstacle(it->second.ref);
        Settle(impl);
    }
    impl.obstacles.erase(it);
}

}  // namespace platform
