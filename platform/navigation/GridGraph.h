// A walkable graph of square nodes on the ground plane, for places laid out
// on a construction grid (the city): each node is walkable or blocked, paths
// run over the eight neighbours without cutting blocked corners and are then
// straightened where the way is clear. Whoever owns the layout tells the graph
// which nodes are walkable, node by node or through a provider it asks again
// on a rescan. A scene's navigation mesh, when it has a built one, answers
// path requests before a grid graph does.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {

class GridGraph : public Component {
public:
    // Answers whether node (x, z) is walkable, for scans.
    using WalkableProvider = std::function<bool(int x, int z)>;
    // Answers whether a walker may step from node (x, z) to its straight
    // neighbour (x + dx, z + dz), both walkable: false where something stands
    // on the side between them (a wall). Asked at every search.
    using CrossingProvider = std::function<bool(int x, int z, int dx, int dz)>;

    // The graph of the loaded scenes, or null.
    static GridGraph* Active() { return s_active.Get(); }

    // Serialized settings: "center" (world position of the grid's middle),
    // "width" and "depth" (nodes along x and z), "nodeSize" (metres).
    // Changing them takes effect at the next Resize.
    Vector3 center;
    int width = 0;
    int depth = 0;
    float nodeSize = 1.0f;

    // Makes the node array for the settings, every node walkable (or as the
    // provider says). False, logged, for settings that make no grid.
    bool Resize();
    bool IsInside(int x, int z) const { return x >= 0 && z >= 0 && x < width && z < depth; }
    // Outside the grid nothing is walkable.
    bool IsWalkable(int x, int z) const;
    void SetWalkable(int x, int z, bool walkable);
    // The provider used by Scan and UpdateArea; an empty one makes every
    // node walkable.
    void SetWalkableProvider(WalkableProvider provider) { m_provider = std::move(provider); }
    // An empty one lets every step between walkable nodes.
    void SetCrossingProvider(CrossingProvider provider) { m_crossing = std::move(provider); }
    // Asks the provider again for every node, or for the nodes of the
    // rectangle (inclusive, clamped to the grid); a rescan also counts as a
    // change (the sides between nodes may have changed).
    void Scan();
    void UpdateArea(int x0, int z0, int x1, int z1);
    // Grows by one with every change of a node's state.
    uint32_t Version() const { return m_version; }

    // The centre of a node, at the grid's height.
    Vector3 NodePosition(int x, int z) const;
    // The node under a world position; false outside the grid.
    bool NodeAt(const Vector3& position, int& x, int& z) const;
    // The centre of the walkable node nearest to `point` within `maxDistance`.
    bool GetNearest(const Vector3& point, float maxDistance, Vector3& nearest) const;
    // True when the segment crosses a blocked node or leaves the grid.
    bool Linecast(const Vector3& from, const Vector3& to) const;
    // The corners of a walkable path from `from` to `to`, both included;
    // false when there is none. Ends on blocked nodes are moved to the
    // nearest walkable node first.
    bool FindPath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) const;

    void Deserialize(JsonReader& reader) override;
    void Awake() override;
    void OnDestroy() override;

private:
    int Index(int x, int z) const { return z * width + x; }
    // A step to a straight neighbour: both walkable and the side open.
    bool CanStep(int x, int z, int dx, int dz) const {
        return IsWalkable(x + dx, z + dz) && (!m_crossing || m_crossing(x, z, dx, dz));
    }
    // A diagonal step: both straight ways round it open.
    bool CanStepDiagonally(int x, int z, int dx, int dz) const {
        return CanStep(x, z, dx, 0) && CanStep(x + dx, z, 0, dz) && CanStep(x, z, 0, dz) &&
               CanStep(x, z + dz, dx, 0);
    }
    bool SearchNodes(int sx, int sz, int ex, int ez, std::vector<int>& nodes) const;

    std::vector<uint8_t> m_walkable;
    WalkableProvider m_provider;
    CrossingProvider m_crossing;
    uint32_t m_version = 0;
    // Scratch of the searches, kept between them so a search allocates
    // nothing once the grid has its size.
    mutable std::vector<float> m_cost;
    mutable std::vector<int> m_parent;
    mutable std::vector<uint32_t> m_visit;
    mutable std::vector<std::pair<float, int>> m_open;
    mutable uint32_t m_search = 0;
    static inline Ref<GridGraph> s_active;
};

}  // namespace platform
