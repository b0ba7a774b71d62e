/*
 * Reads the item and consumable records of automatic play from JSON and turns grid entities and
 * level exits into nodes that can be ranked. Both factories pick a transform and set the type
 * first, then call Complete, which derives the id and the straight-line heuristic from them. Path
 * length and weight keep their defaults until a caller sets them, and Score reads whatever they
 * hold at that moment.
 */
#include "player/AutoplayNode.h"

#include <algorithm>
#include <cmath>

#include "items/definitions/ItemDefinitionReader.h"
#include "needs/ContextualActionSource.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/object/GameObject.h"
#include "world_map/WorldMapConnection.h"

namespace game {

namespace {

std::string_view EntityTypeName(EntityType type) {
    for (const auto& [name, value] : kEntityTypeNames) {
        if (value == type)
            return name;
    }
    return "None";
}

std::string_view NodeTypeName(AutoplayNodeType type) {
    return type == AutoplayNodeType::Exit ? "Exit" : "Default";
}

}  // namespace

bool AutoplayItem::Deserialize(platform::JsonReader& reader) {
    bool ok = ReadItemIdField(reader, "m_type", m_type, true);
    reader.Optional("m_weight", m_weight);
    reader.Optional("m_radius", m_radius);
    // The read stands left of && so that it runs even when an earlier field failed; with ok first,
    // a bad m_type would leave the later fields unread.
    ok = reader.OptionalEnum("m_requiresTool", m_requiresTool, kToolFamilyTypesNames) && ok;
    ok = ReadItemIdField(reader, "m_rewardType", m_rewardType, false) && ok;
    reader.Optional("m_hasLootableInventory", m_hasLootableInventory);
    return ok;
}

bool AutoplayConsumable::Deserialize(platform::JsonReader& reader) {
    const bool ok = ReadItemIdField(reader, "m_type", m_type, true);
    reader.Optional("m_isHealingItem", m_isHealingItem);
    reader.Optional("m_isCombatSafe", m_isCombatSafe);
    return ok;
}

// Height is ignored: (0, 0, 0) and (3, 10, 4) are 5 apart.
float AutoplayNode::PlanarDistance(const platform::Vector3& a, const platform::Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

AutoplayNode AutoplayNode::FromEntity(IGridEntity& entity,
                                      const platform::Vector3& survivorPosition) {
    AutoplayNode node;
    platform::GameObject* object = entity.SceneObject();
    const ContextualActionSource* source =
        object != nullptr ? object->GetComponent<ContextualActionSource>() : nullptr;
    if (source != nullptr)
        node.m_transform = source->Origin();
    else if (object != nullptr)
        node.m_transform = object->transform();
    // Must be set before Complete, which builds it into the id.
    node.m_typeStr = std::string(EntityTypeName(entity.Type()));
    node.m_type = AutoplayNodeType::Default;
    node.Complete(survivorPosition);
    return node;
}

AutoplayNode AutoplayNode::FromConnection(WorldMapConnection& connection,
                                          const platform::Vector3& survivorPosition) {
    AutoplayNode node;
    // m_typeStr stays empty for an exit, so its id has two underscores in a row before "Exit".
    node.m_transform =
        connection.SafePoint() != nullptr ? connection.SafePoint() : connection.transform();
    node.m_type = AutoplayNodeType::Exit;
    node.Complete(survivorPosition);
    return node;
}

void AutoplayNode::Complete(const platform::Vector3& survivorPosition) {
    // Without a transform a default Vector3 stands in, so such nodes share an id when their type
    // strings and types match.
    const platform::Transform* transform = m_transform.Get();
    const platform::Vector3 position =
        transform != nullptr ? transform->position() : platform::Vector3();
    m_id = platform::Format("{0:F}_{1:F}_{2}_{3}", position.x, position.z, m_typeStr,
                            NodeTypeName(m_type));
    m_heuristic = PlanarDistance(position, survivorPosition);
}

float AutoplayNode::Score() const {
    // A path length still at 0 leaves the heuristic in charge: heuristic 5, weight 1 scores 4;
    // with path length 8 it scores 7.
    return std::max(m_heuristic, m_pathLength) - m_weight;
}

}  // namespace game
