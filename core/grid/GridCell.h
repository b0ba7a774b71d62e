// One square cell of the spatial grid: its entities by layer and the mask of
// the near zones that cover it.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/grid/IGridEntity.h"

namespace game {

// The entities of one layer of a cell, in insertion order; the list is made
// on the first entity.
struct GridLayer {
    static constexpr int CAPACITY = 5;
    bool m_isInit = false;
    bool m_hasAny = false;
    std::vector<IGridEntity*> m_list;
};

class GridCell {
public:
    // The largest GridLayerType value + 1.
    static constexpr int m_layerCount = 4;

    GridCell() = default;
    GridCell(float x, float z, int gridX, int gridY)
        : m_x(x), m_z(z), m_gridX(gridX), m_gridY(gridY) {}

    // A cell with indices (0, 0) and centre (0, 0), flagged null: it stands
    // for any place outside the grid and never holds an entity.
    static GridCell Null();

    bool IsEmpty() const { return m_isEmpty; }
    bool IsNull() const { return m_isNull; }
    int GridX() const { return m_gridX; }
    int GridY() const { return m_gridY; }
    float x() const { return m_x; }
    float z() const { return m_z; }
    int NearZoneMask() const { return m_nearZoneMask; }
    // Dropping to 0 first cleans up the CleanUp layer; then every entity of
    // the cell takes the value, even when it is unchanged.
    void SetNearZoneMask(int value);

    // No duplicate test; an entity whose layer lies outside [0, 3] is ignored.
    void Add(IGridEntity* entity);
    // Removes the first occurrence; true when the entity was in the cell.
    bool Remove(IGridEntity* entity);

    // Null for the null cell, a layer outside range or a list never made.
    const std::vector<IGridEntity*>* GetList(GridLayerType layer) const;
    IGridEntity* GetEntityAtIndex(int index, GridLayerType layer) const;
    int GetCount(GridLayerType layer) const;
    void ForEach(const std::function<void(IGridEntity*)>& callback) const;

    // Appends every entity whose type's bit is in the mask, all layers.
    void Search(int typeMask, std::vector<IGridEntity*>& list) const;
    // Appends the entities of exactly that type from its default layer.
    void Search(EntityType type, std::vector<IGridEntity*>& list) const;
    void Search(EntityType type, GridLayerType layer, std::vector<IGridEntity*>& list) const;

    // Squared 3-D distances; only a strictly smaller one replaces closest.
    void FindClosest(const platform::Vector3& position, int typeMask, float& minSqrDistance,
                     IGridEntity*& closest) const;
    void FindClosest(const platform::Vector3& position, EntityType type, GridLayerType layer,
                     float& minSqrDistance, IGridEntity*& closest) const;

    // Empties every layer; the empty flag is left as it is.
    void Clear();
    // Calls CleanUp on the entities of the CleanUp layer.
    void CleanUp();

    std::string ToString() const;

private:
    static bool LayerInRange(GridLayerType layer) {
        return static_cast<int>(layer) >= 0 && static_cast<int>(layer) < m_layerCount;
    }
    const GridLayer* LayerOf(GridLayerType layer) const {
        return &m_layers[static_cast<size_t>(layer)];
    }

    float m_x = 0.0f;
    float m_z = 0.0f;
    int m_gridX = 0;
    int m_gridY = 0;
    bool m_isNull = false;
    bool m_isEmpty = true;
    int m_nearZoneMask = 0;
    std::array<GridLayer, m_layerCount> m_layers;
};

}  // namespace game
