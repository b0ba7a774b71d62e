// What repairing a key lock on the world map costs, which connections the
// repair opens and the repair window's button text; the item database holds
// the military block's one.
#pragma once

#include <string>
#include <vector>

#include "items/definitions/InventoryItemSO.h"
#include "save/ProgressRecords.h"
#include "world_map/MissionUnlockDefinitionSO.h"

namespace game {

class RepairKeyLockDefinitionSO : public MissionUnlockDefinitionSO {
public:
    // The base's fields, "m_repairCosts": [ { "m_inventoryItem": key,
    // "m_quantity": n above 0 } ], "m_campaignMissionConnectionsSO":
    // [ { "m_connection1": node, "m_connection2": node } ] (nodes 0..255) and
    // "m_buttonKey", all optional.
    void Deserialize(platform::JsonReader& reader) override;

    const std::vector<ItemAndQuantity>& RepairCosts() const { return m_repairCosts; }

    std::vector<ItemAndQuantity> m_repairCosts;
    // The world-map connections the repair opens.
    std::vector<ConnectionData> m_campaignMissionConnectionsSO;
    std::string m_buttonKey;
};

}  // namespace game
