// Grid look-ups of construction: the ring of nodes around a footprint, where
// a new city survivor may stand, and the grid entity a wall side is.
#pragma once

#include <vector>

#include "city/CityGrid.h"
#include "city/Directions.h"
#include "core/grid/IGridEntity.h"
#include "platform/math/Vector3.h"

namespace game {

class ConstructionHelper {
public:
    // Where the search for a free node starts: x and z drawn in this range,
    // both ends included.
    static constexpr int SURVIVOR_SEARCH_MIN = 7;
    static constexpr int SURVIVOR_SEARCH_MAX = 31;

    // The nodes around an xSize × zSize footprint from that node, inside the
    // grid: the row below from left to right, the right column upwards, the
    // row above from right to left, the left column downwards.
    static std::vector<CityGridNode> GetBuildingPerimeterNodes(CityGridNode node, int itemXSize,
                                                               int itemZSize);
    // From a node at random x and z, a spiral outwards to the first node no
    // piece covers; its position at ground level. The start node's position
    // when every node is covered.
    static platform::Vector3 GetNearFreePositionForCitySurvivors(const CityGrid& grid);
    // Up WallUp, Down WallDown, Right WallRight, Left WallLeft, the other
    // directions None. Throws std::out_of_range for a value outside the
    // enumeration.
    static EntityType GetWallEntityType(Directions direction);
};

}  // namespace game
