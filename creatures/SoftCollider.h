// A round obstacle on the ground plane that moving actors steer around rather
// than bump into. It files itself on the spatial grid as a soft collider, so
// an actor's evasion finds the ones near it.
#pragma once

#include "core/grid/GridEntity.h"

namespace game {

class SoftCollider : public GridEntity {
public:
    SoftCollider();

    // 0 or less makes the collider inert: it neither pushes nor joins.
    float m_radius = 1.0f;
    // How hard it pushes an actor that overlaps it.
    float m_hardness = 1.0f;
    // Never joined with its neighbours into one obstacle.
    bool m_doNotCombine = false;
    // Only tall obstacles are reported as the nearest contact.
    bool m_isHigh = false;
    // Set while the component is disabled (colliders kept in an actor's list
    // between refreshes are skipped then).
    bool m_isDisabled = false;

    // Optional fields: "m_radius", "m_hardness", "m_doNotCombine", "m_isHigh",
    // and the grid entity's own.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    void EnterGrid() override;
    void LeaveGrid() override;
};

}  // namespace game
