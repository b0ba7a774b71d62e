#include "items/crafting/LearnData.h"

#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(CraftRecipeDataSO);

void CraftRecipeDataSO::Deserialize(platform::JsonReader& reader) {
    reader.Object(
        "m_learnData",
        [this](platform::JsonReader& learnData) {
            learnData.Array(
                "m_craftRecipesData",
                [this](platform::JsonReader& element, size_t) {
                    ItemIds item = ItemIds::None;
                    bool isNew = true;
                    bool learned = false;
                    ReadItemIdField(element, "m_itemRecipe", item, true);
                    element.Optional("m_isNew", isNew);
                    element.Optional("m_learned", learned);
                    if (element.Ok())
                        m_learnData.CraftRecipesData().emplace_back(item, isNew, learned);
                },
                false);
        },
        false);
}

}  // namespace game
