// The state of one stack in an inventory slot: which item, how many, how
// worn, which colour variant, how much ammunition is loaded, and the stack's
// unique id. Slots share stacks by reference (InventoryItemDataPtr).
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "items/definitions/InventoryItemSO.h"

namespace game {

class InventoryItemData {
public:
    // No item, quantity 0, durability 1.
    InventoryItemData();
    // Rarity belongs to the item definition and is not stored.
    InventoryItemData(const InventoryItemSO* item, int quantity, game::Rarity rarity,
                      float durability);
    InventoryItemData(const game::ItemAndQuantity& itemAndQuantity, game::Rarity rarity,
                      float durability);

    // Keeps an existing id (and logs the misuse); otherwise a fresh GUID text.
    void GenerateId();
    // Takes every value of the other stack, its id included (a new id when it
    // has none).
    void CopyFrom(const InventoryItemData& otherData);
    // Same item, durabilities less than 0.01 apart and the same colour.
    bool CanMerge(const InventoryItemData& data) const;
    // Lowers durability by |reduction|, clamped to 0..1; a reduction above 1
    // is refused and logged.
    void ReduceDurability(float normalizedDurabilityReduction);
    void Recycle();

    // No item or a quantity of 0.
    bool IsEmpty() const;

    const std::string& Id() const { return m_id; }
    // Restores a stored stack's id (event-chest files); no check, no log.
    void SetId(std::string id) { m_id = std::move(id); }
    const game::ItemAndQuantity& ItemAndQuantity() const { return m_itemAndQuantity; }
    game::ItemAndQuantity& ItemAndQuantity() { return m_itemAndQuantity; }
    void SetItemAndQuantity(const game::ItemAndQuantity& value) { m_itemAndQuantity = value; }
    float DurabilityNormalized() const { return m_durabilityNormalized; }
    void SetDurabilityNormalized(float value) { m_durabilityNormalized = value; }
    int ColorIndex() const { return m_colorIndex; }
    void SetColorIndex(int value) { m_colorIndex = value; }
    float AmmoProgress() const { return m_ammoProgress; }
    void SetAmmoProgress(float value) { m_ammoProgress = value; }

    // The pair's text: "Item: {0}, Quantity: {1}".
    std::string ToString() const { return m_itemAndQuantity.ToString(); }

private:
    std::string m_id;
    game::ItemAndQuantity m_itemAndQuantity;
    float m_durabilityNormalized = 1.0f;
    int m_colorIndex = 0;
    float m_ammoProgress = 1.0f;
};

using InventoryItemDataPtr = std::shared_ptr<InventoryItemData>;

}  // namespace game
