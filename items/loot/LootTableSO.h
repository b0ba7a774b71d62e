// Loot tables: the definition assets that answer which item, how many and of
// what rarity a container, body or chest yields for a loot level.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "items/definitions/GameItemSO.h"
#include "items/definitions/ItemEnums.h"
#include "items/definitions/ItemIds.h"
#include "items/definitions/ItemQuery.h"
#include "items/definitions/LootLevelCurve.h"
#include "items/inventory/InventorySlot.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/time/DateTime.h"

namespace game {

enum class LootTableType : int32_t { None = 0, SubTables = 1, Query = 2, Fixed = 3 };

// One roll's outcome: the item, its quantity, rarity and durability.
class Reward {
public:
    Reward() = default;
    Reward(ItemIds type, int quantity, game::Rarity rarity, float durability)
        : m_type(type), m_quantity(quantity), m_rarity(rarity), m_durability(durability) {}

    // The reward a definition gives by itself: its id, quantity 1, its rarity,
    // durability 1.
    static Reward CreateReward(const GameItemSO& item, int lootLevel);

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

    std::string ToString() const;

private:
    ItemIds m_type = ItemIds::None;
    int m_quantity = 0;
    game::Rarity m_rarity = game::Rarity::None;
    int m_count = 0;
    float m_durability = 1.0f;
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
    void SetTestPercent(float percent) { m_testPercent = percent; }

    // Null without an entry or weight.
    std::optional<Reward> GetReward(int lootLevel) const;
    std::string ToString() const;

    std::string m_name;
    const GameItemSO* m_entry = nullptr;
    bool m_ignoreWeightModifier = false;
    bool m_overrideDropWeight = false;
    bool m_overrideQuantity = false;
    bool m_overrideRarity = false;
    float m_dropWeight = 1.0f;
    int m_quantity = 0;
    game::Rarity m_rarity = game::Rarity::R1;
    float m_testPercent = 0.0f;
};

class LootTableSO;

// An entry of a sub-tables table: a nested table and its weight.
class SubLootTable {
public:
    LootTableSO* Value() const { return m_entry; }
    // The last calculated weight once one was calculated, else the base weight.
    float DropWeight() const { return m_isCalculated ? m_dropWeightTmp : m_dropWeight; }
    float TestPercent() const { return m_testPercent; }

    // May write the nested table's tag into query.
    float CalculateDropWeight(int lootLevel, ItemQuery* query);
    float GetCurveDropWeight(int lootLevel) const;

    std::string m_name;
    LootTableSO* m_entry = nullptr;
    float m_dropWeight = 1.0f;
    const CurveSO* m_weightCurve = nullptr;
    int m_lowerCurveClamp = 5;
    int m_curveCenter = 7;
    int m_upperCurveClamp = 10;
    bool m_isCalculated = false;
    float m_dropWeightTmp = 0.0f;
    float m_testPercent = 0.0f;
};

class LootTableSO : public platform::ScriptableObject {
public:
    static constexpr int CAPACITY = 100;
    static constexpr int RECENT_REWARDS_SIZE = 100;
    static constexpr int MAX_QUERY_MODIFIER_ITERATIONS = 9999;

    LootTableSO();
    ~LootTableSO() override = default;

    const std::string& Tag() const { return m_useTempTag ? m_tempTag : m_tag; }
    void SetTag(std::string tag) {
        m_tempTag = std::move(tag);
        m_useTempTag = true;
    }
    LootTableType Type() const { return m_type; }

    // One roll; null when the table yields nothing. query may be changed.
    std::optional<Reward> GetReward(int lootLevel, ItemQuery* query, bool modifySearch,
                                    bool updateRecentRewards);
    // Null when rollCount < 1; otherwise the non-empty rewards in roll order.
    std::unique_ptr<std::vector<Reward>> GetRewards(int rollCount, int lootLevel, ItemQuery* query,
                                                    bool modifySearch, bool updateRecentRewards);
    std::optional<Reward> Roll(int lootLevel, ItemQuery* query, bool updateRecentRewards);
    // Widens query until the table can yield; lootLevel becomes the level found.
    std::unique_ptr<ItemQuery> ModifySearch(int& lootLevel, ItemQuery* query, int& attempts);
    std::unique_ptr<ItemQuery> ModifySearch(int& lootLevel, ItemQuery* query);
    bool HasAny(int lootLevel, ItemQuery* query);
    // Preview chances: each fixed entry's or sub-table's TestPercent.
    void EstimateDropRates(int lootLevel, ItemQuery* query, bool modifyQuery);
    // Appends the chance of every item the table can yield, scaled to percent.
    void GetAll(std::vector<LootTableItem>* list, int lootLevel, ItemQuery* query, float percent,
                bool clear);

    // The table's query clamped to lootLevel's curve; cached for one level.
    ItemQuery& GetClampedQuery(int lootLevel);

    virtual float CalculateTableDropWeightModifier(int lootLevel);
    virtual std::optional<Reward> OnRewardGenerated(std::optional<Reward> reward, int lootLevel,
                                                    bool updateRecentRewards);

    // Shared by every table: the last RECENT_REWARDS_SIZE awarded ids, oldest first.
    static void UpdateRecentRewards(const Reward& reward);
    static const std::vector<ItemIds>& RecentRewards();
    static void RunOnStart();
    // Restores the recent rewards from a save; itemIdCount is the number of
    // ItemIds values when the save was written.
    static void RestoreRecentRewards(const std::vector<ItemIds>& saved, int itemIdCount);

    // A uniform number in [0, 1] from the game's shared stream.
    static float GetRollValue();

    LootTableType m_type = LootTableType::SubTables;
    std::string m_tag;
    std::vector<SubLootTable> m_subTables;
    std::vector<LootTableItem> m_fixedItems;
    ItemQuery m_query;
    LootLevelCurve m_lootLevelCurve;
    bool m_overrideDurability = false;
    float m_minDurability = 0.0f;
    float m_maxDurability = 1.0f;

private:
    std::optional<Reward> GetRewardFromSubTables(int lootLevel, ItemQuery* query);
    std::optional<Reward> GetRewardFromQuery(int lootLevel, ItemQuery* query);
    std::optional<Reward> GetRewardFromFixedItems(int lootLevel, ItemQuery* query);
    bool HasAnyQuery(int lootLevel, ItemQuery* query);
    std::vector<const GameItemSO*>* RunTableQuery(int lootLevel, ItemQuery* query,
                                                  bool takeQueryRarity);

    // Set while this table's sub-tables are walked, so that a table reached
    // again through its own sub-tables yields nothing instead of recursing
    // without end.
    bool m_isWalking = false;
    std::string m_tempTag;
    bool m_useTempTag = false;
    ItemQuery m_lastClampedQuery;
    bool m_hasClampedQuery = false;
    int m_lastClampedLootLevel = -1;
};

// A table whose hard-coin awards are capped per period when it is weighed as
// a sub-table.
class HardCoinLootTableSO : public LootTableSO {
public:
    float CalculateTableDropWeightModifier(int lootLevel) override;
    std::optional<Reward> OnRewardGenerated(std::optional<Reward> reward, int lootLevel,
                                            bool updateRecentRewards) override;

    static int HardCoinCounter();
    static void SetHardCoinCounter(int counter);
    static platform::DateTime ResetCounter();
    static void SetResetCounter(const platform::DateTime& reset);

    int m_counterLimit = 100;
    float m_counterResetDays = 7.0f;
};

}  // namespace game
