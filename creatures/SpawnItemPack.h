// One spawn list entry's draw from a shared pack: the pack definition is
// shared, but the current weights and avoid flags are this record's own, so
// two entries naming the same pack draw independently.
#pragma once

#include <string>
#include <vector>

#include "core/math/WeightedRandomGenerator.h"
#include "creatures/SpawnItemPackSO.h"
#include "flow/LevelConfigAsset.h"
#include "items/definitions/ItemEnums.h"
#include "items/definitions/ItemIds.h"

namespace platform {
class JsonReader;
}

namespace game {

class SpawnItemSO;

class SpawnItemPack {
public:
    using CategoryLimits = std::vector<LevelConfigAsset::CategoryLimit>;
    using ItemLimits = std::vector<LevelConfigAsset::ItemLimit>;
    using Generator = WeightedRandomGenerator<const SpawnItemPackSO::SpawnItemWeightedData>;

    SpawnItemPack() = default;
    explicit SpawnItemPack(const SpawnItemPackSO* pack) : m_spawnItemPackSO(pack) {}
    // A copy names the same pack with a picker that starts afresh: a picker
    // holds the pack's records by address and its draws belong to one entry.
    SpawnItemPack(const SpawnItemPack& other) : m_spawnItemPackSO(other.m_spawnItemPackSO) {}
    SpawnItemPack& operator=(const SpawnItemPack& other);

    // A pack definition is set.
    bool IsValid() const { return m_spawnItemPackSO != nullptr; }
    // Not owned (a definition asset); may be null.
    const SpawnItemPackSO* Definition() const { return m_spawnItemPackSO; }
    // The definition's elements; null without a definition or element array.
    const std::vector<SpawnItemPackSO::SpawnItemWeightedData>* AllSpawnItemsWeightedData() const;
    const Generator& RandomGenerator() const { return m_weightedRandomGenerator; }

    // (Re)fills the picker with the definition's elements; unless forced,
    // nothing when it holds elements already. Without elements to fill it
    // with, an error log.
    void InitializeRandomGenerator(bool forceInit);
    // Fills the picker when it is empty; with resetWeights the current
    // weights return to base first. Null when nothing could be drawn.
    const SpawnItemSO* GetWeightedItemSO(float randomValue01, bool resetWeights);

    // Every element whose item has that category (or id) becomes avoided for
    // the rest of the level.
    void ExcludeByCategory(ItemCategories itemCategory);
    void ExcludeByItemID(ItemIds itemId);
    // Excludes the categories, then the items, whose limits are reached.
    void ApplyLimitsRandomSelection(const CategoryLimits& categoryLimits,
                                    const ItemLimits& itemLimits);
    // Every element avoided (true for an empty array); false, with a warning,
    // without elements.
    bool IsAllAvoided() const;

    // A negative index counts as 0; past the end, an error log and null.
    const SpawnItemSO* GetItemSOAtIndex(int index) const;
    // False without elements, for an empty array, or when an element lacks
    // its item.
    bool Validate() const;
    // The definition's name, or "Empty Pack".
    std::string ToString() const;

    // "m_spawnItemPackSO" (optional, a pack's key "spawn/<id>"). True when
    // the record read cleanly.
    bool Deserialize(platform::JsonReader& reader);

private:
    // Avoids every element whose item matches.
    template <class Matches>
    void ExcludeWhere(Matches matches);

    const SpawnItemPackSO* m_spawnItemPackSO = nullptr;
    Generator m_weightedRandomGenerator;
};

}  // namespace game
