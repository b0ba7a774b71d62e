// What repairing a key lock on the world map costs; the item database holds
// the military block's one.
#pragma once

#include <vector>

#include "items/definitions/InventoryItemSO.h"
#include "platform/assets/ScriptableObject.h"

namespace game {

class RepairKeyLockDefinitionSO : public platform::ScriptableObject {
public:
    // "m_repairCosts": [ { "m_inventoryItem": key, "m_quantity": n above 0 } ].
    void Deserialize(platform::JsonReader& reader) override;

    const std::vector<ItemAndQuantity>& RepairCosts() const { return m_repairCosts; }

    std::vector<ItemAndQuantity> m_repairCosts;
};

}  // namespace game
