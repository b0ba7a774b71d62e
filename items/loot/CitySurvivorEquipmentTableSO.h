// The loot table a recruited city survivor's equipment is drawn from, one per
// survivor attribute.
#pragma once

#include <optional>

#include "city_survivors/CitySurvivorGenerationData.h"
#include "items/loot/LootTableSO.h"

namespace game {

class CitySurvivorEquipmentTableSO : public LootTableSO {
public:
    game::CitySurvivorAttributeTypes CitySurvivorAttributeTypes() const {
        return m_citySurvivorAttributeTypes;
    }
    // The clothes type does not narrow the roll.
    std::optional<Reward> GetCitySurvivorReward(ItemCategories category, game::Rarity rarity,
                                                ClothesTypesEnum clothesType);

    game::CitySurvivorAttributeTypes m_citySurvivorAttributeTypes{};
    ItemQuery m_itemQuery;
    bool m_isFlexible = true;
};

}  // namespace game
