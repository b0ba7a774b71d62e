/*
 * Puts a scene object where its city record stands. Bind stores the record and refreshes at once;
 * nothing here watches the record, so code that later changes its node or turn has to call
 * Refresh.
 */
#include "city/CityItem.h"

#include "camera_hud/MiniMap.h"
#include "city/CityData.h"
#include "city/CityGrid.h"
#include "core/grid/GridEntity.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(CityItem);

namespace {

// The yaw of a placed piece's turn; pieces without one face up.
float YawOf(Directions rotation) {
    switch (rotation) {
        case Directions::Down:
            return 180.0f;
        case Directions::Right:
            return 90.0f;
        case Directions::Left:
            return 270.0f;
        default:
            return 0.0f;
    }
}

}  // namespace

void CityItem::Bind(CityItemData* data) {
    m_data = data;
    Refresh();
}

void CityItem::Refresh() {
    // Binding null only detaches the object, which stays where it was.
    if (m_data == nullptr)
        return;
    platform::Transform* transform = gameObject()->transform();
    // An anchored piece keeps its transform, since its own node doesn't say where it stands.
    if (!m_data->m_isInsideAnBuilding) {
        transform->SetPosition(CityGrid::GetNodePosition(CityGrid::GetNode(*m_data)));
        transform->SetRotation(platform::Quaternion::Euler(0.0f, YawOf(m_data->m_rotation), 0.0f));
    }
    // The minimap is told last, once the transform holds the new place.
    if (auto* entity = GetComponent<GridEntity>()) {
        if (MiniMap* miniMap = MiniMap::Instance())
            miniMap->EntityMoved(entity);
    }
}

void CityItem::ToggleCommanderViewMode(bool toggle, bool /*isNew*/) {
    m_inCommanderView = toggle;
}

}  // namespace game
