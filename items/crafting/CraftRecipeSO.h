// The recipe of everything the player makes: its ingredients per unit, the
// item it makes, the seconds per unit, the kind of task that makes it, when
// it unlocks, what learning it costs and what the city must have for it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "city_survivors/CitySurvivorGenerationData.h"
#include "items/crafting/TechnologyLevelData.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/tasks/TaskData.h"
#include "platform/assets/ScriptableObject.h"

namespace game {

enum class RecipeTypes : int32_t {
    None = 0,
    UsableBlueprint = 1,
    MaterialBlueprint = 2,
    BuildingBlueprint = 3,
    DefenseBlueprint = 4,
    TechnologyLevelBlueprint = 5,
    BuildingDoorBlueprint = 6,
    DefenseUpgradeBlueprint = 7,
    RepairBlueprint = 8,
    InitialConstruction = 9,
};

inline constexpr std::pair<std::string_view, RecipeTypes> kRecipeTypesNames[] = {
    {"None", RecipeTypes::None},
    {"UsableBlueprint", RecipeTypes::UsableBlueprint},
    {"MaterialBlueprint", RecipeTypes::MaterialBlueprint},
    {"BuildingBlueprint", RecipeTypes::BuildingBlueprint},
    {"DefenseBlueprint", RecipeTypes::DefenseBlueprint},
    {"TechnologyLevelBlueprint", RecipeTypes::TechnologyLevelBlueprint},
    {"BuildingDoorBlueprint", RecipeTypes::BuildingDoorBlueprint},
    {"DefenseUpgradeBlueprint", RecipeTypes::DefenseUpgradeBlueprint},
    {"RepairBlueprint", RecipeTypes::RepairBlueprint},
    {"InitialConstruction", RecipeTypes::InitialConstruction},
};
constexpr std::span<const std::pair<std::string_view, RecipeTypes>> EnumNames(RecipeTypes) {
    return kRecipeTypesNames;
}

class CraftRecipeSO : public platform::ScriptableObject {
public:
    // The largest order priority among the recipes of one unlock level.
    static constexpr int MAX_ORDER = 999;
    // The most seconds a unit takes while the debug crafting-time switch is on.
    static constexpr int DEBUG_MAX_SECONDS = 10;

    void Deserialize(platform::JsonReader& reader) override;

    RecipeTypes RecipeType() const { return m_recipeType; }
    const std::string& BenchIcon() const { return m_benchIcon; }
    int LevelToUnlock() const { return m_levelToUnlock; }
    int OrderPriority() const { return m_orderPriority; }
    int PointsToLearn() const { return m_pointsToLearn; }
    // The cost of one unit.
    const std::vector<ItemAndQuantity>& Ingredients() const { return m_ingredients; }
    const std::vector<AttributePoints>& AttributesRequirements() const {
        return m_attributesRequirements;
    }
    // One unit per craft.
    const InventoryItemSO* Result() const { return m_result; }
    // Seconds per unit; capped at DEBUG_MAX_SECONDS while the debug
    // crafting-time switch is on.
    int TimeToCraft() const;
    TaskTypes TaskType() const { return m_taskType; }
    const std::string& RequirementNameKey() const { return m_requirementNameKey; }
    bool RecipeForExclusiveBench() const { return m_recipeForExclusiveBench; }
    // The bench technology that makes it and the level the city needs.
    const TechnologyLevelData& TechnologyRequired() const { return m_technologyRequired; }
    // Unlock level first, order priority within it.
    float SortingValue() const {
        return static_cast<float>(m_orderPriority) / 1000.0f + static_cast<float>(m_levelToUnlock);
    }

protected:
    RecipeTypes m_recipeType = RecipeTypes::None;
    std::string m_benchIcon;
    int m_levelToUnlock = 1;
    int m_orderPriority = 1;
    int m_pointsToLearn = 1;
    std::vector<ItemAndQuantity> m_ingredients;
    std::vector<AttributePoints> m_attributesRequirements;
    const InventoryItemSO* m_result = nullptr;
    int m_timeToCraft = 0;
    TaskTypes m_taskType = TaskTypes::None;
    std::string m_requirementNameKey;
    bool m_recipeForExclusiveBench = false;
    TechnologyLevelData m_technologyRequired{TechnologyTypes::None, 0};
};

}  // namespace game
