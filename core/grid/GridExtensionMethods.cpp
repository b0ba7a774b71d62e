#include "core/grid/GridExtensionMethods.h"

#include "core/grid/GridManager.h"

namespace game {

int GridExtensionMethods::ToTypeMask(std::span<const EntityType> types) {
    int mask = 0;
    for (EntityType type : types) {
        const int bit = static_cast<int>(type);
        if (bit >= 0 && bit < 32)
            mask |= 1 << bit;
    }
    return mask;
}

void GridExtensionMethods::Search(const std::vector<IGridEntity*>* entities, int typeMask,
                                  std::vector<IGridEntity*>& result) {
    if (entities == nullptr)
        return;
    for (IGridEntity* entity : *entities) {
        const int bit = static_cast<int>(entity->Type());
        if (bit >= 0 && bit < 32 && (typeMask & (1 << bit)) != 0)
            result.push_back(entity);
    }
}

void GridExtensionMethods::Search(const std::vector<IGridEntity*>* entities, EntityType type,
                                  std::vector<IGridEntity*>& result) {
    if (entities == nullptr)
        return;
    for (IGridEntity* entity : *entities) {
        if (entity->Type() == type)
            result.push_back(entity);
    }
}

void GridExtensionMethods::Search(std::span<GridCell* const> cells, EntityType type,
                                  std::vector<IGridEntity*>& result, bool checkAllLayers) {
    if (result.capacity() < 5)
        result.reserve(5);
    result.clear();
    if (type == EntityType::None)
        return;
    const GridLayerType defaultLayer = GridManager::GetDefaultLayerForEntityType(type);
    for (const GridCell* cell : cells) {
        if (cell == nullptr || cell->IsNull() || cell->IsEmpty())
            continue;
        if (!checkAllLayers) {
            cell->Search(type, defaultLayer, result);
            continue;
        }
        for (GridLayerType layer : GRID_LAYERS) {
            if (static_cast<int>(layer) >= 0)
                cell->Search(type, layer, result);
        }
    }
}

void GridExtensionMethods::Search(std::span<GridCell* const> cells, int typeMask,
                                  std::vector<IGridEntity*>& result) {
    result.clear();
    for (const GridCell* cell : cells) {
        if (cell != nullptr)
            cell->Search(typeMask, result);
    }
}

}  // namespace game
