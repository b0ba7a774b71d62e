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
    // A flexible roll (when the table says so) narrowed to the category and
    // the one rarity; the clothes type does not narrow it.
    std::optional<Reward> GetCitySurvivorReward(ItemCategories category, game::Rarity rarity,
                                                ClothesTypesEnum clothesType) const;

    // The base fields and "m_citySurvivorAttributeTypes" (an attribute name),
    // "m_itemQuery" (a query object), "m_isFlexible".
    void Deserialize(platform::JsonReader& reader) override;

    game::CitySurvivorAttributeTypes m_citySurvivorAttributeTypes{};
    // Rewritten by every reward asked for: category and rarity are the caller's.
    mutable ItemQuery m_itemQuery;
    bool m_isFlexible = true;
};

}  // namespace game
