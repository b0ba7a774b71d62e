// The single registry of item definitions for the whole run: every subsystem
// finds a definition by its ItemIds value here in constant time, loot finds
// candidates through queries over a list sorted by category and loot level,
// and screens take the one preview stat module.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "actors/stats/ActorStatModifier.h"
#include "items/definitions/GameItemSO.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class ActorStatModule;
class BoosterSO;
enum class BoosterTypes : int32_t;
class BuildingSO;
class ColorPaletteSO;
class InventoryItemSO;
class ConditionSO;
enum class ConditionTypes : int32_t;
class EquipableItemSO;
class InventorySlot;
class ItemQuery;
class LootTableSO;
class RepairKeyLockDefinitionSO;
struct SerializableActorStats;

class ItemDatabase : public platform::Component {
public:
    static constexpr int CATEGORY_COUNT = 26;
    static constexpr size_t QUERY_RESULT_CAPACITY = 10;

    // Null before the first database starts and after it is destroyed.
    static ItemDatabase* Instance();
    // The running database's hard coin definition; null without a database.
    static const InventoryItemSO* HardCoinItem();

    // Null for a negative id, an id beyond the table or one without definition.
    const GameItemSO* GetItem(ItemIds id) const;
    const GameItemSO* GetItem(int id) const;
    // The definition as that subtype; null when it is not one.
    template <class T>
    const T* GetItem(ItemIds id) const {
        return dynamic_cast<const T*>(GetItem(id));
    }
    // By the exact member name ("HardCoin"); numbers and other spellings find nothing.
    const GameItemSO* GetItem(std::string_view idName) const;

    const std::vector<const GameItemSO*>& Items() const { return m_items; }
    // The first condition or booster definition of that type; null when none.
    const ConditionSO* Get(ConditionTypes type) const;
    const BoosterSO* GetBoosterSO(BoosterTypes boosterType) const;
    // Null when the asset sets none.
    const ColorPaletteSO* GameColors() const { return m_gameColors; }
    // The military block's key lock; null when the asset sets none.
    const RepairKeyLockDefinitionSO* MilitaryBlock() const { return m_militaryBlock; }
    // The default loot table; null when the asset sets none.
    const LootTableSO* LootTable() const { return m_defaultLootTable; }
    void SetLootTable(const LootTableSO* table) { m_defaultLootTable = table; }
    int MaxLootLevel() const { return m_maxLootLevel; }
    game::Rarity MaxRarity() const { return m_maxRarity; }

    // Fills result with the matching definitions (nothing for null arguments).
    // A query with a category walks that category's range, which does not
    // apply the loot-only filter nor the exclusion of Nothing; otherwise every
    // definition gets the query's complete item test.
    void Query(ItemQuery* query, std::vector<const GameItemSO*>* result) const;
    // Every counter back to 0, then 1 per listed entry; nothing for null.
    void SetRecentRewards(const std::vector<ItemIds>* recentRewards) const;

    // The one preview module, re-initialised on every call.
    ActorStatModule* GetActorStatModulePreview(const EquipableItemSO& equipableItemSO);
    ActorStatModule* GetActorStatModulePreview(
        const std::vector<SerializableActorStats>& serializableActorStats,
        const std::vector<ActorStatModifierPtr>& actorStatModifiers);
    ActorStatModule* GetActorStatModulePreview(const BuildingSO& buildingSO);

    // GrilledMeat for RawMeat; any other id itself.
    static ItemIds GetCookedVersion(ItemIds id);
    // Replaces the slot's item by its cooked version when it has one with a
    // definition here; the quantity and durability stay. Nothing for an
    // empty or null slot.
    void CookItemsInSlot(InventorySlot* slot) const;
    // By category, then loot level: negative, 0 or positive.
    static int SortByCategory(const GameItemSO* x, const GameItemSO* y);

    // Replaces the definition list; Init rebuilds the tables from it.
    void SetItems(std::vector<const GameItemSO*> items) { m_items = std::move(items); }
    void SetMaxRarity(game::Rarity rarity) { m_maxRarity = rarity; }
    void SetConditions(std::vector<const ConditionSO*> conditions) {
        m_conditions = std::move(conditions);
    }
    void SetGameColors(const ColorPaletteSO* colors) { m_gameColors = colors; }
    void SetBoosters(std::vector<const BoosterSO*> boosters) { m_boosterSO = std::move(boosters); }
    // Registers this database and builds its tables from the list; the loot
    // tables' recently awarded items, when there are any, are counted anew.
    void Init();

    // "m_items", "m_conditions", "m_boosterSO": definition keys; "m_gameColors",
    // "m_militaryBlock", "m_defaultLootTable": keys; "m_maxRarity".
    void Deserialize(platform::JsonReader& reader) override;
    // The first database registers; a later one destroys itself.
    void Awake() override;
    void OnDestroy() override;

private:
    void QueryByCategory(const ItemQuery& query, std::vector<const GameItemSO*>& result) const;

    std::vector<const GameItemSO*> m_items;
    std::vector<const ConditionSO*> m_conditions;
    std::vector<const BoosterSO*> m_boosterSO;
    const ColorPaletteSO* m_gameColors = nullptr;
    const RepairKeyLockDefinitionSO* m_militaryBlock = nullptr;
    const LootTableSO* m_defaultLootTable = nullptr;
    game::Rarity m_maxRarity = game::Rarity::R5;
    std::vector<const GameItemSO*> m_itemLUT;
    std::vector<const GameItemSO*> m_itemsByCategory;
    std::array<int, CATEGORY_COUNT> m_categoryStart{};
    std::array<int, CATEGORY_COUNT> m_categoryEnd{};
    int m_maxLootLevel = 0;
    platform::Ref<ActorStatModule> m_actorStatModuleOnlyUI;

    static inline platform::Ref<ItemDatabase> s_instance;
};

}  // namespace game
