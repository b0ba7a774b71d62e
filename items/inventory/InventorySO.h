// A definition asset holding one inventory template: the player's global,
// equipment, bag and safe inventories and a survivor's bag start from one.
#pragma once

#include "core/util/DefinitionAssetContainer.h"
#include "items/inventory/Inventory.h"

namespace game {

// Content fields: "m_inventoryName", "m_inventoryKeyName", "m_colorIndex",
// "m_inventoryType" (name), "m_inventoryTag", "m_acceptItems",
// "m_sendLootAnalyticsEvents", "m_ownerName" and "m_inventory", an array of
// slots: "m_slotType" (the bits, 132 for the secondary weapon slot),
// "m_autoApply", "m_slotTag", "m_source" (item key) and "m_inventoryItemData"
// with "m_inventoryItem" (item key), "m_quantity", "m_durabilityNormalized",
// "m_colorIndex". Every stack gets a fresh id and full ammunition.
class InventorySO : public DefinitionAssetContainer<Inventory> {};

}  // namespace game
