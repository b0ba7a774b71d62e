// The loot set-up of a container, body, spawn point or shop offer: fixed
// slots, a loot table with a weighted number of rolls, the item query of the
// rolls and the rule that decides their loot level.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/math/WeightedRandomGenerator.h"
#include "items/definitions/ItemQuery.h"
#include "items/inventory/InventorySlot.h"

namespace platform {
class JsonReader;
}

namespace game {

class LootTableSO;

// Where a loot or difficulty level comes from.
enum class AdaptableLevelModes : int32_t {
    None = 0,
    UseMissionConfig = 1,
    UseFixedLevel = 2,
    UsePlayerLevel = 3,
    OffsetToMissionConfig = 4,
};

inline constexpr std::pair<std::string_view, AdaptableLevelModes> kAdaptableLevelModesNames[] = {
    {"None", AdaptableLevelModes::None},
    {"UseMissionConfig", AdaptableLevelModes::UseMissionConfig},
    {"UseFixedLevel", AdaptableLevelModes::UseFixedLevel},
    {"UsePlayerLevel", AdaptableLevelModes::UsePlayerLevel},
    {"OffsetToMissionConfig", AdaptableLevelModes::OffsetToMissionConfig},
};
std::string_view AdaptableLevelModeName(AdaptableLevelModes mode);

// A level rule and its value (the level itself, or the offset to the
// mission's level).
struct SerializableAdaptableLevel {
    AdaptableLevelModes m_levelMode = AdaptableLevelModes::None;
    int m_levelValue = 0;

    AdaptableLevelModes LevelMode() const { return m_levelMode; }
    void SetLevelMode(AdaptableLevelModes mode) { m_levelMode = mode; }
    int LevelValue() const { return m_levelValue; }
    // Takes both fields of another setting (a spawn point's over a creature's).
    void Override(const SerializableAdaptableLevel& other) {
        m_levelMode = other.m_levelMode;
        m_levelValue = other.m_levelValue;
    }

    // "m_levelMode" (an AdaptableLevelModes name) and "m_levelValue", both
    // optional. True when the reader saw no error.
    bool Deserialize(platform::JsonReader& reader);
};

class LootOptions {
public:
    // One weighted choice of the number of rolls.
    class RollsWeightedData : public WeightedRandomData {
    public:
        RollsWeightedData() = default;
        RollsWeightedData(int rolls, float weight, float reductionPerRoll = 0.0f)
            : WeightedRandomData(weight, reductionPerRoll), m_rolls(rolls) {}

        int Rolls() const { return m_rolls; }
        void SetRolls(int rolls) { m_rolls = rolls; }

        // "m_rolls" (0 or more), "m_weight" and "m_reductionPerRoll" (finite,
        // 0 or more), all optional.
        bool Deserialize(platform::JsonReader& reader);

        int m_rolls = 1;
    };

    LootOptions() = default;
    // Copies are records of their own: deep copies of the slots and the
    // query, and a roll picker that starts afresh.
    LootOptions(const LootOptions& other);
    LootOptions& operator=(const LootOptions& other);

    // m_useFixedItems and at least one fixed slot.
    bool CanUseFixedItems() const;
    // Some weighted entry has rolls above 0 and a weight above 0.
    bool HasRolls() const;
    // A loot table is set and HasRolls().
    bool CanUseLootTable() const;
    bool CanBeUsed() const { return CanUseFixedItems() || CanUseLootTable(); }

    // One weighted draw of the number of rolls, with the game's random
    // stream; m_rollsDeprecatedUseWeightedRolls when the draw gives nothing
    // or an entry of 0 rolls. Each draw lowers the drawn entry's weight by its
    // reduction until the weights refill, so repeated draws drift.
    int GetRolls();

    // "{0}: {1}, {2}: {3}, {4}: {5} CanUseFixedItems(): {6} CanUseLootTable(): {7}"
    std::string ToString() const;

    // The content fields, all optional: "m_lootTable" (a loot table's
    // definition key), "m_itemQuery" (an item query),
    // "m_rollsDeprecatedUseWeightedRolls" (0 or more), "m_weightedRolls"
    // (RollsWeightedData), "m_useFixedItems", "m_fixedItems" (slots as in
    // inventory templates: "m_slotType" bits and "m_inventoryItemData" with
    // "m_inventoryItem" (item key, required), "m_quantity" above 0,
    // "m_durabilityNormalized" in 0..1, "m_colorIndex") and "m_lootLevel"
    // (SerializableAdaptableLevel). Replaces what the fields held; true when
    // the reader saw no error.
    bool Deserialize(platform::JsonReader& reader);

    // Not owned: a definition asset, alive for the whole run.
    const LootTableSO* LootTable() const { return m_lootTable; }
    void SetLootTable(const LootTableSO* lootTable) { m_lootTable = lootTable; }
    // Null without a query. The rolls may change it (a table's tag).
    ItemQuery* GetItemQuery() { return m_itemQuery ? &*m_itemQuery : nullptr; }
    const ItemQuery* GetItemQuery() const { return m_itemQuery ? &*m_itemQuery : nullptr; }
    void SetItemQuery(std::optional<ItemQuery> query) { m_itemQuery = std::move(query); }
    const std::vector<RollsWeightedData>& WeightedRolls() const { return m_weightedRolls; }
    // Replaces the entries; the picker starts afresh with them.
    void SetWeightedRolls(std::vector<RollsWeightedData> weightedRolls);
    // Null entries are allowed and skipped.
    std::vector<std::unique_ptr<InventorySlot>>& FixedItems() { return m_fixedItems; }
    const std::vector<std::unique_ptr<InventorySlot>>& FixedItems() const { return m_fixedItems; }
    SerializableAdaptableLevel& LootLevel() { return m_lootLevel; }
    const SerializableAdaptableLevel& LootLevel() const { return m_lootLevel; }

    int m_rollsDeprecatedUseWeightedRolls = 0;
    bool m_useFixedItems = false;

private:
    void CopyFrom(const LootOptions& other);

    // The record's own state, never saved; it holds the addresses of
    // m_weightedRolls' entries, which therefore change only through
    // SetWeightedRolls.
    WeightedRandomGenerator<RollsWeightedData> m_itemRandomSelector;
    const LootTableSO* m_lootTable = nullptr;
    std::optional<ItemQuery> m_itemQuery;
    std::vector<RollsWeightedData> m_weightedRolls;
    std::vector<std::unique_ptr<InventorySlot>> m_fixedItems;
    SerializableAdaptableLevel m_lootLevel;
};

}  // namespace game
