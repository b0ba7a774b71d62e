// Loot tables: the definition assets that answer which item, how many and of
// what rarity a container, body or chest yields for a loot level.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "items/definitions/GameItemSO.h"
#include "items/definitions/ItemEnums.h"
#include "items/definitions/ItemIds.h"
#include "items/definitions/ItemQuery.h"
#include "items/definitions/LootLevelCurve.h"
#include "items/inventory/InventorySlot.h"
#include "items/loot/Reward.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/time/DateTime.h"

namespace game {

enum class LootTableType : int32_t { None = 0, SubTables = 1, Query = 2, Fixed = 3 };

inline constexpr std::pair<std::string_view, LootTableType> kLootTableTypeNames[] = {
    {"None", LootTableType::None},
    {"SubTables", LootTableType::SubTables},
    {"Query", LootTableType::Query},
    {"Fixed", LootTableType::Fixed},
};
constexpr std::span<const std::pair<std::string_view, LootTableType>> EnumNames(LootTableType) {
    return kLootTableTypeNames;
}
constexpr std::string_view EnumTypeName(LootTableType) {
    return "LootTableType";
}

// What the save file keeps of the loot tables' shared state: the recently
// awarded ids (oldest first) with the number of ItemIds values they were
// numbered by, and the hard-coin cap of the current period.
struct LootTablesSaveRecord {
    std::vector<ItemIds> recentRewards;
    int32_t itemIdsCount = ITEM_IDS_COUNT;
    int32_t hardCoinCounter = 0;
    platform::DateTime resetCounter;
};

// An entry of a fixed-items table.
class LootTableItem {
public:
    LootTableItem() = default;
    // A copy with its estimated chance scaled by factor.
    LootTableItem(const LootTableItem& other, float factor);
    LootTableItem(const GameItemSO* item, float percent) : m_entry(item), m_testPercent(percent) {}

    const GameItemSO* Value() const { return m_entry; }
    void SetValue(const GameItemSO* item) { m_entry = item; }
    // 0 without an entry; damped by the entry's recent awards unless told not to.
    float DropWeight() const;
    game::Rarity Rarity() const;
    float TestPercent() const { return m_testPercent; }
    void SetTestPercent(float percent) const { m_testPercent = percent; }

    // Null without an entry or weight.
    std::optional<Reward> GetReward(int lootLevel) const;
    // "{0}: {1}%" with the entry's name and the estimated chance.
    std::string ToString() const;

    // "m_entry" is the item's definition key ("items/HardCoin"); "m_rarity" a
    // Rarity name. The estimated chance is run-time only.
    bool Deserialize(platform::JsonReader& reader);

    std::string m_name;
    const GameItemSO* m_entry = nullptr;
    bool m_ignoreWeightModifier = false;
    bool m_overrideDropWeight = false;
    bool m_overrideQuantity = false;
    bool m_overrideRarity = false;
    float m_dropWeight = 1.0f;
    int m_quantity = 0;
    game::Rarity m_rarity = game::Rarity::R1;
    // Written by previews on shared definitions.
    mutable float m_testPercent = 0.0f;
};

class LootTableSO;

// An entry of a sub-tables table: a nested table and its weight.
class SubLootTable {
public:
    const LootTableSO* Value() const { return m_entry; }
    // The last calculated weight once one was calculated, else the base weight.
    float DropWeight() const { return m_isCalculated ? m_dropWeightTmp : m_dropWeight; }
    float TestPercent() const { return m_testPercent; }

    // May write the nested table's tag into query.
    float CalculateDropWeight(int lootLevel, ItemQuery* query) const;
    float GetCurveDropWeight(int lootLevel) const;

    // "m_entry" is the nested table's definition key, "m_weightCurve" a
    // CurveSO key. The calculated weight and the estimate are run-time only.
    bool Deserialize(platform::JsonReader& reader);

    std::string m_name;
    const LootTableSO* m_entry = nullptr;
    float m_dropWeight = 1.0f;
    const CurveSO* m_weightCurve = nullptr;
    int m_lowerCurveClamp = 5;
    int m_curveCenter = 7;
    int m_upperCurveClamp = 10;
    // Written during rolls and previews on shared definitions.
    mutable bool m_isCalculated = false;
    mutable float m_dropWeightTmp = 0.0f;
    mutable float m_testPercent = 0.0f;
};

// A loot table definition of one of three kinds: weighted nested tables, a
// query over the item database weighted by a loot-level curve, or weighted
// fixed entries. Tables are shared read-only definitions; what a roll writes
// on them (pushed-down tag, clamped-query cache, sub-table weights, preview
// estimates) is run-time scratch, so every roll is a const operation.
class LootTableSO : public platform::ScriptableObject {
public:
    static constexpr int CAPACITY = 100;
    static constexpr int RECENT_REWARDS_SIZE = 100;
    static constexpr int MAX_QUERY_MODIFIER_ITERATIONS = 9999;

    LootTableSO();
    ~LootTableSO() override = default;

    const std::string& Tag() const { return m_useTempTag ? m_tempTag : m_tag; }
    // Pushed down by a parent table; once set it replaces the table's own tag.
    void SetTag(std::string tag) const {
        m_tempTag = std::move(tag);
        m_useTempTag = true;
    }
    LootTableType Type() const { return m_type; }

    // One roll; null when the table yields nothing. query may be changed.
    std::optional<Reward> GetReward(int lootLevel, ItemQuery* query, bool modifySearch,
                                    bool updateRecentRewards) const;
    // Null when rollCount < 1; otherwise the non-empty rewards in roll order.
    std::unique_ptr<std::vector<Reward>> GetRewards(int rollCount, int lootLevel, ItemQuery* query,
                                                    bool modifySearch,
                                                    bool updateRecentRewards) const;
    std::optional<Reward> Roll(int lootLevel, ItemQuery* query, bool updateRecentRewards) const;
    // Widens query until the table can yield; lootLevel becomes the level found.
    std::unique_ptr<ItemQuery> ModifySearch(int& lootLevel, ItemQuery* query, int& attempts) const;
    std::unique_ptr<ItemQuery> ModifySearch(int& lootLevel, ItemQuery* query) const;
    bool HasAny(int lootLevel, ItemQuery* query) const;
    // Preview chances: each fixed entry's or sub-table's TestPercent.
    void EstimateDropRates(int lootLevel, ItemQuery* query, bool modifyQuery) const;
    // Appends the chance of every item the table can yield, scaled to percent.
    void GetAll(std::vector<LootTableItem>* list, int lootLevel, ItemQuery* query, float percent,
                bool clear) const;

    // The table's query clamped to lootLevel's curve; cached for one level.
    ItemQuery& GetClampedQuery(int lootLevel) const;
    // Parses the queries' keywords again and drops the clamped-query cache.
    void EditorRefresh();

    virtual float CalculateTableDropWeightModifier(int lootLevel) const;
    virtual std::optional<Reward> OnRewardGenerated(std::optional<Reward> reward, int lootLevel,
                                                    bool updateRecentRewards) const;

    // Shared by every table: the last RECENT_REWARDS_SIZE awarded ids, oldest first.
    static void UpdateRecentRewards(const Reward& reward);
    static const std::vector<ItemIds>& RecentRewards();
    static void RunOnStart();
    // Restores the recent rewards from a save; itemIdCount is the number of
    // ItemIds values when the save was written.
    static void RestoreRecentRewards(const std::vector<ItemIds>& saved, int itemIdCount);
    // The save's view of the shared recent rewards: Serialize writes the list
    // and the current number of ItemIds values; Deserialize restores them as
    // RestoreRecentRewards does.
    static void Serialize(LootTablesSaveRecord& record);
    static void Deserialize(const LootTablesSaveRecord& record);

    // A uniform number in [0, 1] from the game's shared stream.
    static float GetRollValue();

    // "m_type" (a LootTableType name), "m_tag", "m_subTables" (SubTables
    // tables only), "m_fixedItems" (Fixed only), "m_query" and
    // "m_lootLevelCurve" (Query only), "m_testQuery", "m_overrideDurability",
    // "m_minDurability", "m_maxDurability". Nested tables and items are
    // definition keys resolved here; a table that reaches itself is refused.
    void Deserialize(platform::JsonReader& reader) override;

    LootTableType m_type = LootTableType::SubTables;
    std::string m_tag;
    std::vector<SubLootTable> m_subTables;
    std::vector<LootTableItem> m_fixedItems;
    ItemQuery m_query;
    LootLevelCurve m_lootLevelCurve;
    // Editor preview only; the game never reads it.
    ItemQuery m_testQuery;
    bool m_overrideDurability = false;
    float m_minDurability = 0.0f;
    float m_maxDurability = 1.0f;

private:
    std::optional<Reward> GetRewardFromSubTables(int lootLevel, ItemQuery* query) const;
    std::optional<Reward> GetRewardFromQuery(int lootLevel, ItemQuery* query) const;
    std::optional<Reward> GetRewardFromFixedItems(int lootLevel, ItemQuery* query) const;
    bool HasAnyQuery(int lootLevel, ItemQuery* query) const;
    std::vector<const GameItemSO*>* RunTableQuery(int lootLevel, ItemQuery* query,
                                                  bool takeQueryRarity) const;

    // Set while this table's sub-tables are walked, so that a table reached
    // again through its own sub-tables yields nothing instead of recursing
    // without end.
    mutable bool m_isWalking = false;
    mutable std::string m_tempTag;
    mutable bool m_useTempTag = false;
    // A copy of m_query with its keywords parsed, so rolls never write the
    // definition's own query.
    mutable ItemQuery m_lastClampedQuery;
    mutable bool m_hasClampedQuery = false;
    mutable int m_lastClampedLootLevel = -1;

    // Shared by every table: the scratch result of database queries, and the
    // last RECENT_REWARDS_SIZE awarded ids, oldest first. RunOnStart empties
    // both and gives them their room.
    static inline std::vector<const GameItemSO*> m_queryResult;
    static inline std::vector<ItemIds> m_recentRewards;
};

// A table whose hard-coin awards are capped per period when it is weighed as
// a sub-table.
class HardCoinLootTableSO : public LootTableSO {
public:
    float CalculateTableDropWeightModifier(int lootLevel) const override;
    std::optional<Reward> OnRewardGenerated(std::optional<Reward> reward, int lootLevel,
                                            bool updateRecentRewards) const override;

    static int HardCoinCounter();
    static void SetHardCoinCounter(int counter);
    static platform::DateTime ResetCounter();
    static void SetResetCounter(const platform::DateTime& reset);
    // The save's view of the cap: the counter and the period's end date.
    static void Serialize(LootTablesSaveRecord& record);
    static void Deserialize(const LootTablesSaveRecord& record);

    // The base fields and "m_counterLimit", "m_counterResetDays".
    void Deserialize(platform::JsonReader& reader) override;

    int m_counterLimit = 100;
    float m_counterResetDays = 7.0f;

private:
    // Shared by every hard-coin table and saved with the player: hard coins
    // awarded since the period began, and when the count starts again.
    static inline int m_hardCoinCounter = 0;
    static inline platform::DateTime m_resetCounter;
};

}  // namespace game
