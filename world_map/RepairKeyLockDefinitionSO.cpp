#include "world_map/RepairKeyLockDefinitionSO.h"

#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(RepairKeyLockDefinitionSO);

void RepairKeyLockDefinitionSO::Deserialize(platform::JsonReader& reader) {
    reader.Array(
        "m_repairCosts",
        [this](platform::JsonReader& element, size_t) {
            const InventoryItemSO* item = nullptr;
            int quantity = 0;
            const bool hasItem = ReadDefinitionField(element, "m_inventoryItem", item, true);
            if (element.Required("m_quantity", quantity) && quantity < 1)
                element.Error("m_quantity", "must be at least 1");
            if (hasItem && element.Ok())
                m_repairCosts.emplace_back(item, quantity);
        },
        false);
}

}  // namespace game
