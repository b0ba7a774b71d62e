// The set of rarity tables recruitable survivors are drawn from: picks a
// rarity table between two rarity bounds, and keeps the current weights of
// its pickers in the save so the spread of rarities and point counts carries
// over from one game run to the next.
#pragma once

#include <vector>

#include "city_survivors/RarityPointsTableSO.h"
#include "core/math/WeightedRandomGenerator.h"
#include "items/definitions/ItemEnums.h"
#include "platform/assets/ScriptableObject.h"

namespace game {

class SerializableGameData;

// One rarity table of the set with its weight.
class LootTableRarities : public WeightedRandomData {
public:
    LootTableRarities() = default;
    LootTableRarities(const RarityPointsTableSO* table, float weight, float reductionPerRoll = 0.0f)
        : WeightedRandomData(weight, reductionPerRoll), m_rarityPointsTableSO(table) {}

    // "m_rarityPointsTableSO" (required, a rarity table's key), "m_weight"
    // and "m_reductionPerRoll" (optional, 0 to 1).
    bool Deserialize(platform::JsonReader& reader);

    // Not owned: a definition asset.
    const RarityPointsTableSO* m_rarityPointsTableSO = nullptr;
};

class CitySurvivorsLootRarityPointTable : public platform::ScriptableObject {
public:
    CitySurvivorsLootRarityPointTable() = default;
    explicit CitySurvivorsLootRarityPointTable(std::vector<LootTableRarities> tables)
        : m_rarityPointsTablesSO(std::move(tables)) {}

    const std::vector<LootTableRarities>& RarityPointsTables() const {
        return m_rarityPointsTablesSO;
    }

    // Restores the pickers from the save record, then picks among the tables
    // whose rarity lies within the bounds (both included) with randomValue01.
    // Null without a save manager, or when no table within the bounds has a
    // weight left to be picked.
    const RarityPointsTableSO* GetRandomRarityTable(Rarity minRarity, Rarity maxRarity,
                                                    float randomValue01) const;

    // Writes the table picker's current weights and then each table's point
    // weights, in array order, into the save record's lists (list 0, then
    // list 1 + i for table i).
    void Serialize() const;
    void Serialize(SerializableGameData& data) const;
    // Takes list 0 for the table picker and list 1 + i for table i, while
    // lists remain; an empty list leaves its picker as it is.
    void Deserialize() const;
    void Deserialize(const SerializableGameData& data) const;
    // Fills every table's point picker that holds no elements.
    void CheckChildrenInitialization() const;
    // Logs the asset name of a table picked with a fresh uniform value.
    void Test(Rarity min, Rarity max) const;

    // "m_rarityPointsTablesSO" (required, at least one entry).
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::vector<LootTableRarities> m_rarityPointsTablesSO;
    // Holds the entries by address; run-time state of a shared definition,
    // made once per game run with it.
    mutable WeightedRandomGenerator<const LootTableRarities> m_randomGeneratorRarityTables;
};

}  // namespace game
