#include "items/crafting/CraftRecipeSO.h"

#include <algorithm>

#include "devtools/VantorDebug.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"

namespace game {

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
    ReadItemAndQuantityList(reader, "m_ingredients", m_ingredients);
    reader.Records("m_attributesRequirements", m_attributesRequirements, false);
    ReadDefinitionField(reader, "m_result", m_result, true);
    if (reader.Required("m_timeToCraft", m_timeToCraft) && m_timeToCraft < 0)
        reader.Error("m_timeToCraft", "must not be negative");
    reader.RequiredEnum("m_taskType", m_taskType, kTaskTypesNames);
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
