/*
 * Asks the active navigation mesh for a rescan whenever the component is enabled or disabled, and
 * looks up its object's collider once, in Awake, for ObstacleCollider to return.
 */
#include "creatures/RefreshGrid.h"

#include "platform/navigation/NavigationMesh.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(RefreshGrid);

platform::Collider* RefreshGrid::ObstacleCollider() const {
    return m_collider.Get();
}

void RefreshGrid::Awake() {
    m_collider = GetComponent<platform::Collider>();
}

void RefreshGrid::OnEnable() {
    RescanGraphs();
}

void RefreshGrid::OnDisable() {
    RescanGraphs();
}

void RefreshGrid::RescanGraphs() {
    // Without an active mesh there is nothing to rescan.
    if (platform::NavigationMesh* graph = platform::NavigationMesh::Active())
        graph->Rescan();
}

}  // namespace game
