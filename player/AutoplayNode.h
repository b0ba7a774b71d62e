// The records of automatic play: what the survivor seeks and with which
// weight (AutoplayItem), which secondary items it may heal with
// (AutoplayConsumable), and a place it may walk to (AutoplayNode).
#pragma once

#include <string>

#include "core/grid/IGridEntity.h"
#include "items/definitions/ItemIds.h"
#include "needs/ToolItemSO.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

namespace platform {
class JsonReader;
}

namespace game {

class WorldMapConnection;

enum class AutoplayNodeType : int32_t { Default = 0, Exit = 1 };

struct AutoplayItem {
    // The grid entity's item.
    ItemIds m_type = ItemIds::None;
    float m_weight = 1.0f;
    // Arrival radius.
    float m_radius = 0.5f;
    ToolFamilyTypes m_requiresTool = ToolFamilyTypes::None;
    // What it yields; None for nothing.
    ItemIds m_rewardType = ItemIds::None;
    bool m_hasLootableInventory = false;

    // "m_type", "m_weight", "m_radius", "m_requiresTool", "m_rewardType",
    // "m_hasLootableInventory".
    bool Deserialize(platform::JsonReader& reader);
};

struct AutoplayConsumable {
    ItemIds m_type = ItemIds::None;
    bool m_isHealingItem = true;
    bool m_isCombatSafe = false;

    // "m_type", "m_isHealingItem", "m_isCombatSafe".
    bool Deserialize(platform::JsonReader& reader);
};

struct AutoplayNode {
    // Planar (x, z) distance.
    static float PlanarDistance(const platform::Vector3& a, const platform::Vector3& b);

    // A grid entity (a contextual action or a spawn point): it is reached at
    // its contextual-action source's origin when it has one.
    static AutoplayNode FromEntity(IGridEntity& entity, const platform::Vector3& survivorPosition);
    // A level exit: reached at its safe point when set.
    static AutoplayNode FromConnection(WorldMapConnection& connection,
                                       const platform::Vector3& survivorPosition);
    // The id ("{x:F}_{z:F}_{typeStr}_{type}") and the heuristic from the
    // transform, the type and the entity type's name.
    void Complete(const platform::Vector3& survivorPosition);

    // max(heuristic, path length) - weight: the lower, the better.
    float Score() const;
    bool HasTransform() const { return static_cast<bool>(m_transform); }

    std::string m_id;
    AutoplayNodeType m_type = AutoplayNodeType::Default;
    platform::Ref<platform::Transform> m_transform;
    std::string m_typeStr;
    float m_heuristic = 0.0f;
    float m_pathLength = 0.0f;
    float m_weight = 1.0f;
    float m_radius = 0.25f;
    float m_messageOffset = 0.0f;
    // Why the node got weight 0, for inspection.
    std::string m_message;
};

}  // namespace game
