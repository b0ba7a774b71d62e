// The city's construction grid: which placed piece covers each node, which
// nodes a survivor may walk and which node sides a wall closes. The path graph
// is built on this walkable map and follows its change notices.
#pragma once

#include <string_view>
#include <vector>

#include "city/Directions.h"
#include "platform/core/Event.h"
#include "platform/math/Vector3.h"

namespace game {

class BuildingData;
class CityData;
class CityItemData;
class CityItemSO;

// A node of the grid by its indices.
struct CityGridNode {
    int m_x = 0;
    int m_z = 0;
    bool operator==(const CityGridNode&) const = default;
};

// A block of nodes whose walkable state may have changed.
struct CityGridArea {
    int m_x = 0;
    int m_z = 0;
    int m_xSize = 0;
    int m_zSize = 0;
};

// Why a piece may or may not go where it is asked to.
enum class PlacementResult {
    Ok,
    UnknownItem,     // no city item definition of that id
    OutOfBounds,     // part of the footprint lies outside the grid
    NodeTaken,       // another piece covers a node of the footprint
    InsideBuilding,  // a building covers the node; only its anchor places take items
    SideTaken,       // a wall or fence door closes that side already, or one
                     // crosses the footprint
    BadRotation,     // walls and fence doors stand on a side: Up, Down, Right or Left
    NotRotatable,    // buildings keep their turn: the save does not hold it
    BuildingExists,  // the city has a building of that kind
    WallsLimit,
    SmallDoorLimit,
    BigDoorLimit,
    ChestLimit,
    NoAnchorPlace,     // the building has no free anchor place of that index
    NotAllowedInside,  // the definition may not stand inside a building
    NotInCity,         // the record is not one of the city's
};

class CityGrid {
public:
    // The city scene's grid: 32 × 32 nodes of one world unit from the origin.
    static constexpr int GRID_SIZE = 32;
    static constexpr float NODE_SIZE = 1.0f;

    CityGrid();

    // Forgets every piece and marks every piece of the record, buildings
    // first. Records overlapping one placed before them stay in the city but
    // not on the grid, and are logged. Call it whenever the record is
    // replaced: the grid refers to the record's items.
    void Build(const CityData& city);
    void Clear();

    bool IsInside(int x, int z) const { return x >= 0 && z >= 0 && x < GRID_SIZE && z < GRID_SIZE; }
    // False outside the grid.
    bool IsWalkable(int x, int z) const;
    bool IsWalkable(CityGridNode node) const { return IsWalkable(node.m_x, node.m_z); }
    // Whether the node lies under a building (the sheltered part of the city).
    bool IsSaveArea(int x, int z) const;
    // Whether a survivor may step from the node to its neighbour on that side:
    // both walkable and no intact wall on the side between them.
    bool CanCross(int x, int z, Directions side) const;
    // The building or free-standing item covering the node; null when none
    // or outside the grid.
    const CityItemData* GetOccupant(int x, int z) const;
    // The wall or fence door on that side of the node; null when none.
    const CityItemData* GetSidePiece(int x, int z, Directions side) const;
    // The placed building that houses the bench of that crafting id; null
    // when the grid holds none.
    const BuildingData* GetBuildingWithBenchUID(std::string_view benchUniqueId) const;

    // A building's node: its grid position.
    static CityGridNode GetNode(const CityItemData& item);
    // The node's centre at ground level.
    static platform::Vector3 GetNodePosition(CityGridNode node);

    // The nodes a definition covers at that place and turn: xSize × zSize
    // from the node up and right, the sizes swapped for Left and Right.
    static void GetFootprint(const CityItemSO& item, Directions rotation, int& xSize, int& zSize);
    // Whether a wall or fence door of that category stands on a node side.
    static bool IsSidePiece(const CityItemSO& item);

    // The grid's rules for that piece there: bounds, free nodes or side, and
    // the turn a side piece needs. `ignore` is a piece being moved or turned,
    // whose own nodes count as free.
    PlacementResult CanPlace(const CityItemSO& item, int x, int z, Directions rotation,
                             const CityItemData* ignore = nullptr) const;
    // Marks the record's piece (its place and turn); refused without a change
    // when the rules refuse it.
    PlacementResult Place(const CityItemData& record, const CityItemSO& item);
    // Unmarks the record's piece and restores the walkable and save-area
    // state of its nodes; false when the grid does not hold it.
    bool Remove(const CityItemData& record);
    // Takes up a wall's destroyed or repaired state: a broken wall leaves its
    // side open. False when the grid does not hold the record.
    bool Refresh(const CityItemData& record);

    // The commander view's overlay of the grid's nodes: shown on entering
    // the view, hidden on leaving it.
    void ActivateGridView() { m_gridViewActive = true; }
    void DeactivateGridView() { m_gridViewActive = false; }
    bool IsGridViewActive() const { return m_gridViewActive; }

    // Raised with the nodes whose walkable state may have changed after a
    // piece was placed, moved or removed.
    platform::Event<const CityGridArea&>& OnWalkableChanged() { return m_onWalkableChanged; }

private:
    bool m_gridViewActive = false;
    struct Node {
        // Compared, never read: the grid does not own the records.
        const CityItemData* m_occupant = nullptr;
        bool m_isBuilding = false;
        bool m_isWalkable = true;
        bool m_isSaveArea = false;
    };
    struct Side {
        const CityItemData* m_piece = nullptr;
        // An intact wall closes its side; a fence door or a broken wall does not.
        bool m_closed = false;
    };
    // What the grid remembers of a placed piece, to take it out again.
    struct Placed {
        const CityItemData* m_record = nullptr;
        CityGridArea m_area;
        int m_x = 0;
        int m_z = 0;
        bool m_isSide = false;
        bool m_isWall = false;
        Directions m_side = Directions::None;
    };

    Node* NodeAt(int x, int z);
    const Node* NodeAt(int x, int z) const;
    // The side slot shared by the node and its neighbour on that side; null
    // for a side that is no Up, Down, Right or Left or lies outside the grid.
    Side* SideAt(int x, int z, Directions side);
    const Side* SideAt(int x, int z, Directions side) const;
    void Mark(const CityItemData& record, const CityItemSO& item);
    void Notify(const CityGridArea& area);

    std::vector<Node> m_nodes;
    // Sides between rows (GRID_SIZE × (GRID_SIZE + 1)) and between columns
    // ((GRID_SIZE + 1) × GRID_SIZE), the grid's border included.
    std::vector<Side> m_rowSides;
    std::vector<Side> m_columnSides;
    std::vector<Placed> m_placed;
    platform::Event<const CityGridArea&> m_onWalkableChanged;
};

}  // namespace game
