// The walkable graph of a scene: a tiled navigation mesh rasterised, when the
// scene starts, from the scene's static colliders. Colliders on the walkable
// layers are floor, those on the obstacle layers block. Box obstacles can be
// switched on and off at run time (doors, barricades) and parts of the graph
// rebuilt after the level changes. Queries work on the mesh surface; all
// positions are world positions.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {

class NavigationMesh : public Component {
public:
    NavigationMesh();
    ~NavigationMesh() override;

    // The graph of the active scene, or null: path finding is unavailable.
    static NavigationMesh* Active() { return s_active.Get(); }

    // Serialized settings; distances in metres, the slope in degrees, the
    // tile size in cells. Changing them takes effect at the next Build.
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.15f;
    float cellHeight = 0.1f;
    int tileSize = 64;
    std::vector<std::string> walkableLayers{"Default"};
    std::vector<std::string> obstacleLayers;

    // Rasterises the current colliders into a fresh graph (switchable
    // obstacles are kept). False, with the reason logged, when nothing
    // walkable was found or the settings are unusable; the graph is then
    // empty and every query fails.
    bool Build();
    bool IsBuilt() const;

    // The straight path's corners from the start to the end (both included);
    // false when there is none. An end off the mesh is moved to the nearest
    // walkable point, where the path then ends. A walkable end that cannot
    // be reached from the start (another island, a closed room) has no path.
    bool FindPath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) const;
    // Walks the mesh surface from `from` toward `to`: true when the line
    // leaves the mesh or meets an edge before `to`, `hit` being where; false
    // (hit = `to`) when the way is clear. True, hit = `from`, off the mesh.
    bool Raycast(const Vector3& from, const Vector3& to, Vector3& hit) const;
    // True when the straight line over the mesh is blocked.
    bool Linecast(const Vector3& from, const Vector3& to) const;
    // The walkable point nearest to `point` within `maxDistance`.
    bool GetNearest(const Vector3& point, float maxDistance, Vector3& nearest) const;

    // A switchable box obstacle (axis-aligned); the affected tiles are
    // rebuilt before this returns. Returns its id, or -1 when refused.
    int AddObstacle(const Bounds& box);
    // Unknown ids are ignored.
    void RemoveObstacle(int id);
    // Rebuilds the whole graph from the current colliders.
    void Rescan();
    // Rebuilds the tiles touching `area` from the current colliders.
    void UpdateGraphs(const Bounds& area);

    // The world box the graph covers; empty before a successful Build.
    Bounds GraphBounds() const;

    void Deserialize(JsonReader& reader) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Recast/Detour state, kept out of this header.
    struct Impl;

private:
    friend class RichAI;  // follows its corridor over this mesh
    std::unique_ptr<Impl> m_impl;
    static inline Ref<NavigationMesh> s_active;
};

}  // namespace platform
