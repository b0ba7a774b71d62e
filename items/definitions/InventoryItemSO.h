// The definition of anything that sits in an inventory slot: how it is used,
// which slot takes it, how many stack in one slot, its use cooldown and its
// price in hard coins per missing unit. Also ItemAndQuantity, the item-with-
// count pair of costs, stacks and rewards.
#pragma once

#include <string>

#include "items/definitions/GameItemSO.h"
#include "items/inventory/InventorySlotType.h"

namespace game {

class CraftRecipeSO;

class InventoryItemSO : public GameItemSO {
public:
    // Stacks from this size on grow by the player's stack-size bonus; smaller
    // ones (tools, weapons, rare items) never do.
    static constexpr int MIN_STACK_FOR_BONUS = 6;

    void Deserialize(platform::JsonReader& reader) override;

    game::ItemsActionType ItemsActionType() const { return m_itemsActionType; }
    InventorySlotType SlotType() const { return m_slotType; }
    int MaxStackPerSlot() const;
    ItemFamilyType FamilyCooldown() const { return m_familyCooldown; }
    float Cooldown() const { return m_cooldown; }
    void SetCooldown(float seconds) const { m_cooldown = seconds; }
    float HardCoinsCost() const { return m_hardCoinsCost; }
    // The recipe that makes it; null when it has none.
    const CraftRecipeSO* CraftRecipe() const;

    // The bonus every stack of MIN_STACK_FOR_BONUS or more gains: the whole
    // part of the local player's stack-size stat, 0 until skills apply.
    static int ExtraStackSize() { return s_extraStackSize; }
    static void SetExtraStackSize(int extra) { s_extraStackSize = extra; }

protected:
    game::ItemsActionType m_itemsActionType = game::ItemsActionType::None;
    InventorySlotType m_slotType = InventorySlotType::None;
    int m_maxStackPerSlot = 1;
    ItemFamilyType m_familyCooldown = ItemFamilyType::None;
    mutable float m_cooldown = 0.0f;
    float m_hardCoinsCost = 0.0f;
    // A recipe names its result, so the recipe is kept by key and resolved
    // on first use, once both have loaded.
    std::string m_craftRecipe;
    mutable const CraftRecipeSO* m_craftRecipeCache = nullptr;

private:
    static inline int s_extraStackSize = 0;
};

class ItemAndQuantity {
public:
    ItemAndQuantity() = default;
    ItemAndQuantity(const InventoryItemSO* item, int quantity)
        : m_inventoryItem(item), m_quantity(quantity) {}

    const InventoryItemSO* InventoryItem() const { return m_inventoryItem; }
    void SetInventoryItem(const InventoryItemSO* item) { m_inventoryItem = item; }
    int Quantity() const { return m_quantity; }
    void SetQuantity(int quantity) { m_quantity = quantity; }

    // "Item: {0}, Quantity: {1}" with the item asset's name.
    std::string ToString() const;

private:
    const InventoryItemSO* m_inventoryItem = nullptr;
    int m_quantity = 0;
};

}  // namespace game
