// One loot roll's outcome: which item, how many, of what rarity and with what
// durability. It becomes an inventory slot when the item is an inventory item.
#pragma once

#include <memory>
#include <string>

#include "items/definitions/ItemEnums.h"
#include "items/definitions/ItemIds.h"

namespace game {

class InventorySlot;

class Reward {
public:
    Reward() = default;
    Reward(ItemIds type, int quantity, game::Rarity rarity, float durability)
        : m_type(type), m_quantity(quantity), m_rarity(rarity), m_durability(durability) {}

    ItemIds Type() const { return m_type; }
    void SetType(ItemIds type) { m_type = type; }
    int Quantity() const { return m_quantity; }
    void SetQuantity(int quantity) { m_quantity = quantity; }
    game::Rarity Rarity() const { return m_rarity; }
    void SetRarity(game::Rarity rarity) { m_rarity = rarity; }
    // How many search attempts the roll took.
    int IterationCount() const { return m_count; }
    void SetIterationCount(int count) { m_count = count; }
    float Durability() const { return m_durability; }
    void SetDurability(float durability) { m_durability = durability; }
    // The durability for weapons, clothes and tools; 1 for everything else.
    float GetDurability(ItemCategories category) const;

    // A free-standing slot of type All holding the item; false, slot null,
    // when the item is no inventory item of the database.
    bool GetInventorySlot(std::unique_ptr<InventorySlot>& slot) const;

    // "{0}  {1}" (id, rarity) below quantity 2, else "{0}:{1}  {2}".
    std::string ToString() const;

private:
    ItemIds m_type = ItemIds::None;
    int m_quantity = 0;
    game::Rarity m_rarity = game::Rarity::None;
    int m_count = 0;
    float m_durability = 1.0f;
};

}  // namespace game
