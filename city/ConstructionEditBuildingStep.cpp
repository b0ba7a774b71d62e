#include "city/ConstructionEditBuildingStep.h"

#include "city/CityManager.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/definitions/BuildingSO.h"
#include "platform/core/RunState.h"

namespace game {

REGISTER_RUN_STATE_RESET([] { ConstructionEditBuildingStep::openCraftingWindowOnCancel = false; });

ConstructionEditBuildingStep::ConstructionEditBuildingStep(CityManager& city) : m_city(&city) {}

bool ConstructionEditBuildingStep::Select(const CraftRecipeSO* recipe) {
    if (recipe == nullptr || dynamic_cast<const BuildingSO*>(recipe->Result()) == nullptr)
        return false;
    m_recipe = recipe;
    m_hasGhost = false;
    m_validation = PlacementResult::NotInCity;
    return true;
}

PlacementResult ConstructionEditBuildingStep::MoveGhost(int nodeX, int nodeZ) {
    CityManager* city = m_city.Get();
    if (m_recipe == nullptr || city == nullptr)
        return m_validation = PlacementResult::NotInCity;
    m_hasGhost = true;
    m_ghostX = nodeX;
    m_ghostZ = nodeZ;
    const auto* building = dynamic_cast<const BuildingSO*>(m_recipe->Result());
    m_validation = city->CanPlaceCityItem(*building, nodeX, nodeZ, Directions::None);
    return m_validation;
}

PlacementResult ConstructionEditBuildingStep::Confirm(std::function<void(BuildingData*)> built) {
    CityManager* city = m_city.Get();
    if (m_recipe == nullptr || city == nullptr || !m_hasGhost)
        return PlacementResult::NotInCity;
    m_validation = city->ConstructBuilding(*m_recipe, m_ghostX, m_ghostZ, std::move(built));
    if (m_validation == PlacementResult::Ok) {
        m_recipe = nullptr;
        m_hasGhost = false;
    }
    return m_validation;
}

bool ConstructionEditBuildingStep::Cancel() {
    m_recipe = nullptr;
    m_hasGhost = false;
    m_validation = PlacementResult::NotInCity;
    const bool reopen = openCraftingWindowOnCancel;
    openCraftingWindowOnCancel = false;
    return reopen;
}

}  // namespace game
