/*
 * Keeps the walkable map of the city as one array of nodes and two arrays of the sides between
 * them. A piece passes CanPlace before Mark writes it into those arrays and adds an entry to the
 * placed list; Remove and Refresh later work from that entry. Build, Place, Remove and Refresh
 * send their change notice only after the arrays are up to date, so a listener that queries the
 * grid sees the new state. Records are held by address and not owned, so a record must be removed,
 * or the grid cleared or rebuilt, before it is destroyed.
 */
#include "city/CityGrid.h"

#include <algorithm>
#include <cstdlib>

#include "city/CityData.h"
#include "city/CityItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"

namespace game {

namespace {

bool IsSideDirection(Directions side) {
    return side == Directions::Up || side == Directions::Down || side == Directions::Right ||
           side == Directions::Left;
}

// Up is +z and Right is +x. The result may lie outside the grid, so callers check it or pass it to
// a query that does; any other direction leaves the node unchanged.
void Step(Directions side, int& x, int& z) {
    switch (side) {
        case Directions::Up:
            ++z;
            break;
        case Directions::Down:
            --z;
            break;
        case Directions::Right:
            ++x;
            break;
        case Directions::Left:
            --x;
            break;
        default:
            break;
    }
}

// Decided by the type of the record, not by its definition: a plain CityItemData is no building
// whatever its item id.
bool IsBuildingRecord(const CityItemData* record) {
    return dynamic_cast<const BuildingData*>(record) != nullptr;
}

// Names the results Build can meet; those of other rules fall to the default.
const char* ResultName(PlacementResult result) {
    switch (result) {
        case PlacementResult::Ok:
            return "ok";
        case PlacementResult::UnknownItem:
            return "no city item definition";
        case PlacementResult::OutOfBounds:
            return "outside the grid";
        case PlacementResult::NodeTaken:
            return "node taken";
        case PlacementResult::InsideBuilding:
            return "inside a building";
        case PlacementResult::SideTaken:
            return "side taken";
        case PlacementResult::BadRotation:
            return "no side turn";
        default:
            return "refused";
    }
}

}  // namespace

// 32 × 32 gives 1024 nodes, and each side array has 32 × 33 = 1056 slots, since n nodes in a line
// have n + 1 sides. The sizes stay fixed, as the index formulas below rely on them.
CityGrid::CityGrid()
    : m_nodes(GRID_SIZE * GRID_SIZE),
      m_rowSides(GRID_SIZE * (GRID_SIZE + 1)),
      m_columnSides((GRID_SIZE + 1) * GRID_SIZE) {}

// Resets the contents without a notice, so a caller that uses it alone leaves listeners with the
// old map.
void CityGrid::Clear() {
    std::fill(m_nodes.begin(), m_nodes.end(), Node{});
    std::fill(m_rowSides.begin(), m_rowSides.end(), Side{});
    std::fill(m_columnSides.begin(), m_columnSides.end(), Side{});
    m_placed.clear();
}

void CityGrid::Build(const CityData& city) {
    Clear();
    const ItemDatabase* database = ItemDatabase::Instance();
    // Each record is tested against those marked before it, so of two overlapping ones the earlier
    // in the lists wins. Without a database no definition is found and every record is logged as
    // unknown.
    const auto mark = [&](const CityItemData& record) {
        const CityItemSO* item =
            database != nullptr ? database->GetItem<CityItemSO>(record.m_itemId) : nullptr;
        const PlacementResult result =
            item != nullptr
                ? CanPlace(*item, record.m_nodeXIndex, record.m_nodeZIndex, record.m_rotation)
                : PlacementResult::UnknownItem;
        if (result == PlacementResult::Ok) {
            Mark(record, *item);
            return;
        }
        platform::Debug::LogWarning(
            platform::Format("[City] {0} at {1}, {2} is not on the grid: {3}", record.m_uniqueId,
                             record.m_nodeXIndex, record.m_nodeZIndex, ResultName(result)));
    };
    // Items on anchor places are not marked: they stand inside the building, whose own mark
    // already covers the nodes.
    for (const auto& building : city.m_buildingData) {
        if (building != nullptr)
            mark(*building);
    }
    for (const auto& item : city.m_cityItemsData) {
        if (item != nullptr)
            mark(*item);
    }
    // One notice for the whole grid, which also covers nodes that were taken before and are free
    // now.
    Notify(CityGridArea{0, 0, GRID_SIZE, GRID_SIZE});
}

// Nodes are stored row by row along x: node (3, 2) is entry 2 * 32 + 3 = 67. Outside the grid the
// result is null, which the public queries turn into false or null.
CityGrid::Node* CityGrid::NodeAt(int x, int z) {
    return IsInside(x, z) ? &m_nodes[static_cast<size_t>(z * GRID_SIZE + x)] : nullptr;
}

const CityGrid::Node* CityGrid::NodeAt(int x, int z) const {
    return IsInside(x, z) ? &m_nodes[static_cast<size_t>(z * GRID_SIZE + x)] : nullptr;
}

CityGrid::Side* CityGrid::SideAt(int x, int z, Directions side) {
    // Casting the const away is allowed because this overload runs on a non-const grid, which owns
    // the slot.
    return const_cast<Side*>(static_cast<const CityGrid*>(this)->SideAt(x, z, side));
}

const CityGrid::Side* CityGrid::SideAt(int x, int z, Directions side) const {
    if (!IsInside(x, z))
        return nullptr;
    // Neighbours reach the same slot from both sides. Up of (3, 2) and Down of (3, 3) are both row
    // side 3 * 32 + 3 = 99; Right of (3, 2) and Left of (4, 2) are both column side 2 * 33 + 4 =
    // 70. A border side can be reached only from the node inside.
    switch (side) {
        case Directions::Up:
            return &m_rowSides[static_cast<size_t>((z + 1) * GRID_SIZE + x)];
        case Directions::Down:
            return &m_rowSides[static_cast<size_t>(z * GRID_SIZE + x)];
        case Directions::Right:
            return &m_columnSides[static_cast<size_t>(z * (GRID_SIZE + 1) + x + 1)];
        case Directions::Left:
            return &m_columnSides[static_cast<size_t>(z * (GRID_SIZE + 1) + x)];
        default:
            return nullptr;
    }
}

bool CityGrid::IsWalkable(int x, int z) const {
    const Node* node = NodeAt(x, z);
    return node != nullptr && node->m_isWalkable;
}

bool CityGrid::IsSaveArea(int x, int z) const {
    const Node* node = NodeAt(x, z);
    return node != nullptr && node->m_isSaveArea;
}

bool CityGrid::CanCross(int x, int z, Directions side) const {
    const Side* between = SideAt(x, z, side);
    // A null side means a node outside the grid or a direction that is no side.
    if (between == nullptr || between->m_closed || !IsWalkable(x, z))
        return false;
    int nx = x, nz = z;
    Step(side, nx, nz);
    // Beyond the border nothing is walkable, so the city cannot be left even where no wall stands.
    return IsWalkable(nx, nz);
}

const CityItemData* CityGrid::GetOccupant(int x, int z) const {
    const Node* node = NodeAt(x, z);
    return node != nullptr ? node->m_occupant : nullptr;
}

const CityItemData* CityGrid::GetSidePiece(int x, int z, Directions side) const {
    const Side* slot = SideAt(x, z, side);
    return slot != nullptr ? slot->m_piece : nullptr;
}

CityGridNode CityGrid::GetNode(const CityItemData& item) {
    return CityGridNode{item.m_nodeXIndex, item.m_nodeZIndex};
}

// Node (3, 2) has its centre at x 3.5 and z 2.5; the half moves the point from the node's corner
// to its middle.
platform::Vector3 CityGrid::GetNodePosition(CityGridNode node) {
    return platform::Vector3((static_cast<float>(node.m_x) + 0.5f) * NODE_SIZE, 0.0f,
                             (static_cast<float>(node.m_z) + 0.5f) * NODE_SIZE);
}

void CityGrid::GetFootprint(const CityItemSO& item, Directions rotation, int& xSize, int& zSize) {
    // A 2 × 3 piece covers 3 × 2 nodes when turned Left or Right. Its lowest corner stays at the
    // given node, so it does not turn about its centre.
    const bool turned = rotation == Directions::Left || rotation == Directions::Right;
    xSize = turned ? item.ZSize() : item.XSize();
    zSize = turned ? item.XSize() : item.ZSize();
}

bool CityGrid::IsSidePiece(const CityItemSO& item) {
    return item.Category() == ItemCategories::Wall || item.Category() == ItemCategories::Door;
}

PlacementResult CityGrid::CanPlace(const CityItemSO& item, int x, int z, Directions rotation,
                                   const CityItemData* ignore) const {
    if (IsSidePiece(item)) {
        // Tested before the side lookup, so that a null side below can only mean a node outside
        // the grid.
        if (!IsSideDirection(rotation))
            return PlacementResult::BadRotation;
        const Side* side = SideAt(x, z, rotation);
        if (side == nullptr)
            return PlacementResult::OutOfBounds;
        // The slot counts as taken even by a fence door or a broken wall, which do not close it.
        if (side->m_piece != nullptr && side->m_piece != ignore)
            return PlacementResult::SideTaken;
        int nx = x, nz = z;
        Step(rotation, nx, nz);
        // Only a side with the same building on both nodes is refused. A wall along a building's
        // outer edge, or between two buildings, is allowed, since the occupants differ.
        const CityItemData* here = GetOccupant(x, z);
        if (here != nullptr && here != ignore && here == GetOccupant(nx, nz) &&
            NodeAt(x, z)->m_isBuilding)
            return PlacementResult::InsideBuilding;
        return PlacementResult::Ok;
    }
    int xSize = 1, zSize = 1;
    GetFootprint(item, rotation, xSize, zSize);
    // A piece 3 nodes wide fits at x = 29, as 29 + 3 is 32, but not at x = 30. The node and side
    // lookups below rely on this check and do not test for null.
    if (x < 0 || z < 0 || x + xSize > GRID_SIZE || z + zSize > GRID_SIZE)
        return PlacementResult::OutOfBounds;
    const bool anchorable = item.Category() == ItemCategories::Anchorable;
    for (int j = 0; j < zSize; ++j) {
        for (int i = 0; i < xSize; ++i) {
            const Node* node = NodeAt(x + i, z + j);
            if (node->m_occupant == nullptr || node->m_occupant == ignore)
                continue;
            // An anchorable piece gets its own answer over a building, because it could go on an
            // anchor place there; other pieces just find the node taken.
            return anchorable && node->m_isBuilding ? PlacementResult::InsideBuilding
                                                    : PlacementResult::NodeTaken;
        }
    }
    // A wall between two nodes of the footprint would stand inside the piece.
    for (int j = 0; j < zSize; ++j) {
        for (int i = 0; i < xSize; ++i) {
            // Only sides between two nodes of the footprint matter. For a 2 × 1 piece at (4, 4)
            // the right side of (4, 4) must be free, while the right side of (5, 4) is its outer
            // edge and may hold a wall.
            const Side* right = SideAt(x + i, z + j, Directions::Right);
            const Side* up = SideAt(x + i, z + j, Directions::Up);
            if (i + 1 < xSize && right->m_piece != nullptr && right->m_piece != ignore)
                return PlacementResult::SideTaken;
            if (j + 1 < zSize && up->m_piece != nullptr && up->m_piece != ignore)
                return PlacementResult::SideTaken;
        }
    }
    return PlacementResult::Ok;
}

// Writes without checking, so it may run only after CanPlace returned Ok for the same place and
// turn; otherwise the lookups could give null or another piece's marks be overwritten.
void CityGrid::Mark(const CityItemData& record, const CityItemSO& item) {
    Placed placed;
    placed.m_record = &record;
    const int x = record.m_nodeXIndex;
    const int z = record.m_nodeZIndex;
    // Place and side are copied so that Remove clears the right slots even when the record has
    // been moved or turned in the meantime.
    placed.m_x = x;
    placed.m_z = z;
    if (IsSidePiece(item)) {
        Side* side = SideAt(x, z, record.m_rotation);
        side->m_piece = &record;
        // A fence door or destroyed wall keeps the slot but leaves the way open.
        side->m_closed = item.Category() == ItemCategories::Wall && !record.m_isDestroyed;
        placed.m_isSide = true;
        placed.m_isWall = item.Category() == ItemCategories::Wall;
        placed.m_side = record.m_rotation;
        // The node and its neighbour across the side, as far as they lie inside.
        int nx = x, nz = z;
        Step(record.m_rotation, nx, nz);
        if (!IsInside(nx, nz)) {
            nx = x;
            nz = z;
        }
        // The smaller index is the origin, as the neighbour may lie left or below. A wall Up of
        // (3, 2) gives the area (3, 2) of size 1 × 2; one Left of (0, 5) has no neighbour inside
        // and gives (0, 5) of size 1 × 1.
        placed.m_area = CityGridArea{std::min(x, nx), std::min(z, nz), 1 + std::abs(nx - x),
                                     1 + std::abs(nz - z)};
    } else {
        int xSize = 1, zSize = 1;
        GetFootprint(item, record.m_rotation, xSize, zSize);
        const bool building = IsBuildingRecord(&record);
        // A definition that is no anchorable closes its nodes as well, so only a small anchorable
        // outside a building record stays walkable.
        const auto* anchorable = dynamic_cast<const AnchorableSO*>(&item);
        // Buildings and anchorables that fill their node close it; smaller
        // anchorables leave room to walk by.
        const bool closes = building || (anchorable != nullptr && anchorable->FillAllNode()) ||
                            anchorable == nullptr;
        for (int j = 0; j < zSize; ++j) {
            for (int i = 0; i < xSize; ++i) {
                Node* node = NodeAt(x + i, z + j);
                node->m_occupant = &record;
                node->m_isBuilding = building;
                node->m_isWalkable = !closes;
                node->m_isSaveArea = building;
            }
        }
        placed.m_area = CityGridArea{x, z, xSize, zSize};
    }
    m_placed.push_back(placed);
}

PlacementResult CityGrid::Place(const CityItemData& record, const CityItemSO& item) {
    // A record can be on the grid once. Without this test, one whose position changed could be
    // marked a second time at its new place, so a move needs Remove before Place.
    const bool known = std::any_of(m_placed.begin(), m_placed.end(), [&](const Placed& placed) {
        return placed.m_record == &record;
    });
    if (known)
        return PlacementResult::NodeTaken;
    const PlacementResult result =
        CanPlace(item, record.m_nodeXIndex, record.m_nodeZIndex, record.m_rotation);
    if (result != PlacementResult::Ok)
        return result;
    Mark(record, item);
    // The last entry is the one Mark has just added.
    Notify(m_placed.back().m_area);
    return PlacementResult::Ok;
}

bool CityGrid::Remove(const CityItemData& record) {
    const auto found = std::find_if(m_placed.begin(), m_placed.end(), [&](const Placed& placed) {
        return placed.m_record == &record;
    });
    if (found == m_placed.end())
        return false;
    // Copied because erasing invalidates the iterator, and the entry is still needed to clear the
    // marks.
    const Placed placed = *found;
    m_placed.erase(found);
    if (placed.m_isSide) {
        *SideAt(placed.m_x, placed.m_z, placed.m_side) = Side{};
    } else {
        // Resetting whole nodes cannot hurt another piece, since CanPlace lets no two pieces share
        // a node.
        for (int j = 0; j < placed.m_area.m_zSize; ++j) {
            for (int i = 0; i < placed.m_area.m_xSize; ++i)
                *NodeAt(placed.m_area.m_x + i, placed.m_area.m_z + j) = Node{};
        }
    }
    Notify(placed.m_area);
    return true;
}

bool CityGrid::Refresh(const CityItemData& record) {
    const auto found = std::find_if(m_placed.begin(), m_placed.end(), [&](const Placed& placed) {
        return placed.m_record == &record;
    });
    if (found == m_placed.end())
        return false;
    // Other pieces have no destroyed state on the grid: nothing changes for them and no notice
    // goes out, yet the answer is true because the grid holds them.
    if (found->m_isSide) {
        SideAt(found->m_x, found->m_z, found->m_side)->m_closed =
            found->m_isWall && !record.m_isDestroyed;
        Notify(found->m_area);
    }
    return true;
}

const BuildingData* CityGrid::GetBuildingWithBenchUID(std::string_view benchUniqueId) const {
    // Reads the records themselves, where Remove only compares addresses, so every placed record
    // must still be alive here.
    for (const Placed& placed : m_placed) {
        const auto* building = dynamic_cast<const BuildingData*>(placed.m_record);
        // The id is compared first, so the bench lookup in the item database runs only for a
        // match.
        if (building != nullptr && building->CraftingId() == benchUniqueId && building->HasBench())
            return building;
    }
    return nullptr;
}

void CityGrid::Notify(const CityGridArea& area) {
    m_onWalkableChanged.Invoke(area);
}

}  // namespace game
