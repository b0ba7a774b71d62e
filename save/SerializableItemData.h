// The save form of one inventory slot: item type, quantity, durability, a few
// optional numbers, a name and nested contents, written behind flag bytes so
// that a plain item takes two or three bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "items/definitions/ItemIds.h"
#include "save/ISerialize.h"

namespace game {

class SerializableItemData;
using ItemList = RecordList<SerializableItemData>;
using ItemListPtr = RecordListPtr<SerializableItemData>;

class SerializableItemData : public ISerialize {
public:
    // Type None, quantity 1, durability 1, everything else 0, no name, no list.
    SerializableItemData() = default;
    SerializableItemData(ItemIds type, int quantity) : m_type(type), m_quantity(quantity) {}
    SerializableItemData(ItemIds type, int quantity, float durability)
        : m_type(type), m_quantity(quantity), m_durability(durability) {}
    // A copy shares the nested list, as a copy of the pointer does.
    SerializableItemData(const SerializableItemData& other);
    SerializableItemData& operator=(const SerializableItemData& other);
    SerializableItemData(SerializableItemData&&) = default;
    SerializableItemData& operator=(SerializableItemData&&) = default;
    ~SerializableItemData() override = default;

    // Type None, quantity 0, durability 1, numbers 0, an empty name; nested
    // records are cleared in place, the list and its entries stay.
    virtual void Clear();
    // The first byte always has bit 7 set and bit 6 clear, so the record can
    // stand in a record list without a class code.
    void Serialize(platform::BinaryWriter& writer) const override;
    // Does not depend on the versions; they are passed on to the nested list.
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;

    // No limits either way.
    void Add(int amount) { m_quantity += amount; }
    void Remove(int amount) { m_quantity -= amount; }
    // Every field but the state index; the nested list is shared, not copied.
    void Clone(const SerializableItemData& other);
    // Exchanges the contents; each record keeps its own state index.
    static void Swap(SerializableItemData& a, SerializableItemData& b);

    ItemIds Type() const { return m_type; }
    void SetType(ItemIds type) { m_type = type; }
    int Quantity() const { return m_quantity; }
    void SetQuantity(int quantity) { m_quantity = quantity; }
    float Durability() const { return m_durability; }
    void SetDurability(float durability) { m_durability = durability; }
    int Ammo() const { return m_ammo; }
    void SetAmmo(int ammo) { m_ammo = ammo; }
    int Level() const { return m_level; }
    void SetLevel(int level) { m_level = level; }
    int Tier() const { return m_tier; }
    void SetTier(int tier) { m_tier = tier; }
    int State() const { return m_stateIndex; }
    void SetState(int stateIndex) { m_stateIndex = stateIndex; }
    int64_t TimeStamp() const { return m_timeStamp; }
    void SetTimeStamp(int64_t timeStamp) { m_timeStamp = timeStamp; }
    int GridX() const { return m_gridX; }
    void SetGridX(int gridX) { m_gridX = gridX; }
    int GridY() const { return m_gridY; }
    void SetGridY(int gridY) { m_gridY = gridY; }
    // Empty stands for "no name": an empty name is never written.
    const std::string& CustomName() const { return m_customName; }
    void SetCustomName(std::string name) { m_customName = std::move(name); }
    // Null when the record has no nested list. A record read without nested
    // entries has an empty list of its own, made when it is first asked for:
    // most records read are plain stacks, and a list each would double the
    // allocations of a read.
    const ItemListPtr& Items() const {
        if (m_itemsListOnDemand)
            MakeItemsList();
        return m_items;
    }
    void SetItems(ItemListPtr items) {
        m_items = std::move(items);
        m_itemsListOnDemand = false;
    }

protected:
    ItemIds m_type = ItemIds::None;
    int m_quantity = 1;
    float m_durability = 1.0f;
    int m_ammo = 0;
    int m_level = 0;
    int m_tier = 0;
    int m_stateIndex = 0;
    // The empty list of a record read without nested entries is still to be
    // made (m_items is null until then).
    mutable bool m_itemsListOnDemand = false;
    int64_t m_timeStamp = 0;
    int m_gridX = 0;
    int m_gridY = 0;
    std::string m_customName;
    mutable ItemListPtr m_items;

private:
    void MakeItemsList() const;
};

}  // namespace game
