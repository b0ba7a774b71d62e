// Helpers over the grid's types: layer lists, type masks and searches over
// entity lists and lists of cells.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "core/grid/GridCell.h"
#include "core/grid/IGridEntity.h"

namespace game {

class GridExtensionMethods {
public:
    // Every GridLayerType value in declaration order.
    static constexpr std::array<GridLayerType, 5> GRID_LAYERS = {
        GridLayerType::None, GridLayerType::Enemy, GridLayerType::Friendly, GridLayerType::CleanUp,
        GridLayerType::Other};

    // The largest value of the value's enum type + 1, or 0 when it is below 1.
    static constexpr int IndexCount(GridLayerType) { return 4; }
    static constexpr int IndexCount(EntityType) { return 17; }
    static constexpr int IndexCount(EntityIconType) { return 60; }

    // The OR of 1 << type; negative types are skipped.
    static int ToTypeMask(std::span<const EntityType> types);

    // Appends the entities of the list that match; a missing list adds nothing.
    static void Search(const std::vector<IGridEntity*>* entities, int typeMask,
                       std::vector<IGridEntity*>& result);
    static void Search(const std::vector<IGridEntity*>* entities, EntityType type,
                       std::vector<IGridEntity*>& result);
    // Clears the result, then appends the entities of exactly the type from
    // every layer of the non-empty real cells, or from the type's default
    // layer only when checkAllLayers is off. Type None finds nothing.
    static void Search(std::span<GridCell* const> cells, EntityType type,
                       std::vector<IGridEntity*>& result, bool checkAllLayers);
    // Clears the result, then every layer of the cells with the mask test.
    static void Search(std::span<GridCell* const> cells, int typeMask,
                       std::vector<IGridEntity*>& result);
};

}  // namespace game
