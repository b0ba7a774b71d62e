/*
 * Registers the collider under its own entity type and keeps m_isDisabled in step with its
 * entering and leaving the grid.
 */
#include "creatures/SoftCollider.h"

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(SoftCollider);

SoftCollider::SoftCollider() {
    m_type = EntityType::SoftCollider;
}

void SoftCollider::Deserialize(platform::JsonReader& reader) {
    GridEntity::Deserialize(reader);
    reader.Optional("m_radius", m_radius);
    reader.Optional("m_hardness", m_hardness);
    reader.Optional("m_doNotCombine", m_doNotCombine);
    reader.Optional("m_isHigh", m_isHigh);
}

void SoftCollider::EnterGrid() {
    GridEntity::EnterGrid();
    m_isDisabled = false;
}

// Actors' lists may still hold the collider after it leaves, so JoinPoints checks this flag before
// starting an entry from it.
void SoftCollider::LeaveGrid() {
    GridEntity::LeaveGrid();
    m_isDisabled = true;
}

}  // namespace game
