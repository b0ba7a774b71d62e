#include "city/CityManager.h"

#include <algorithm>

#include "city/CityData.h"
#include "city/CityItemSO.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(CityManager);

CityManager* CityManager::Instance() {
    return s_instance.Get();
}

void CityManager::Awake() {
    if (!s_instance)
        s_instance = this;
}

void CityManager::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void CityManager::DeleteBuildBuilding(const CityItemSO* cityItemSO, int nodeX, int nodeZ) {
    if (m_cityData == nullptr || cityItemSO == nullptr)
        return;
    // TODO: restore the walkable and save-area state of the grid nodes under
    // the footprint once the city grid exists.
    std::erase_if(m_cityData->m_buildingData, [&](const auto& building) {
        return building->m_itemId == cityItemSO->Id() && building->m_nodeXIndex == nodeX &&
               building->m_nodeZIndex == nodeZ;
    });
}

}  // namespace game
