#include "items/loot/CitySurvivorEquipmentTableSO.h"

namespace game {

std::optional<Reward> CitySurvivorEquipmentTableSO::GetCitySurvivorReward(ItemCategories category,
                                                                          game::Rarity rarity,
                                                                          ClothesTypesEnum) {
    m_itemQuery.SetCategory(category);
    m_itemQuery.SetRarityRange(rarity, rarity);
    return GetReward(0, &m_itemQuery, m_isFlexible, true);
}

}  // namespace game
