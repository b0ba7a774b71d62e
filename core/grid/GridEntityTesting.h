// A plain grid entity for tests and benches: filed by hand on a grid, with
// its type, layer (the type's default), position and grid bookkeeping in
// public fields, counting its clean-ups.
#pragma once

#include "core/grid/GridEntity.h"
#include "core/grid/GridManager.h"
#include "platform/math/Vector3.h"

namespace game {

class PlainGridEntity : public IGridEntity {
public:
    PlainGridEntity(EntityType type, platform::Vector3 position)
        : m_type(type),
          m_layer(GridManager::GetDefaultLayerForEntityType(type)),
          m_position(position) {}
    EntityType Type() const override { return m_type; }
    void SetType(EntityType type) override { m_type = type; }
    EntityIconType Icon() const override { return EntityIconType::None; }
    void SetIcon(EntityIconType) override {}
    GridLayerType Layer() const override { return m_layer; }
    void SetLayer(GridLayerType layer) override { m_layer = layer; }
    platform::Vector3 position() override { return m_position; }
    int GridX() const override { return m_gridX; }
    int GridY() const override { return m_gridY; }
    bool IsComponent() const override { return m_object != nullptr; }
    int NearZoneMask() const override { return m_mask; }
    void SetNearZoneMask(int mask) override { m_mask = mask; }
    platform::GameObject* SceneObject() const override { return m_object; }
    void RemoveFromGrid() override {}
    void CleanUp() override { ++m_cleanUps; }

    // Moves the entity and files it again where it now stands.
    void MoveTo(GridManager& grid, platform::Vector3 position) {
        m_position = position;
        grid.RefreshGridPosition(this, position, m_gridX, m_gridY, m_mask);
    }

    EntityType m_type;
    GridLayerType m_layer;
    platform::Vector3 m_position;
    int m_gridX = -1;
    int m_gridY = -1;
    int m_mask = 0;
    int m_cleanUps = 0;
    platform::GameObject* m_object = nullptr;
};

}  // namespace game
