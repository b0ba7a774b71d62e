/*
 * Narrows the table's stored query to the category and rarity the caller asks for, then draws the
 * reward through the base table.
 */
#include "items/loot/CitySurvivorEquipmentTableSO.h"

#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(CitySurvivorEquipmentTableSO);

std::optional<Reward> CitySurvivorEquipmentTableSO::GetCitySurvivorReward(ItemCategories category,
                                                                          game::Rarity rarity,
                                                                          ClothesTypesEnum) const {
    m_itemQuery.SetCategory(category);
    // The same rarity as both ends makes a range of one. Whatever else Deserialize read into the
    // query stays in force for the draw.
    m_itemQuery.SetRarityRange(rarity, rarity);
    return GetReward(0, &m_itemQuery, m_isFlexible, true);
}

void CitySurvivorEquipmentTableSO::Deserialize(platform::JsonReader& reader) {
    LootTableSO::Deserialize(reader);
    reader.OptionalEnum("m_citySurvivorAttributeTypes", m_citySurvivorAttributeTypes,
                        kCitySurvivorAttributeTypesNames);
    reader.Object(
        "m_itemQuery", [this](platform::JsonReader& query) { m_itemQuery.Deserialize(query); },
        false);
    reader.Optional("m_isFlexible", m_isFlexible);
}

}  // namespace game
