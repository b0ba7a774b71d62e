// A crafting bench placed in the city or housed by a building: which
// technology's recipes it makes, the kind of task it runs, the survivor
// attribute that speeds those tasks, its bench inventory and task limits, and
// the recipes of its own.
#pragma once

#include <string>
#include <vector>

#include "city/CityItemSO.h"
#include "city_survivors/CitySurvivorGenerationData.h"
#include "items/tasks/TaskData.h"

namespace game {

class CraftRecipeSO;

class BenchSO : public AnchorableSO {
public:
    void Deserialize(platform::JsonReader& reader) override;

    TechnologyTypes ContainTypeTechnology() const { return m_containTypeTechnology; }
    TaskTypes TaskTypeOfBench() const { return m_taskTypeOfBench; }
    CitySurvivorAttributeTypes GetCitySurvivorAttributeType() const {
        return m_citySurvivorAttributeToModifiedTask;
    }
    int InventoryBenchCapacity() const { return m_inventoryBenchCapacity; }
    int MaxTasks() const { return m_maxTasks; }
    bool OnlyCity() const { return m_onlyCity; }
    bool OutSideBench() const { return m_outSideBench; }
    // Recipes of its own, in definition order; keys that are not recipes
    // are left out.
    const std::vector<const CraftRecipeSO*>& CustomRecipes() const;

protected:
    TechnologyTypes m_containTypeTechnology = TechnologyTypes::None;
    TaskTypes m_taskTypeOfBench = TaskTypes::None;
    CitySurvivorAttributeTypes m_citySurvivorAttributeToModifiedTask =
        CitySurvivorAttributeTypes::None;
    int m_inventoryBenchCapacity = 3;
    int m_maxTasks = 3;
    bool m_onlyCity = true;
    bool m_outSideBench = false;
    // By key, resolved on first use: recipes may name the bench as result.
    std::vector<std::string> m_customRecipes;

private:
    mutable std::vector<const CraftRecipeSO*> m_customRecipesCache;
    mutable bool m_customRecipesResolved = false;
};

}  // namespace game
