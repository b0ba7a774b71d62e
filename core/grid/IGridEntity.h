// Anything the spatial grid files by cell and layer: its kind, layer, cell,
// position and the near-zone mask of the cell it lies in.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "core/grid/EntityIconType.h"
#include "platform/math/Vector3.h"

namespace platform {
class GameObject;
}

namespace game {

// Kind of a grid entity; each value is also its bit number in type masks.
enum class EntityType : int32_t {
    None = 0,
    Player = 1,
    Ally = 2,
    Enemy = 3,
    EnemyHuman = 4,
    ContextualAction = 5,
    Obstacle = 6,
    SpawnPoint = 7,
    Building = 8,
    WallUp = 9,
    WallDown = 10,
    WallRight = 11,
    WallLeft = 12,
    Anchorable = 13,
    SoftCollider = 14,
    CityDecoration = 15,
    SplineData = 16,
};

// One entity list per layer in every cell.
enum class GridLayerType : int32_t { None = -1, Enemy = 0, Friendly = 1, CleanUp = 2, Other = 3 };

inline constexpr std::pair<std::string_view, EntityType> kEntityTypeNames[] = {
    {"None", EntityType::None},
    {"Player", EntityType::Player},
    {"Ally", EntityType::Ally},
    {"Enemy", EntityType::Enemy},
    {"EnemyHuman", EntityType::EnemyHuman},
    {"ContextualAction", EntityType::ContextualAction},
    {"Obstacle", EntityType::Obstacle},
    {"SpawnPoint", EntityType::SpawnPoint},
    {"Building", EntityType::Building},
    {"WallUp", EntityType::WallUp},
    {"WallDown", EntityType::WallDown},
    {"WallRight", EntityType::WallRight},
    {"WallLeft", EntityType::WallLeft},
    {"Anchorable", EntityType::Anchorable},
    {"SoftCollider", EntityType::SoftCollider},
    {"CityDecoration", EntityType::CityDecoration},
    {"SplineData", EntityType::SplineData},
};
constexpr std::span<const std::pair<std::string_view, EntityType>> EnumNames(EntityType) {
    return kEntityTypeNames;
}

inline constexpr std::pair<std::string_view, GridLayerType> kGridLayerTypeNames[] = {
    {"None", GridLayerType::None},         {"Enemy", GridLayerType::Enemy},
    {"Friendly", GridLayerType::Friendly}, {"CleanUp", GridLayerType::CleanUp},
    {"Other", GridLayerType::Other},
};
constexpr std::span<const std::pair<std::string_view, GridLayerType>> EnumNames(GridLayerType) {
    return kGridLayerTypeNames;
}

// Contract: an entity leaves the grid (RemoveFromGrid) before it goes away;
// the grid's cells keep plain pointers to the entities filed in them.
class IGridEntity {
public:
    virtual ~IGridEntity() = default;

    virtual EntityType Type() const = 0;
    virtual void SetType(EntityType type) = 0;
    virtual EntityIconType Icon() const = 0;
    virtual void SetIcon(EntityIconType icon) = 0;
    virtual GridLayerType Layer() const = 0;
    virtual void SetLayer(GridLayerType layer) = 0;
    virtual platform::Vector3 position() = 0;
    // The cell indices under which the entity is filed (−1 while it is not).
    virtual int GridX() const = 0;
    virtual int GridY() const = 0;
    virtual bool IsComponent() const = 0;
    virtual int NearZoneMask() const = 0;
    virtual void SetNearZoneMask(int mask) = 0;
    // Its scene object when it is a component, else null.
    virtual platform::GameObject* SceneObject() const = 0;
    virtual void RemoveFromGrid() = 0;
    virtual void CleanUp() = 0;
};

}  // namespace game
