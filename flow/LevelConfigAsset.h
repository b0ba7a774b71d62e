// A mission level's configuration: the objects and spawn areas the level
// bootstrap brings to life, the default loot of its chests and bodies, its time
// of day and difficulty, and the limits on what its random spawn points may
// hold. Read from a level definition file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "creatures/SpawnPointsAreaReference.h"
#include "items/definitions/ItemEnums.h"
#include "items/definitions/ItemIds.h"
#include "items/loot/LootOptions.h"
#include "platform/assets/AssetReference.h"
#include "platform/assets/ScriptableObject.h"
#include "presentation/world/DayNightEnum.h"

namespace game {

class GameItemSO;
class MissionBaseSO;

class LevelConfigAsset : public platform::ScriptableObject {
public:
    // What an item limit and a category limit share: a running count against
    // a configured maximum. Counts start at their configured value and only
    // grow while the level's spawn points are built.
    class Limit {
    public:
        bool ApplyLimit() const { return m_applyLimit; }
        int MaxQuantity() const { return m_maxQuantity; }
        int Count() const { return m_count; }

        void Increase() { ++m_count; }
        // Only an active limit is ever reached; one with a maximum of 0 is
        // reached from the start.
        bool LimitReached() const { return m_applyLimit && m_count >= m_maxQuantity; }

    protected:
        Limit() = default;
        Limit(bool applyLimit, int maxQuantity, int count)
            : m_applyLimit(applyLimit), m_maxQuantity(maxQuantity), m_count(count) {}
        // "m_applyLimit", "m_maxQuantity" and "m_count" (0 or more), optional.
        void DeserializeLimit(platform::JsonReader& reader);
        std::string ToString(std::string_view keyField, std::string_view keyName) const;

        bool m_applyLimit = false;
        int m_maxQuantity = 0;
        int m_count = 0;
    };

    class ItemLimit : public Limit {
    public:
        ItemLimit() = default;
        explicit ItemLimit(ItemIds itemId, bool applyLimit = false, int maxQuantity = 0,
                           int count = 0)
            : Limit(applyLimit, maxQuantity, count), m_itemId(itemId) {}

        ItemIds ItemId() const { return m_itemId; }
        void SetItemId(ItemIds itemId) { m_itemId = itemId; }

        // "m_maxQuantity: 3, m_itemId: C4, m_count: 4"
        std::string ToString() const;
        // The shared fields and "m_itemId" (required, an item id name).
        void Deserialize(platform::JsonReader& reader);

    private:
        ItemIds m_itemId = ItemIds::None;
    };

    class CategoryLimit : public Limit {
    public:
        CategoryLimit() = default;
        explicit CategoryLimit(ItemCategories category, bool applyLimit = false,
                               int maxQuantity = 0, int count = 0)
            : Limit(applyLimit, maxQuantity, count), m_category(category) {}

        ItemCategories Category() const { return m_category; }
        void SetCategory(ItemCategories category) { m_category = category; }

        // "m_maxQuantity: 3, m_category: Weapon, m_count: 4"
        std::string ToString() const;
        // The shared fields and "m_category" (required, a category name).
        void Deserialize(platform::JsonReader& reader);

    private:
        ItemCategories m_category = ItemCategories::None;
    };

    // A copy is a fresh instance of the level's configuration: each loading of
    // a level works on its own, so the limit counts start at the configured
    // values again.
    LevelConfigAsset() = default;
    LevelConfigAsset(const LevelConfigAsset&) = default;
    LevelConfigAsset& operator=(const LevelConfigAsset&) = default;

    // Null when the file names none. Not owned: a definition asset.
    const MissionBaseSO* MissionConfigParent() const { return m_missionConfigParent; }
    // Object templates ("templates/<id>") of the level's objects.
    const std::vector<platform::AssetReference>& LevelObjects() const { return m_levelObjects; }
    const std::vector<SpawnPointsAreaReference>& LevelAreas() const { return m_levelAreas; }
    LootOptions& DefaultEnemyLoot() { return m_defaultEnemyLoot; }
    const LootOptions& DefaultEnemyLoot() const { return m_defaultEnemyLoot; }
    LootOptions& DefaultChestLoot() { return m_defaultChestLoot; }
    const LootOptions& DefaultChestLoot() const { return m_defaultChestLoot; }
    const std::vector<CategoryLimit>& CategoriesLimits() const { return m_categoriesLimits; }
    const std::vector<ItemLimit>& ItemsLimits() const { return m_itemsLimits; }
    bool RequireNavMeshScan() const { return m_requireNavMeshScan; }
    bool UseLevelEntryAnimation() const { return m_useLevelEntryAnimation; }
    DayNightEnum DayNight() const { return m_dayNight; }
    const SerializableAdaptableLevel& DifficultyLevel() const { return m_difficultyLevel; }
    // Creatures settle a mode they cannot use into UseFixedLevel.
    SerializableAdaptableLevel& DifficultyLevel() { return m_difficultyLevel; }
    // How crowded with enemies the level is, in the blocks of the mission's
    // difficulty bar; 0 shows no bar.
    int EnemyDensity() const { return m_enemyDensity; }

    // The limits that count an item: the first item limit of its id and the
    // first category limit of its category, in list order; null where there
    // is none (and for the id or category None). Both null, with an error
    // log, for a null item. The pointers stay valid while the lists are not
    // changed.
    void GetItemLimits(const GameItemSO* inventoryItemSO, CategoryLimit*& categoryLimit,
                       ItemLimit*& itemLimit);

    // Brings both limit lists in line with the given ids and categories:
    // missing ones are appended (inactive, maximum 0, count 0), others are
    // dropped; kept entries keep their settings and their order. An editing
    // aid: nothing in the running game calls it.
    void RegisterItemIdsAndCategories(const std::vector<ItemIds>& itemIds,
                                      const std::vector<ItemCategories>& itemCategories);

    // Every field is optional, named as above with its "m_" prefix:
    // "m_missionConfigParent" (a mission definition key), "m_levelObjects"
    // (template keys of existing templates), "m_levelAreas",
    // "m_defaultEnemyLoot" and "m_defaultChestLoot" (LootOptions),
    // "m_categoriesLimits" and "m_itemsLimits", "m_requireNavMeshScan",
    // "m_useLevelEntryAnimation", "m_dayNight" (a DayNightEnum name),
    // "m_difficultyLevel" and "m_enemyDensity" (0 or more).
    void Deserialize(platform::JsonReader& reader) override;

    // Public because the loot code settles the level modes of these records
    // and tests set them directly; everything else is read from the file.
    LootOptions m_defaultChestLoot;
    LootOptions m_defaultEnemyLoot;

private:
    const MissionBaseSO* m_missionConfigParent = nullptr;
    std::vector<platform::AssetReference> m_levelObjects;
    std::vector<SpawnPointsAreaReference> m_levelAreas;
    std::vector<CategoryLimit> m_categoriesLimits;
    std::vector<ItemLimit> m_itemsLimits;
    bool m_requireNavMeshScan = false;
    bool m_useLevelEntryAnimation = true;
    DayNightEnum m_dayNight = DayNightEnum::UseGameClock;
    SerializableAdaptableLevel m_difficultyLevel;
    int m_enemyDensity = 0;
};

}  // namespace game
