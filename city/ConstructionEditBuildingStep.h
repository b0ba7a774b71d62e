// The commander view's step of placing a new building: a blueprint is
// selected, its ghost follows the chosen node and is checked against the
// city's rules there, and the player confirms (the construction starts) or
// cancels.
#pragma once

#include <functional>

#include "city/CityGrid.h"
#include "platform/object/Object.h"

namespace game {

class BuildingData;
class CityManager;
class CraftRecipeSO;

class ConstructionEditBuildingStep {
public:
    // Set by the crafting window that started the step, so that a cancel
    // takes the player back to it.
    static inline bool openCraftingWindowOnCancel = false;

    explicit ConstructionEditBuildingStep(CityManager& city);

    // Starts the step with a building blueprint; false (nothing selected)
    // for another recipe.
    bool Select(const CraftRecipeSO* recipe);
    // Puts the ghost on that node and checks it there.
    PlacementResult MoveGhost(int nodeX, int nodeZ);
    // Starts the construction where the ghost stands and ends the step;
    // anything but Ok keeps the step open. `built` as for
    // CityManager::ConstructBuilding.
    PlacementResult Confirm(std::function<void(BuildingData*)> built = {});
    // Ends the step without building. True when the crafting window should
    // open again (openCraftingWindowOnCancel, cleared by this).
    bool Cancel();

    bool IsActive() const { return m_recipe != nullptr; }
    bool HasGhost() const { return m_hasGhost; }
    int GhostX() const { return m_ghostX; }
    int GhostZ() const { return m_ghostZ; }
    // The check of the ghost's last place; NotInCity before any.
    PlacementResult Validation() const { return m_validation; }

private:
    platform::Ref<CityManager> m_city;
    const CraftRecipeSO* m_recipe = nullptr;
    bool m_hasGhost = false;
    int m_ghostX = 0;
    int m_ghostZ = 0;
    PlacementResult m_validation = PlacementResult::NotInCity;
};

}  // namespace game
