#include "items/inventory/Inventory.h"
#include "save/GameStateToGameDataConverter.h"
#include "save/SerializableSurvivorData.h"

namespace game {

CitySurvivorData::CitySurvivorData(const SerializableSurvivorData& data, int index)
    : m_isFemale(data.IsFemale()),
      m_active(data.IsActive()),
      m_name(data.Name()),
      m_uniqueID(data.UniqueID()),
      m_professionType(data.Profession()),
      m_rarity(data.Rarity()),
      m_citySurvivorItemID(data.Type()),
      m_thumbnailIndex(data.ThumbnailIndex()),
      m_shortSeed(data.ShortSeed()),
      m_skinConfigData(data.Skin()),
      m_inventory(Inventory::EmptyEquipmentCitySurvivorInventory()),
      m_index(index) {
    if (data.Attributes() != nullptr)
        m_attributePoints = *data.Attributes();
    if (data.Stats() != nullptr)
        m_citySurvivorStatsData = *data.Stats();
    GameStateToGameDataConverter::InventoryFromData(data.Inventory().get(), m_inventory.get());
}

}  // namespace game
