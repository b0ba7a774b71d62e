/*
 * Holds a grid of walkable and blocked nodes on the x-z plane and finds paths across it. Resize
 * allocates the per-node arrays and fills them from the provider; UpdateArea refreshes a part
 * later, and a version counter rises with changes. FindPath turns world points into nodes, runs an
 * A* search over them, then drops the corners that Linecast shows to be needless. The search
 * writes its costs, parents and stamps into arrays shared by all searches on the graph, even
 * though the methods are const, so two searches on one graph must not run at the same time.
 */
#include "platform/navigation/GridGraph.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

REGISTER_COMPONENT(GridGraph);

namespace {

constexpr float kDiagonal = 1.41421356f;
constexpr int kMaxNodes = 4096 * 4096;

// Octile distance between two nodes, in node steps.
float Heuristic(int x0, int z0, int x1, int z1) {
    const int dx = std::abs(x1 - x0);
    const int dz = std::abs(z1 - z0);
    // Goes diagonally while both axes differ, then straight: dx 5 and dz 2 give 5 + 0.414 * 2 =
    // 5.83, the cost of two diagonal and three straight steps. Blocked nodes can only lengthen the
    // way, so apart from rounding this never overestimates, which A* needs to find a shortest
    // path.
    return static_cast<float>(std::max(dx, dz)) +
           (kDiagonal - 1.0f) * static_cast<float>(std::min(dx, dz));
}

}  // namespace

bool GridGraph::Resize() {
    // The negated comparison also rejects a NaN node size. The product is taken in 64 bits because
    // 100000 * 100000 would overflow an int before it could be compared.
    if (width <= 0 || depth <= 0 || !(nodeSize > 0.0f) ||
        static_cast<int64_t>(width) * depth > kMaxNodes) {
        Debug::LogError("[ERROR] GridGraph: a grid needs a positive width, depth and node size");
        // Zero sizes mark the graph as empty; the lookups, Linecast and FindPath test for that
        // before they touch the arrays.
        width = depth = 0;
        m_walkable.clear();
        return false;
    }
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(depth);
    m_walkable.assign(count, 1);
    m_cost.assign(count, 0.0f);
    m_parent.assign(count, -1);
    // Zero matches no search, since stamps are raised before use and so start at 1.
    m_visit.assign(count, 0);
    m_open.reserve(count / 4 + 16);
    Scan();
    ++m_version;
    return true;
}

bool GridGraph::IsWalkable(int x, int z) const {
    // The bounds test must come first, as it guards the array access; nodes off the grid therefore
    // count as blocked.
    return IsInside(x, z) && m_walkable[static_cast<size_t>(Index(x, z))] != 0;
}

void GridGraph::SetWalkable(int x, int z, bool walkable) {
    if (!IsInside(x, z))
        return;
    uint8_t& node = m_walkable[static_cast<size_t>(Index(x, z))];
    // Setting the state a node already has leaves the version alone.
    if ((node != 0) == walkable)
        return;
    node = walkable ? 1 : 0;
    ++m_version;
}

void GridGraph::Scan() {
    UpdateArea(0, 0, width - 1, depth - 1);
}

void GridGraph::UpdateArea(int x0, int z0, int x1, int z1) {
    // Both corners are inclusive and get cut to the grid: on a width of 10, x from -3 to 2 covers
    // 0 to 2. A rectangle wholly outside ends up with its start past its end, and the loops do
    // nothing.
    x0 = std::max(x0, 0);
    z0 = std::max(z0, 0);
    x1 = std::min(x1, width - 1);
    z1 = std::min(z1, depth - 1);
    // The provider's answer replaces whatever SetWalkable stored before; without a provider each
    // node in the area becomes walkable.
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x)
            SetWalkable(x, z, !m_provider || m_provider(x, z));
    }
    // Rises even when no node changed, so each call yields a new version.
    ++m_version;
}

Vector3 GridGraph::NodePosition(int x, int z) const {
    // The grid is centred on center, and positions are node middles: with width 4, node size 2 and
    // center.x 0 the nodes lie at -3, -1, 1 and 3.
    const float half = nodeSize * 0.5f;
    return {
        center.x - static_cast<float>(width) * half + (static_cast<float>(x) + 0.5f) * nodeSize,
        center.y,
        center.z - static_cast<float>(depth) * half + (static_cast<float>(z) + 0.5f) * nodeSize};
}

bool GridGraph::NodeAt(const Vector3& position, int& x, int& z) const {
    if (width <= 0 || depth <= 0)
        return false;
    const float gx = (position.x - center.x) / nodeSize + static_cast<float>(width) * 0.5f;
    const float gz = (position.z - center.z) / nodeSize + static_cast<float>(depth) * 0.5f;
    // Tested before the cast, which truncates towards zero and would turn -0.4 into node 0. The
    // negated form also rejects NaN.
    if (!(gx >= 0.0f) || !(gz >= 0.0f))
        return false;
    x = static_cast<int>(gx);
    z = static_cast<int>(gz);
    return IsInside(x, z);
}

// Searches square rings of nodes outwards from the point's node and measures distance in x and z
// only. The output is written only when a node is found.
bool GridGraph::GetNearest(const Vector3& point, float maxDistance, Vector3& nearest) const {
    if (width <= 0 || depth <= 0 || !(maxDistance >= 0.0f))
        return false;
    const float gx = (point.x - center.x) / nodeSize + static_cast<float>(width) * 0.5f;
    const float gz = (point.z - center.z) / nodeSize + static_cast<float>(depth) * 0.5f;
    if (!std::isfinite(gx) || !std::isfinite(gz))
        return false;
    // A point outside the grid starts from the closest border node.
    const int cx = std::clamp(static_cast<int>(std::floor(gx)), 0, width - 1);
    const int cz = std::clamp(static_cast<int>(std::floor(gz)), 0, depth - 1);
    // The extra ring allows for a point lying off its node's middle. The cap of width plus depth
    // reaches the whole grid from any node, and keeps a huge maxDistance from producing endless
    // rings.
    const float reach = std::min(maxDistance / nodeSize + 1.0f, static_cast<float>(width + depth));
    const int rings = static_cast<int>(std::ceil(reach));
    float best = maxDistance * maxDistance;
    bool found = false;
    for (int ring = 0; ring <= rings; ++ring) {
        // No node of this ring or beyond can beat the best found so far.
        const float inner = static_cast<float>(ring - 1) * nodeSize;
        // With node size 2 and a best squared distance of 4, ring 2 is still scanned (inner 2, 4
        // is not above 4) and ring 3 ends the search (inner 4, 16 is).
        if (found && inner > 0.0f && inner * inner > best)
            break;
        for (int z = cz - ring; z <= cz + ring; ++z) {
            for (int x = cx - ring; x <= cx + ring; ++x) {
                // The loops cover the full square, but only its border belongs to this ring; the
                // inside was handled by earlier rings.
                if (std::max(std::abs(x - cx), std::abs(z - cz)) != ring || !IsWalkable(x, z))
                    continue;
                const Vector3 p = NodePosition(x, z);
                const float dx = p.x - point.x;
                const float dz = p.z - point.z;
                const float d = dx * dx + dz * dz;
                // Includes equality, so a node exactly at maxDistance counts.
                if (d <= best) {
                    best = d;
                    nearest = p;
                    found = true;
                }
            }
        }
    }
    return found;
}

// Returns true when the way is blocked, which includes an empty grid and coordinates that are not
// finite.
bool GridGraph::Linecast(const Vector3& from, const Vector3& to) const {
    if (width <= 0 || depth <= 0)
        return true;
    const float halfWidth = static_cast<float>(width) * 0.5f;
    const float halfDepth = static_cast<float>(depth) * 0.5f;
    const float x0 = (from.x - center.x) / nodeSize + halfWidth;
    const float z0 = (from.z - center.z) / nodeSize + halfDepth;
    const float x1 = (to.x - center.x) / nodeSize + halfWidth;
    const float z1 = (to.z - center.z) / nodeSize + halfDepth;
    if (!std::isfinite(x0) || !std::isfinite(z0) || !std::isfinite(x1) || !std::isfinite(z1))
        return true;
    // Rounds down, so a point just left of the grid gets -1 and is refused, where a plain cast
    // would give 0.
    int cx = static_cast<int>(std::floor(x0));
    int cz = static_cast<int>(std::floor(z0));
    const int ex = static_cast<int>(std::floor(x1));
    const int ez = static_cast<int>(std::floor(z1));
    if (!IsWalkable(cx, cz) || !IsWalkable(ex, ez))
        return true;
    // Every node the segment touches, in order (a walk over the cell
    // borders it crosses); through a corner both side nodes must be open.
    const float dx = x1 - x0;
    const float dz = z1 - z0;
    const int stepX = dx > 0.0f ? 1 : (dx < 0.0f ? -1 : 0);
    const int stepZ = dz > 0.0f ? 1 : (dz < 0.0f ? -1 : 0);
    constexpr float kNever = std::numeric_limits<float>::infinity();
    // Positions along the segment run from 0 to 1. From x 0.5 to 4.5 each node takes 0.25, and the
    // first border is crossed at 0.5 * 0.25 = 0.125.
    const float deltaX = stepX != 0 ? 1.0f / std::abs(dx) : kNever;
    const float deltaZ = stepZ != 0 ? 1.0f / std::abs(dz) : kNever;
    float nextX = stepX > 0   ? (static_cast<float>(cx + 1) - x0) * deltaX
                  : stepX < 0 ? (x0 - static_cast<float>(cx)) * deltaX
                              : kNever;
    float nextZ = stepZ > 0   ? (static_cast<float>(cz + 1) - z0) * deltaZ
                  : stepZ < 0 ? (z0 - static_cast<float>(cz)) * deltaZ
                              : kNever;
    // One step per border between the end nodes; the limit stops the walk should rounding make it
    // miss the end node.
    const int steps = std::abs(ex - cx) + std::abs(ez - cz);
    for (int i = 0; i < steps && (cx != ex || cz != ez); ++i) {
        if (nextX < nextZ) {
            if (!CanStep(cx, cz, stepX, 0))
                return true;
            cx += stepX;
            nextX += deltaX;
        } else if (nextZ < nextX) {
            if (!CanStep(cx, cz, 0, stepZ))
                return true;
            cz += stepZ;
            nextZ += deltaZ;
        } else {
            if (!CanStepDiagonally(cx, cz, stepX, stepZ))
                return true;
            cx += stepX;
            cz += stepZ;
            nextX += deltaX;
            nextZ += deltaZ;
            // A diagonal move crosses two borders, so it uses up two steps.
            ++i;
        }
    }
    return false;
}

bool GridGraph::SearchNodes(int sx, int sz, int ex, int ez, std::vector<int>& nodes) const {
    // Two fresh stamps tell this search's open and closed nodes from those
    // of earlier searches.
    if (m_search >= std::numeric_limits<uint32_t>::max() - 2) {
        std::fill(m_visit.begin(), m_visit.end(), 0);
        m_search = 0;
    }
    const uint32_t open = ++m_search;
    const uint32_t closed = ++m_search;
    // The standard heap functions keep the largest element on top; this comparison puts the lowest
    // estimate there instead.
    const auto greater = std::greater<std::pair<float, int>>();
    m_open.clear();
    const int start = Index(sx, sz);
    const int goal = Index(ex, ez);
    m_cost[static_cast<size_t>(start)] = 0.0f;
    m_parent[static_cast<size_t>(start)] = -1;
    m_visit[static_cast<size_t>(start)] = open;
    m_open.emplace_back(Heuristic(sx, sz, ex, ez), start);
    // The first four entries are straight and the last four diagonal; the tests on d below depend
    // on that order.
    static constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
    static constexpr int kDz[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    while (!m_open.empty()) {
        std::pop_heap(m_open.begin(), m_open.end(), greater);
        const int node = m_open.back().second;
        m_open.pop_back();
        // A node is pushed again whenever a cheaper way to it turns up, so outdated entries stay
        // in the heap and are skipped here.
        if (m_visit[static_cast<size_t>(node)] == closed)
            continue;
        m_visit[static_cast<size_t>(node)] = closed;
        // Checked on leaving the heap, not on first being reached, because a cheaper way could
        // still be waiting.
        if (node == goal) {
            nodes.clear();
            for (int at = goal; at >= 0; at = m_parent[static_cast<size_t>(at)])
                nodes.push_back(at);
            std::reverse(nodes.begin(), nodes.end());
            return true;
        }
        // Nodes are numbered row by row: with width 10, node 23 is x 3, z 2.
        const int x = node % width;
        const int z = node / width;
        const float cost = m_cost[static_cast<size_t>(node)];
        for (int d = 0; d < 8; ++d) {
            const int nx = x + kDx[d];
            const int nz = z + kDz[d];
            // No cutting the corner of a blocked node or a closed side.
            if (d < 4 ? !CanStep(x, z, kDx[d], kDz[d]) : !CanStepDiagonally(x, z, kDx[d], kDz[d]))
                continue;
            const int next = Index(nx, nz);
            const size_t n = static_cast<size_t>(next);
            if (m_visit[n] == closed)
                continue;
            const float step = cost + (d >= 4 ? kDiagonal : 1.0f);
            if (m_visit[n] == open && m_cost[n] <= step)
                continue;
            m_visit[n] = open;
            m_cost[n] = step;
            m_parent[n] = node;
            m_open.emplace_back(step + Heuristic(nx, nz, ex, ez), next);
            std::push_heap(m_open.begin(), m_open.end(), greater);
        }
    }
    return false;
}

// Returns false with no corners when either end has no walkable node in reach or the two are not
// connected.
bool GridGraph::FindPath(const Vector3& from, const Vector3& to,
                         std::vector<Vector3>& corners) const {
    corners.clear();
    if (width <= 0 || depth <= 0)
        return false;
    const float anywhere = static_cast<float>(width + depth) * nodeSize;
    int sx = 0, sz = 0, ex = 0, ez = 0;
    Vector3 start = from;
    Vector3 end = to;
    // A start on a walkable node is kept exactly; otherwise the middle of the nearest walkable
    // node takes its place.
    if (!NodeAt(from, sx, sz) || !IsWalkable(sx, sz)) {
        if (!GetNearest(from, anywhere, start) || !NodeAt(start, sx, sz))
            return false;
    }
    if (!NodeAt(to, ex, ez) || !IsWalkable(ex, ez)) {
        if (!GetNearest(to, anywhere, end) || !NodeAt(end, ex, ez))
            return false;
    }
    std::vector<int> nodes;
    if (!SearchNodes(sx, sz, ex, ez, nodes))
        return false;
    // Straightened: a corner only where the way from the last one to the
    // node after it is not clear.
    corners.push_back(from);
    // Sight lines begin at the usable start, while the list begins with the caller's own point.
    Vector3 anchor = start;
    for (size_t i = 1; i + 1 < nodes.size(); ++i) {
        const int next = nodes[i + 1];
        const Vector3 ahead = next == nodes.back() ? end : NodePosition(next % width, next / width);
        if (!Linecast(anchor, ahead))
            continue;
        // The node before the blocked one becomes the corner, and the next lines are tested from
        // there.
        anchor = NodePosition(nodes[i] % width, nodes[i] / width);
        corners.push_back(anchor);
    }
    // Avoids a doubled last corner; when from and to coincide on a walkable node, the path is a
    // single point.
    if (Vector3::Distance(corners.back(), end) > 1e-4f)
        corners.push_back(end);
    return true;
}

// Only the settings are read here; the node arrays are built when Awake calls Resize.
void GridGraph::Deserialize(JsonReader& reader) {
    reader.Optional("center", center);
    reader.Optional("width", width);
    reader.Optional("depth", depth);
    reader.Optional("nodeSize", nodeSize);
}

void GridGraph::Awake() {
    s_active = this;
    // One positive size is enough to call Resize, so a half-configured grid gets logged, while a
    // grid with neither stays empty without a message.
    if (width > 0 || depth > 0)
        Resize();
}

void GridGraph::OnDestroy() {
    // A graph that woke later may have taken over as the active one, and destroying this one must
    // not clear it.
    if (s_active.Get() == this)
        s_active.Reset();
}

}  // namespace platform
