#include "core/grid/GridManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/grid/IGridPlayer.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

namespace {

// Rounded half to even; clamped far beyond any grid first, so that wild
// positions (huge, infinite, NaN) give an index outside the grid instead
// of an undefined conversion.
int ToIndex(float quotient) {
    constexpr float kLimit = 1.0e8f;
    if (!(quotient > -kLimit))
        quotient = -kLimit;
    else if (quotient > kLimit)
        quotient = kLimit;
    return static_cast<int>(std::nearbyint(quotient));
}

int TypeMaskOf(std::span<const EntityType> types) {
    int mask = 0;
    for (EntityType type : types) {
        const int bit = static_cast<int>(type);
        if (bit >= 0 && bit < 32)
            mask |= 1 << bit;
    }
    return mask;
}

}  // namespace

REGISTER_COMPONENT(GridManager);

void GridManager::Deserialize(platform::JsonReader& reader) {
    reader.Object(
        "m_settings",
        [this](platform::JsonReader& settings) {
            settings.Optional("m_x0", m_settings.m_x0);
            settings.Optional("m_z0", m_settings.m_z0);
            settings.Optional("m_x1", m_settings.m_x1);
            settings.Optional("m_z1", m_settings.m_z1);
            settings.Optional("m_cellSize", m_settings.m_cellSize);
            settings.Optional("m_maxSpread", m_settings.m_maxSpread);
            settings.Optional("m_nearZone", m_settings.m_nearZone);
        },
        false);
}

GridManager* GridManager::Instance() {
    return m_instance.Get();
}

bool GridManager::Exists() {
    return m_isSetup && m_instance.Get() != nullptr;
}

void GridManager::Awake() {
    if (m_instance && m_instance.Get() != this) {
        platform::Object::Destroy(gameObject());
        return;
    }
    m_instance = this;
    m_isSetup = true;
    Build();
}

void GridManager::Start() {
    if (m_instance.Get() == this)
        Build();
}

void GridManager::Update() {
    RefreshNearZones();
}

void GridManager::OnDestroy() {
    if (m_instance.Get() != this)
        return;
    m_grid.clear();
    m_isBuilt = false;
    m_instance.Reset();
    m_isSetup = false;
}

void GridManager::Build() {
    if (m_isBuilt)
        return;
    // A cell size that is not positive would divide by zero; such a grid is one cell.
    m_cellSize = m_settings.m_cellSize > 0.0f ? m_settings.m_cellSize : 1.0f;
    const float half = m_cellSize * 0.5f;
    m_x0 = m_settings.m_x0 + half;
    m_z0 = m_settings.m_z0 + half;
    m_x1 = m_settings.m_x1 + half;
    m_z1 = m_settings.m_z1 + half;
    m_maxSpread = m_settings.m_maxSpread;
    m_nearZone = m_settings.m_nearZone;
    m_N1 = std::max(1, ToIndex((m_x1 - m_x0) / m_cellSize));
    m_N2 = std::max(1, ToIndex((m_z1 - m_z0) / m_cellSize));
    m_grid.clear();
    m_grid.reserve(static_cast<size_t>(m_N1) * static_cast<size_t>(m_N2));
    for (int i = 0; i < m_N1; ++i) {
        for (int j = 0; j < m_N2; ++j)
            m_grid.emplace_back(m_cellSize * static_cast<float>(i) + m_x0,
                                m_cellSize * static_cast<float>(j) + m_z0, i, j);
    }
    m_isBuilt = true;
}

void GridManager::SetBounds(float x, float z, float width, float depth) {
    m_settings.m_x0 = x;
    m_settings.m_z0 = z;
    m_settings.m_x1 = x + width;
    m_settings.m_z1 = z + depth;
}

void GridManager::GetIndices(const platform::Vector3& position, int& column, int& row) const {
    column = ToIndex((position.x - m_x0) / m_cellSize);
    row = ToIndex((position.z - m_z0) / m_cellSize);
}

GridCell& GridManager::GetCell(int column, int row, bool snapToNearest) {
    if (!m_isBuilt)
        return m_nullCell;
    if (!IsOutOfBounds(column, row))
        return CellAt(column, row);
    if (!snapToNearest)
        return m_nullCell;
    ClampI(column);
    ClampJ(row);
    return CellAt(column, row);
}

GridCell& GridManager::GetCell(const platform::Vector3& position, bool snapToNearest) {
    int column = 0;
    int row = 0;
    GetIndices(position, column, row);
    return GetCell(column, row, snapToNearest);
}

bool GridManager::IsOutOfBounds(int column, int row) const {
    return column < 0 || column >= m_N1 || row < 0 || row >= m_N2;
}

void GridManager::ClampI(int& column) const {
    if (column < 0)
        column = 0;
    if (column > m_N1 - 1)
        column = m_N1 - 1;
}

void GridManager::ClampJ(int& row) const {
    if (row < 0)
        row = 0;
    if (row > m_N2 - 1)
        row = m_N2 - 1;
}

void GridManager::ClampBounds(int& column0, int& column1, int& row0, int& row1) const {
    ClampI(column0);
    ClampI(column1);
    ClampJ(row0);
    ClampJ(row1);
}

GridLayerType GridManager::GetDefaultLayerForEntityType(EntityType type) {
    switch (type) {
        case EntityType::Player:
        case EntityType::Ally:
            return GridLayerType::Friendly;
        case EntityType::Enemy:
        case EntityType::EnemyHuman:
            return GridLayerType::Enemy;
        default:
            return GridLayerType::Other;
    }
}

bool GridManager::RefreshGridPosition(IGridEntity* entity, const platform::Vector3& position,
                                      int& column, int& row, int& nearZoneMask) {
    if (entity == nullptr || !m_isBuilt)
        return false;
    int i = 0;
    int j = 0;
    GetIndices(position, i, j);
    if (i == column && j == row)
        return false;
    GetCell(column, row, true).Remove(entity);
    GridCell& cell = GetCell(i, j, true);
    cell.Add(entity);
    column = i;
    row = j;
    nearZoneMask = cell.NearZoneMask();
    return true;
}

void GridManager::RemoveFromGrid(IGridEntity* entity) {
    if (entity == nullptr)
        return;
    GetCell(entity->GridX(), entity->GridY(), true).Remove(entity);
}

void GridManager::ChangeGridLayer(IGridEntity* entity, GridLayerType newLayer) {
    if (entity == nullptr)
        return;
    // The cell the entity is filed in, also when it was filed in an edge cell
    // from outside the grid; an entity that is not filed is not filed now.
    GridCell& cell = GetCell(entity->GridX(), entity->GridY(), true);
    const bool filed = cell.Remove(entity);
    entity->SetLayer(newLayer);
    if (filed)
        cell.Add(entity);
}

void GridManager::RegisterNearZoneOwner(IGridEntity* entity) {
    if (entity == nullptr)
        return;
    int kept = -1;
    for (int slot = 0; slot < MAX_NEAR_ZONES; ++slot) {
        if (!m_hasNearZoneOwner[slot] || m_nearZoneOwners[slot] != entity)
            continue;
        if (kept < 0)
            kept = slot;
        else
            EmptySlot(slot);
    }
    if (kept < 0) {
        auto free = std::find(m_hasNearZoneOwner.begin(), m_hasNearZoneOwner.end(), false);
        if (free == m_hasNearZoneOwner.end()) {
            platform::Debug::LogError(platform::Format(
                "[ERROR] Unable to register near zone owner! Limit {0} reached!", MAX_NEAR_ZONES));
        } else {
            const auto slot = static_cast<size_t>(free - m_hasNearZoneOwner.begin());
            m_nearZoneOwners[slot] = entity;
            m_hasNearZoneOwner[slot] = true;
            m_hasNearZoneDrawn[slot] = false;
            m_nearZoneOwnerPositions[slot] = {};
            ++m_nearZoneCount;
        }
    }
    RefreshNearZones();
}

void GridManager::RemoveNearZoneOwner(IGridEntity* entity) {
    if (entity != nullptr) {
        for (int slot = 0; slot < MAX_NEAR_ZONES; ++slot) {
            if (m_hasNearZoneOwner[slot] && m_nearZoneOwners[slot] == entity)
                EmptySlot(slot);
        }
    }
    RefreshNearZones();
}

void GridManager::EmptySlot(int slot) {
    // The zone goes while the owner still holds the slot, so the entities in
    // it hear which owner they left.
    ClearNearZone(slot);
    m_nearZoneOwners[slot] = nullptr;
    m_hasNearZoneOwner[slot] = false;
    m_nearZoneOwnerPositions[slot] = {};
    --m_nearZoneCount;
}

void GridManager::ClearNearZone(int slot) {
    if (!m_hasNearZoneDrawn[slot] || !m_isBuilt)
        return;
    m_hasNearZoneDrawn[slot] = false;
    const int bit = 1 << slot;
    const CellIndex at = m_nearZoneOwnerPositions[slot];
    Rect old = ClampedSquare(at.x, at.y, m_nearZone);
    for (int i = old.c0; i <= old.c1; ++i) {
        for (int j = old.r0; j <= old.r1; ++j) {
            GridCell& cell = CellAt(i, j);
            cell.SetNearZoneMask(cell.NearZoneMask() & ~bit);
        }
    }
}

void GridManager::RefreshNearZones() {
    if (m_nearZoneCount <= 0)
        return;
    for (int slot = 0; slot < MAX_NEAR_ZONES; ++slot) {
        if (m_hasNearZoneOwner[slot])
            RefreshNearZone(slot);
    }
}

void GridManager::RefreshNearZone(int slot) {
    if (slot < 0 || slot >= MAX_NEAR_ZONES || !m_hasNearZoneOwner[slot] || !m_isBuilt)
        return;
    IGridEntity* owner = m_nearZoneOwners[slot];
    const CellIndex now{owner->GridX(), owner->GridY()};
    const CellIndex was = m_nearZoneOwnerPositions[slot];
    const bool drawn = m_hasNearZoneDrawn[slot];
    if (drawn && now.x == was.x && now.y == was.y)
        return;
    const int bit = 1 << slot;
    const Rect next = ClampedSquare(now.x, now.y, m_nearZone);
    for (int i = next.c0; i <= next.c1; ++i) {
        for (int j = next.r0; j <= next.r1; ++j) {
            GridCell& cell = CellAt(i, j);
            cell.SetNearZoneMask(cell.NearZoneMask() | bit);
        }
    }
    if (drawn) {
        const Rect old = ClampedSquare(was.x, was.y, m_nearZone);
        for (int i = old.c0; i <= old.c1; ++i) {
            for (int j = old.r0; j <= old.r1; ++j) {
                if (i >= next.c0 && i <= next.c1 && j >= next.r0 && j <= next.r1)
                    continue;
                GridCell& cell = CellAt(i, j);
                cell.SetNearZoneMask(cell.NearZoneMask() & ~bit);
            }
        }
    }
    m_nearZoneOwnerPositions[slot] = now;
    m_hasNearZoneDrawn[slot] = true;
}

IGridEntity* GridManager::GetNearZoneOwner(int slot) const {
    if (slot < 0 || slot >= MAX_NEAR_ZONES || !m_hasNearZoneOwner[slot])
        return nullptr;
    return m_nearZoneOwners[slot];
}

bool GridManager::MaskContainsPlayer(int mask) const {
    for (int slot = 0; slot < MAX_NEAR_ZONES; ++slot) {
        if ((mask & (1 << slot)) == 0)
            continue;
        IGridEntity* owner = GetNearZoneOwner(slot);
        if (owner == nullptr || !owner->IsComponent() || owner->SceneObject() == nullptr)
            continue;
        const IGridPlayer* player = owner->SceneObject()->GetComponent<IGridPlayer>();
        if (player != nullptr && player->IsLocalPlayer())
            return true;
    }
    return false;
}

int GridManager::RingCount(float radius) const {
    if (!(radius > 0.0f))
        radius = 0.0f;
    const int largest = std::max(m_N1, m_N2);
    if (m_cellSize * static_cast<float>(largest) < radius)
        return largest;
    return ToIndex(radius / m_cellSize) + 1;
}

GridManager::Rect GridManager::ClampedSquare(int ci, int cj, int r) const {
    Rect s{ci - r, ci + r, cj - r, cj + r};
    ClampBounds(s.c0, s.c1, s.r0, s.r1);
    return s;
}

template <class F>
void GridManager::VisitRing(int ci, int cj, int r, bool centreInGrid, F&& visit) {
    // Clamped squares nest and grow by at most one cell a side per ring, so
    // the cells new to ring r are its new rows and, between the rows it
    // shares with ring r − 1, its new columns: each cell is visited once.
    const Rect s = ClampedSquare(ci, cj, r);
    const bool hasPrevious = r > 1 || centreInGrid;
    const Rect p = r > 1 ? ClampedSquare(ci, cj, r - 1) : Rect{ci, ci, cj, cj};
    const bool top = !hasPrevious || s.r1 > p.r1;
    const bool bottom = hasPrevious ? s.r0 < p.r0 : s.r0 != s.r1;
    const bool left = !hasPrevious || s.c0 < p.c0;
    const bool right = hasPrevious ? s.c1 > p.c1 : s.c1 != s.c0;
    if (top) {
        for (int i = s.c0; i <= s.c1; ++i)
            visit(CellAt(i, s.r1));
    }
    if (bottom) {
        for (int i = s.c0; i <= s.c1; ++i)
            visit(CellAt(i, s.r0));
    }
    const int low = bottom ? s.r0 + 1 : s.r0;
    const int high = top ? s.r1 - 1 : s.r1;
    if (left) {
        for (int j = low; j <= high; ++j)
            visit(CellAt(s.c0, j));
    }
    if (right) {
        for (int j = low; j <= high; ++j)
            visit(CellAt(s.c1, j));
    }
}

void GridManager::Search(const platform::Vector3& position, EntityType type, float radius,
                         std::vector<IGridEntity*>& list) {
    if (type == EntityType::None)
        return;
    if (list.capacity() < 1)
        list.reserve(10);
    list.clear();
    if (!m_isBuilt)
        return;
    const int k = std::max(RingCount(radius), 2);
    const GridLayerType layer = GetDefaultLayerForEntityType(type);
    int ci = 0;
    int cj = 0;
    GetIndices(position, ci, cj);
    const bool centreInGrid = !IsOutOfBounds(ci, cj);
    if (centreInGrid)
        CellAt(ci, cj).Search(type, layer, list);
    for (int r = 1; r < k; ++r)
        VisitRing(ci, cj, r, centreInGrid, [&](GridCell& cell) { cell.Search(type, layer, list); });
}

void GridManager::Search(const platform::Vector3& position, std::span<const EntityType> types,
                         float radius, std::vector<IGridEntity*>& list) {
    if (types.empty())
        return;
    if (list.capacity() < 1)
        list.reserve(10);
    list.clear();
    if (!m_isBuilt)
        return;
    const int mask = TypeMaskOf(types);
    const int k = std::max(RingCount(radius), 2);
    int ci = 0;
    int cj = 0;
    GetIndices(position, ci, cj);
    const bool centreInGrid = !IsOutOfBounds(ci, cj);
    if (centreInGrid)
        CellAt(ci, cj).Search(mask, list);
    for (int r = 1; r < k; ++r)
        VisitRing(ci, cj, r, centreInGrid, [&](GridCell& cell) { cell.Search(mask, list); });
}

// The ring walk shared by the nearest-entity queries: the centre cell, then
// rings outwards up to the reach, stopping after the first ring that found one.
template <class FindInCell>
IGridEntity* GridManager::FindNearestInRings(const platform::Vector3& position, float radius,
                                             FindInCell&& findInCell) {
    float best = FLT_MAX;
    IGridEntity* closest = nullptr;
    int k = RingCount(radius);
    int ci = 0;
    int cj = 0;
    GetIndices(position, ci, cj);
    const bool centreInGrid = !IsOutOfBounds(ci, cj);
    if (centreInGrid) {
        findInCell(CellAt(ci, cj), best, closest);
        if (closest != nullptr)
            k = 2;
    }
    if (closest == nullptr && k < 2)
        return nullptr;
    for (int r = 1; r < k; ++r) {
        VisitRing(ci, cj, r, centreInGrid,
                  [&](GridCell& cell) { findInCell(cell, best, closest); });
        if (closest != nullptr && r < k - 1)
            break;
    }
    return closest;
}

IGridEntity* GridManager::FindNearest(const platform::Vector3& position, EntityType type,
                                      float radius) {
    if (type == EntityType::None || !m_isBuilt)
        return nullptr;
    const GridLayerType layer = GetDefaultLayerForEntityType(type);
    return FindNearestInRings(position, radius,
                              [&](GridCell& cell, float& best, IGridEntity*& closest) {
                                  cell.FindClosest(position, type, layer, best, closest);
                              });
}

IGridEntity* GridManager::FindNearest(const platform::Vector3& position,
                                      std::span<const EntityType> types, float radius) {
    if (types.empty() || !m_isBuilt)
        return nullptr;
    const int mask = TypeMaskOf(types);
    return FindNearestInRings(position, radius,
                              [&](GridCell& cell, float& best, IGridEntity*& closest) {
                                  cell.FindClosest(position, mask, best, closest);
                              });
}

IGridEntity* GridManager::FindNearest(const platform::Vector3& position, EntityType type,
                                      bool ignoreMaxSpread) {
    return FindNearest(position, type,
                       ignoreMaxSpread ? FLT_MAX : m_cellSize * static_cast<float>(m_maxSpread));
}

IGridEntity* GridManager::FindNearest(const platform::Vector3& position,
                                      std::span<const EntityType> types, bool ignoreMaxSpread) {
    return FindNearest(position, types,
                       ignoreMaxSpread ? FLT_MAX : m_cellSize * static_cast<float>(m_maxSpread));
}

void GridManager::GetAdjacent(const platform::Vector3& position, std::vector<GridCell*>& list) {
    if (list.capacity() <= 8)
        list.reserve(9);
    list.clear();
    if (!m_isBuilt)
        return;
    int ci = 0;
    int cj = 0;
    GetIndices(position, ci, cj);
    for (int di = -1; di <= 1; ++di) {
        for (int dj = -1; dj <= 1; ++dj) {
            if (!IsOutOfBounds(ci + di, cj + dj))
                list.push_back(&CellAt(ci + di, cj + dj));
        }
    }
}

std::vector<GridCell*> GridManager::GetEdge(const platform::Vector3& centre, int radius) {
    std::vector<GridCell*> list;
    list.reserve(40);
    if (!m_isBuilt)
        return list;
    const GridCell& cell = GetCell(centre, true);
    Rect s{cell.GridX() - radius, cell.GridX() + radius, cell.GridY() - radius,
           cell.GridY() + radius};
    ClampBounds(s.c0, s.c1, s.r0, s.r1);
    for (int j = s.r0; j <= s.r1; ++j)
        list.push_back(&CellAt(s.c0, j));
    if (s.c1 != s.c0) {
        for (int j = s.r0; j <= s.r1; ++j)
            list.push_back(&CellAt(s.c1, j));
    }
    for (int i = s.c0 + 1; i < s.c1; ++i)
        list.push_back(&CellAt(i, s.r0));
    if (s.r1 != s.r0) {
        for (int i = s.c0 + 1; i < s.c1; ++i)
            list.push_back(&CellAt(i, s.r1));
    }
    return list;
}

GridCell& GridManager::GetRandomCellInRange(const platform::Vector3& centre, int minimum,
                                            int maximum) {
    int stepX = platform::Random::Range(minimum, maximum);
    int stepY = platform::Random::Range(minimum, maximum);
    if (platform::Random::value() > 0.5f)
        stepX = -stepX;
    if (platform::Random::value() > 0.5f)
        stepY = -stepY;
    const GridCell& cell = GetCell(centre, true);
    return GetCell(cell.GridX() + stepX, cell.GridY() + stepY, true);
}

}  // namespace game
