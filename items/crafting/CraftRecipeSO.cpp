#include "items/crafting/CraftRecipeSO.h"

#include <algorithm>

#include "devtools/VantorDebug.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"

namespace game {
namespace {

constexpr std::pair<std::string_view, TaskTypes> kTaskTypes[] = {
    {"None", TaskTypes::None},
    {"CraftingBench", TaskTypes::CraftingBench},
    {"Melting", TaskTypes::Melting},
    {"Construction", TaskTypes::Construction},
    {"Technology", TaskTypes::Technology},
    {"CraftingPlayer", TaskTypes::CraftingPlayer},
};

}  // namespace

REGISTER_ASSET(CraftRecipeSO);

void CraftRecipeSO::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_recipeType", m_recipeType, EnumNames(m_recipeType));
    reader.Optional("m_benchIcon", m_benchIcon);
    if (reader.Optional("m_levelToUnlock", m_levelToUnlock) && m_levelToUnlock < 1)
        reader.Error("m_levelToUnlock", "must be at least 1");
    if (reader.Optional("m_orderPriority", m_orderPriority) &&
        (m_orderPriority < 0 || m_orderPriority > MAX_ORDER))
        reader.Error("m_orderPriority", "must lie between 0 and 999");
    if (reader.Optional("m_pointsToLearn", m_pointsToLearn) && m_pointsToLearn < 0)
        reader.Error("m_pointsToLearn", "must not be negative");
    reader.Array(
        "m_ingredients",
        [this](platform::JsonReader& element, size_t) {
            const InventoryItemSO* item = nullptr;
            int quantity = 0;
            const bool hasItem = ReadDefinitionField(element, "m_inventoryItem", item, true);
            if (element.Required("m_quantity", quantity) && quantity < 1)
                element.Error("m_quantity", "must be at least 1");
            if (hasItem && element.Ok())
                m_ingredients.emplace_back(item, quantity);
        },
        false);
    reader.Array(
        "m_attributesRequirements",
        [this](platform::JsonReader& element, size_t) {
            AttributePoints points;
            if (points.Deserialize(element))
                m_attributesRequirements.push_back(points);
        },
        false);
    ReadDefinitionField(reader, "m_result", m_result, true);
    if (reader.Required("m_timeToCraft", m_timeToCraft) && m_timeToCraft < 0)
        reader.Error("m_timeToCraft", "must not be negative");
    reader.RequiredEnum("m_taskType", m_taskType, kTaskTypes);
    reader.Optional("m_requirementNameKey", m_requirementNameKey);
    reader.Optional("m_recipeForExclusiveBench", m_recipeForExclusiveBench);
    reader.Object(
        "m_technologyRequired",
        [this](platform::JsonReader& data) {
            ReadEnumField(data, "m_technologyType", m_technologyRequired.m_technologyType, true);
            if (data.Optional("m_level", m_technologyRequired.m_level) &&
                m_technologyRequired.m_level < 0)
                data.Error("m_level", "must not be negative");
        },
        false);
}

int CraftRecipeSO::TimeToCraft() const {
    if (VantorDebug::IsDebugCraftingTime())
        return std::min(m_timeToCraft, DEBUG_MAX_SECONDS);
    return m_timeToCraft;
}

}  // namespace game
