// The weighted list a spawn point, a spawn area or a spawning trigger draws
// its item from: each entry is a fixed spawnable item or a shared pack drawn
// through the entry's own picker, and the level's limits make entries
// "avoided" once their category or item has spawned often enough.
#pragma once

#include <string>
#include <vector>

#include "core/math/WeightedRandomGenerator.h"
#include "creatures/SpawnItemPack.h"

namespace platform {
class JsonReader;
class Object;
}  // namespace platform

namespace game {

class SpawnItemSO;

class ItemWeightData : public WeightedRandomData {
public:
    ItemWeightData() = default;
    // A fixed entry.
    ItemWeightData(const SpawnItemSO* fixedItem, float weight, float reductionPerRoll = 0.0f)
        : WeightedRandomData(weight, reductionPerRoll),
          m_useFixedSpawnItem(true),
          m_fixedSpawnItemSO(fixedItem) {}
    // A pack entry.
    ItemWeightData(const SpawnItemPackSO* pack, float weight, float reductionPerRoll = 0.0f)
        : WeightedRandomData(weight, reductionPerRoll), m_spawnItemPack(pack) {}

    SpawnItemPack& GetSpawnItemPack() { return m_spawnItemPack; }
    const SpawnItemPack& GetSpawnItemPack() const { return m_spawnItemPack; }
    bool UseFixedSpawnItem() const { return m_useFixedSpawnItem; }
    // Not owned (a definition asset); may be null.
    const SpawnItemSO* FixedSpawnItemSO() const { return m_fixedSpawnItemSO; }

    // The fixed item, or a weighted draw from the pack with randomValue01.
    const SpawnItemSO* GetItemSO(float randomValue01);

    // "m_weight", "m_reductionPerRoll" (finite, 0 or more), "m_spawnItemPack"
    // (SpawnItemPack), "m_useFixedSpawnItem", "m_fixedSpawnItemSO" (a
    // spawnable item's key), all optional. True when it read cleanly.
    bool Deserialize(platform::JsonReader& reader);

private:
    SpawnItemPack m_spawnItemPack;
    bool m_useFixedSpawnItem = false;
    const SpawnItemSO* m_fixedSpawnItemSO = nullptr;
};

class SerializableSpawnItems {
public:
    using CategoryLimits = SpawnItemPack::CategoryLimits;
    using ItemLimits = SpawnItemPack::ItemLimits;

    SerializableSpawnItems() = default;
    explicit SerializableSpawnItems(std::vector<ItemWeightData> itemWeights)
        : m_itemWeights(std::move(itemWeights)) {}
    // Copies are lists of their own: the entries are copied and every picker
    // starts afresh (pickers hold their entries by address).
    SerializableSpawnItems(const SerializableSpawnItems& other)
        : m_itemWeights(other.m_itemWeights) {}
    SerializableSpawnItems& operator=(const SerializableSpawnItems& other);

    WeightedRandomGenerator<ItemWeightData>& ItemRandomSelector() { return m_itemRandomSelector; }
    const WeightedRandomGenerator<ItemWeightData>& ItemRandomSelector() const {
        return m_itemRandomSelector;
    }
    std::vector<ItemWeightData>& ItemWeights() { return m_itemWeights; }
    const std::vector<ItemWeightData>& ItemWeights() const { return m_itemWeights; }

    // Fills the entry picker when it is empty, then each pack entry's picker
    // when that is empty. Entries must not be added or removed afterwards.
    void Initialize();
    // Every entry avoided; true for an empty list.
    bool AllElementsAvoided() const;
    // A weighted pick of an entry; false, with null, when none can be drawn.
    bool WeightedRandomElement(float randomValue, ItemWeightData*& spawnPointWeightData);
    // Avoids the entries that the level's reached limits exclude; source is
    // the object named in the messages (may be null).
    void AvoidElements(const platform::Object* source, const CategoryLimits& categoryLimits,
                       const ItemLimits& itemLimits);
    // Content check: false for an empty list, a fixed entry without its item
    // or a pack entry without its pack.
    bool IsValid(const platform::Object* source, bool showErrors) const;

    // "m_itemWeights" (optional, an array of ItemWeightData). True when it
    // read cleanly.
    bool Deserialize(platform::JsonReader& reader);

private:
    WeightedRandomGenerator<ItemWeightData> m_itemRandomSelector;
    std::vector<ItemWeightData> m_itemWeights;
};

}  // namespace game
