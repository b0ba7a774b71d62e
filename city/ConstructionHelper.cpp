#include "city/ConstructionHelper.h"

#include <stdexcept>
#include <string>

#include "platform/math/Random.h"

namespace game {

std::vector<CityGridNode> ConstructionHelper::GetBuildingPerimeterNodes(CityGridNode node,
                                                                        int itemXSize,
                                                                        int itemZSize) {
    std::vector<CityGridNode> ring;
    const int left = node.m_x - 1;
    const int bottom = node.m_z - 1;
    const int right = node.m_x + itemXSize;
    const int top = node.m_z + itemZSize;
    const auto add = [&ring](int x, int z) {
        if (x >= 0 && z >= 0 && x < CityGrid::GRID_SIZE && z < CityGrid::GRID_SIZE)
            ring.push_back(CityGridNode{x, z});
    };
    for (int x = left; x < right; ++x)
        add(x, bottom);
    for (int z = bottom; z < top; ++z)
        add(right, z);
    for (int x = right; x > left; --x)
        add(x, top);
    for (int z = top; z > bottom; --z)
        add(left, z);
    return ring;
}

platform::Vector3 ConstructionHelper::GetNearFreePositionForCitySurvivors(const CityGrid& grid) {
    const int startX = platform::Random::Range(SURVIVOR_SEARCH_MIN, SURVIVOR_SEARCH_MAX + 1);
    const int startZ = platform::Random::Range(SURVIVOR_SEARCH_MIN, SURVIVOR_SEARCH_MAX + 1);
    const auto isFree = [&grid](int x, int z) {
        return grid.IsInside(x, z) && grid.GetOccupant(x, z) == nullptr;
    };
    if (isFree(startX, startZ))
        return CityGrid::GetNodePosition(CityGridNode{startX, startZ});
    // Square rings of growing radius around the start, each walked in turn.
    for (int radius = 1; radius < 2 * CityGrid::GRID_SIZE; ++radius) {
        for (const CityGridNode& node :
             GetBuildingPerimeterNodes(CityGridNode{startX - radius + 1, startZ - radius + 1},
                                       2 * radius - 1, 2 * radius - 1)) {
            if (isFree(node.m_x, node.m_z))
                return CityGrid::GetNodePosition(node);
        }
    }
    return CityGrid::GetNodePosition(CityGridNode{startX, startZ});
}

EntityType ConstructionHelper::GetWallEntityType(Directions direction) {
    switch (direction) {
        case Directions::Up:
            return EntityType::WallUp;
        case Directions::Down:
            return EntityType::WallDown;
        case Directions::Right:
            return EntityType::WallRight;
        case Directions::Left:
            return EntityType::WallLeft;
        case Directions::None:
        case Directions::UpRight:
        case Directions::UpLeft:
        case Directions::DownRight:
        case Directions::DownLeft:
            return EntityType::None;
    }
    throw std::out_of_range("direction " + std::to_string(static_cast<int>(direction)) +
                            " is no Directions value");
}

}  // namespace game
