/*
 * Checks weighted drawing for the pack definition, the pack held by an entry and the list of
 * entries, then the reading of packs and lists from JSON. The fixture writes four item definitions
 * and loads them, and the tests compare drawn items with these pointers. Draws take fixed numbers
 * from 0 to 1 instead of random ones, so the expected items can be worked out by hand. A list is
 * initialized before anything is drawn from it or avoided in it. Where input is invalid, captured
 * log lines are checked along with the returned values.
 */
#include "creatures/SerializableSpawnItems.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "creatures/SpawnItemPack.h"
#include "creatures/SpawnItemPackSO.h"
#include "items/definitions/ItemsTestSupport.h"
#include "items/definitions/SpawnItemSO.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"

namespace game {
namespace {

using platform::LogCapture;
using platform::LogType;
using CategoryLimit = LevelConfigAsset::CategoryLimit;
using ItemLimit = LevelConfigAsset::ItemLimit;
using Data = SpawnItemPackSO::SpawnItemWeightedData;

// Walker and runner share a category while horde and rabbit have one each, so a category limit and
// an item limit can be told apart. The pointers belong to the asset cache and have to be loaded
// again when a test sets the definitions folder anew.
class SpawnItemsTest : public testing::DefinitionsTest {
protected:
    void SetUp() override {
        DefinitionsTest::SetUp();
        // The id forms the asset key, while m_id is the item id that limits compare with. Walker
        // carries ZombieMale0, so an ItemLimit on ZombieMale0 is a limit on m_walker.
        WriteFile("definitions/items/Spawnables.json", R"({ "assets": [
            { "id": "Walker", "type": "SpawnItemSO", "m_id": "ZombieMale0",
              "m_category": "CommonZombies" },
            { "id": "Runner", "type": "SpawnItemSO", "m_id": "ZombieMale1",
              "m_category": "CommonZombies" },
            { "id": "Horde", "type": "SpawnItemSO", "m_id": "HordeZombieMale0",
              "m_category": "SpecialZombies" },
            { "id": "Rabbit", "type": "SpawnItemSO", "m_id": "Rabbit",
              "m_category": "PassiveAnimals" } ] })");
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        m_walker = Item("Walker");
        m_runner = Item("Runner");
        m_horde = Item("Horde");
        m_rabbit = Item("Rabbit");
    }

    static const SpawnItemSO* Item(std::string_view id) {
        // The key is the directory below the definitions folder plus the asset's id. The name of a
        // file with an "assets" array plays no part: Walker in items/Spawnables.json is
        // items/Walker.
        const auto* item = platform::AssetDatabase::Load<SpawnItemSO>("items/" + std::string(id));
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        // A missing item is reported by its id and the null is passed on.
        EXPECT_NE(item, nullptr) << id;
        return item;
    }

    // The items a list gives for the values, each drawn as spawn points do:
    // the same value for the entry and for its pack.
    static std::vector<const SpawnItemSO*> Draw(SerializableSpawnItems& list,
                                                const std::vector<float>& values) {
        std::vector<const SpawnItemSO*> items;
        for (float r : values) {
            ItemWeightData* entry = nullptr;
            // Adds one element per value, so results line up with the values. Null stands both for
            // a list that gave no entry and for an entry that gave no item; the log has to tell
            // them apart.
            items.push_back(list.WeightedRandomElement(r, entry) ? entry->GetItemSO(r) : nullptr);
        }
        return items;
    }

    const SpawnItemSO* m_walker = nullptr;
    const SpawnItemSO* m_runner = nullptr;
    const SpawnItemSO* m_horde = nullptr;
    const SpawnItemSO* m_rabbit = nullptr;
};

// A value picks a point along the summed weights. With two weights of 1 the sum is 2, so 0.2 lands
// at 0.4 in the walker's part and 0.9 at 1.8 in the runner's. In the first case the walker drops
// to 0 after one draw and the runner goes from 1 to 0.5 to 0 over the next two; then both refill
// and the fourth draw gives the walker again.
TEST_F(SpawnItemsTest, DrawsLowerWeightsByTheirReductionAndRefillWhenNothingIsLeft) {
    struct Case {
        const char* name;
        float walkerWeight, walkerReduction, runnerWeight, runnerReduction;
        std::vector<float> values;
        std::vector<int> expected;  // 0 walker, 1 runner
    } cases[] = {
        // Drawn once, then not again until both are empty.
        {"reduction equal to the weight", 1, 1, 1, 0.5f, {0, 0, 0, 0}, {0, 1, 1, 0}},
        {"no reduction never changes", 1, 0, 1, 0, {0.2f, 0.2f, 0.9f}, {0, 0, 1}},
        {"a reduction past the weight stops at 0", 1, 5, 3, 0, {0, 0, 1}, {0, 1, 1}},
        {"weight 0 is never drawn", 0, 0, 1, 0, {0, 0.5f}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list for each case, since draws lower the weights that the list keeps.
        SerializableSpawnItems list({ItemWeightData(m_walker, c.walkerWeight, c.walkerReduction),
                                     ItemWeightData(m_runner, c.runnerWeight, c.runnerReduction)});
        list.Initialize();
        std::vector<const SpawnItemSO*> expected;
        for (int i : c.expected)
            expected.push_back(i == 0 ? m_walker : m_runner);
        EXPECT_EQ(Draw(list, c.values), expected);
    }
}

TEST_F(SpawnItemsTest, ReachedLimitsAvoidFixedEntriesAndPackItems) {
    // One item from each of two categories. At value 0 the pack gives its first item that is not
    // excluded, so getting the horde item shows that the walker was excluded. The definition is
    // declared outside the loop because the entries refer to it by address.
    const SpawnItemPackSO zombies({Data(m_walker), Data(m_horde)});
    struct Case {
        const char* name;
        // The arguments after the category are the active flag, the maximum and the current count.
        // A limit is reached once the count is no longer below the maximum: 2 of 2 and 0 of 0 are
        // reached, 1 of 2 is not, and an inactive 9 of 0 is ignored.
        std::vector<CategoryLimit> categories;
        std::vector<ItemLimit> items;
        bool walkerAvoided;  // the fixed entry
        // A pack is avoided only when none of its items is left. With the walker alone excluded it
        // stays available and gives the horde item.
        bool packAvoided;
        const SpawnItemSO* packGives;  // for r = 0
    } cases[] = {
        {"no limits", {}, {}, false, false, m_walker},
        {"category reached",
         {CategoryLimit(ItemCategories::CommonZombies, true, 2, 2)},
         {},
         true,
         false,
         m_horde},
        {"category below its maximum",
         {CategoryLimit(ItemCategories::CommonZombies, true, 2, 1)},
         {},
         false,
         false,
         m_walker},
        {"inactive limit",
         {CategoryLimit(ItemCategories::CommonZombies, false, 0, 9)},
         {},
         false,
         false,
         m_walker},
        // A fixed entry heeds the first limit of its category; a pack heeds
        // every reached one.
        {"first limit of the category decides",
         {CategoryLimit(ItemCategories::CommonZombies, true, 5, 0),
          CategoryLimit(ItemCategories::CommonZombies, true, 0, 0)},
         {},
         false,
         false,
         m_horde},
        {"item reached", {}, {ItemLimit(ItemIds::ZombieMale0, true, 1, 1)}, true, false, m_horde},
        {"every pack item excluded",
         {CategoryLimit(ItemCategories::SpecialZombies, true, 0, 0)},
         {ItemLimit(ItemIds::ZombieMale0, true, 0, 0)},
         true,
         true,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SerializableSpawnItems list(
            {ItemWeightData(m_walker, 1.0f), ItemWeightData(&zombies, 1.0f)});
        list.Initialize();
        list.AvoidElements(nullptr, c.categories, c.items);
        const auto& selector = list.ItemRandomSelector();
        // The selector is asked by the address of the list's own entry, so the reference has to
        // come from ItemWeights() and not from the entries passed to the constructor.
        EXPECT_EQ(selector.IsAvoided(&list.ItemWeights()[0]), c.walkerAvoided);
        EXPECT_EQ(selector.IsAvoided(&list.ItemWeights()[1]), c.packAvoided);
        EXPECT_EQ(list.AllElementsAvoided(), c.walkerAvoided && c.packAvoided);
        // Asks the pack directly, without a refill. When both items are excluded the answer is
        // null, so exhausting a pack by limits does not bring its items back.
        EXPECT_EQ(list.ItemWeights()[1].GetSpawnItemPack().GetWeightedItemSO(0.0f, false),
                  c.packGives);
    }
}

TEST_F(SpawnItemsTest, FixedEntryWithoutItemIsReportedPerCategoryLimitAndNotLimited) {
    auto source = platform::GameObject::Create("Camp Point");
    // The casts select the constructor: a bare nullptr would fit both the item and the pack
    // overload. They also make the first entry a fixed one and the second a pack entry, though
    // both point at nothing.
    SerializableSpawnItems list(
        {ItemWeightData(static_cast<const SpawnItemSO*>(nullptr), 1.0f),
         ItemWeightData(static_cast<const SpawnItemPackSO*>(nullptr), 1.0f)});
    list.Initialize();
    LogCapture log;
    const std::vector<CategoryLimit> limits = {
        CategoryLimit(ItemCategories::CommonZombies, true, 0, 0),
        CategoryLimit(ItemCategories::Weapon, true, 0, 0)};
    list.AvoidElements(source, limits, {});
    list.AvoidElements(source, limits, {});
    // Each call logs three errors: the fixed entry reports once for each of the two category
    // limits, and the pack entry once. Two calls give 6, so a repeated call reports everything
    // again.
    EXPECT_EQ(log.Count(LogType::Error), 6u);
    EXPECT_TRUE(log.Contains(
        LogType::Error,
        "[ERROR] UseFixedSpawnItem is true but no fixed item is assigned in: Camp Point"));
    EXPECT_TRUE(log.Contains(
        LogType::Error,
        "[ERROR] Item Weight 1 in area: Camp Point has an empty item pack and no fixed item"));
    // Both limits are reached at 0 of 0, yet an entry without an item has no category to match and
    // stays available.
    EXPECT_FALSE(list.ItemRandomSelector().IsAvoided(&list.ItemWeights()[0]));
    EXPECT_FALSE(list.ItemRandomSelector().IsAvoided(&list.ItemWeights()[1]));

    // The pack entry without a pack is drawn and yields nothing.
    log.Clear();
    // Value 1 is the upper end of the range and selects the last entry.
    EXPECT_EQ(Draw(list, {1.0f}), (std::vector<const SpawnItemSO*>{nullptr}));
    EXPECT_TRUE(log.Contains(
        LogType::Error, "[ERROR] Can't initialize weighted random because SpawnItemPack is null"));
}

TEST_F(SpawnItemsTest, ReusedValueDrawsOnlyFromTheEntrysPartOfThePack) {
    // Four equal weights split the range into quarters, and the list's two equal entries split it
    // into halves. As one value serves both draws, the first entry is chosen only up to 0.5 and so
    // reaches just the walker and the runner; the second reaches the horde item and the rabbit.
    const SpawnItemPackSO pack({Data(m_walker), Data(m_runner), Data(m_horde), Data(m_rabbit)});
    SerializableSpawnItems list({ItemWeightData(&pack, 1.0f), ItemWeightData(&pack, 1.0f)});
    list.Initialize();
    // Upper bounds belong to the lower part: 0.25 is 1 of 4 in the pack and still gives the
    // walker, and 0.5 is 1 of 2 in the list and still picks the first entry.
    EXPECT_EQ(Draw(list, {0.1f, 0.25f, 0.4f, 0.5f}),
              (std::vector<const SpawnItemSO*>{m_walker, m_walker, m_runner, m_runner}));
    EXPECT_EQ(Draw(list, {0.6f, 0.9f, 1.0f}),
              (std::vector<const SpawnItemSO*>{m_horde, m_rabbit, m_rabbit}));

    // Two entries naming one pack draw with weights of their own.
    const SpawnItemPackSO once({Data(m_walker, 1.0f, 1.0f), Data(m_runner, 1.0f, 1.0f)});
    SpawnItemPack first(&once);
    SpawnItemPack second(&once);
    // Each item has weight 1 and reduction 1, so one draw uses it up. The first pack moves on to
    // the runner while the second still starts with the walker, which shows that lowered weights
    // are kept in SpawnItemPack and not in the shared definition.
    EXPECT_EQ(first.GetWeightedItemSO(0.0f, false), m_walker);
    EXPECT_EQ(first.GetWeightedItemSO(0.0f, false), m_runner);
    EXPECT_EQ(second.GetWeightedItemSO(0.0f, false), m_walker);
    // The reset flag refills before drawing.
    EXPECT_EQ(first.GetWeightedItemSO(0.0f, true), m_walker);
}

TEST_F(SpawnItemsTest, PackAnswersAtItsEdges) {
    const SpawnItemPackSO pack({Data(m_walker), Data(m_horde)});
    // An empty vector still sets the optional, so this pack has an array without records. The
    // default-constructed one below has no array, and its accessor returns null.
    const SpawnItemPackSO empty(std::vector<Data>{});
    const SpawnItemPackSO noArray;
    const SpawnItemPackSO lacking({Data(m_walker), Data(nullptr)});
    LogCapture log;

    SpawnItemPack full(&pack);
    // A negative index is treated as the first one, but an index past the end is not pulled back:
    // with two items, 2 gives null and logs an error.
    EXPECT_EQ(full.GetItemSOAtIndex(-3), m_walker);
    EXPECT_EQ(full.GetItemSOAtIndex(1), m_horde);
    EXPECT_EQ(full.GetItemSOAtIndex(2), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] Out of index."));
    EXPECT_TRUE(full.Validate());
    EXPECT_FALSE(full.IsAllAvoided());
    EXPECT_EQ(SpawnItemPack().ToString(), "Empty Pack");

    EXPECT_FALSE(SpawnItemPack(&empty).Validate());
    EXPECT_FALSE(SpawnItemPack(&noArray).Validate());
    EXPECT_FALSE(SpawnItemPack(&lacking).Validate());
    EXPECT_FALSE(SpawnItemPack().Validate());
    // With no items at all, nothing is left to draw, so an empty array counts as fully avoided. A
    // pack without a definition answers false instead and logs a warning.
    EXPECT_TRUE(SpawnItemPack(&empty).IsAllAvoided());

    log.Clear();
    EXPECT_FALSE(SpawnItemPack().IsAllAvoided());
    EXPECT_TRUE(log.Contains(
        LogType::Warning, "[WARNING] AllSpawnItemsWeightedData is null, need a SpawnItemPackSO."));
    SpawnItemPack(&noArray).InitializeRandomGenerator(true);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Can't initialize weighted random in SpawnItemPack: "));

    // A copy names the same pack but draws afresh.
    full.ExcludeByCategory(ItemCategories::CommonZombies);
    // Value 0 would give the walker; with its category excluded the horde item comes first.
    EXPECT_EQ(full.GetWeightedItemSO(0.0f, false), m_horde);
    SpawnItemPack copy = full;
    EXPECT_EQ(copy.Definition(), &pack);
    // The walker is back although the source pack still excludes it, so a copy does not take over
    // exclusions.
    EXPECT_EQ(copy.GetWeightedItemSO(0.0f, false), m_walker);
}

TEST_F(SpawnItemsTest, ListValidationNamesTheSource) {
    auto source = platform::GameObject::Create("Point A");
    const SpawnItemPackSO pack({Data(m_walker)});
    struct Case {
        const char* name;
        std::vector<ItemWeightData> entries;
        // Controls only the messages about single entries. A list without entries logs its error
        // even when this is false, as the first case shows.
        bool showErrors;
        bool valid;
        // The number in a message is the zero-based position of the entry: 1 is the second one.
        const char* message;  // null: no error
    } cases[] = {
        {"no entries",
         {},
         false,
         false,
         "[ERROR] You can't have a Spawn Point without items: Point A"},
        {"fixed without item",
         {ItemWeightData(m_walker, 1.0f),
          ItemWeightData(static_cast<const SpawnItemSO*>(nullptr), 1.0f)},
         true,
         false,
         "[ERROR] A fixed spawn item has to be set: 1 Point A"},
        {"pack without pack",
         {ItemWeightData(static_cast<const SpawnItemPackSO*>(nullptr), 1.0f)},
         true,
         false,
         "[ERROR] Spawn item pack should be defined: 0 Point A"},
        {"quietly invalid",
         {ItemWeightData(static_cast<const SpawnItemPackSO*>(nullptr), 1.0f)},
         false,
         false,
         nullptr},
        {"valid",
         {ItemWeightData(m_walker, 1.0f), ItemWeightData(&pack, 2.0f)},
         true,
         true,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // Validation works on a const list that was never initialized, so it can run before any
        // drawing is set up.
        const SerializableSpawnItems list(c.entries);
        EXPECT_EQ(list.IsValid(source, c.showErrors), c.valid);
        if (c.message != nullptr) {
            EXPECT_TRUE(log.Contains(LogType::Error, c.message));
        } else {
            EXPECT_EQ(log.Count(LogType::Error), 0u);
        }
    }
}

TEST_F(SpawnItemsTest, PacksAndListsAreReadFromContentAndBrokenOnesReported) {
    // A file holding a single asset is keyed by its path, here spawn/Zombies. The second record
    // leaves out both weights to show the defaults.
    WriteFile("definitions/spawn/Zombies.json", R"({ "type": "SpawnItemPackSO",
        "m_spawnItemsWeightedData": [
            { "m_gameItemSO": "items/Walker", "m_weight": 3, "m_reductionPerRoll": 1 },
            { "m_gameItemSO": "items/Horde" } ] })");
    // Each asset breaks one rule: a negative weight, a missing required item and a misspelled
    // array name. The misspelled one leaves the pack without an array, which is allowed, so its
    // error has to come from the unknown key.
    WriteFile("definitions/spawn/Broken.json", R"({ "assets": [
        { "id": "BadWeight", "type": "SpawnItemPackSO",
          "m_spawnItemsWeightedData": [ { "m_gameItemSO": "items/Walker", "m_weight": -1 } ] },
        { "id": "NoItem", "type": "SpawnItemPackSO",
          "m_spawnItemsWeightedData": [ { "m_weight": 1 } ] },
        { "id": "Typo", "type": "SpawnItemPackSO", "m_spawnItemWeightedData": [] } ] })");
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    // Pointing at the folder again starts the asset cache afresh.
    m_walker = Item("Walker");
    // Only the walker and the rabbit are loaded again. m_runner and m_horde still date from before
    // the reset and must not be compared with anything here.
    m_rabbit = Item("Rabbit");

    const auto* zombies = platform::AssetDatabase::Load<SpawnItemPackSO>("spawn/Zombies");
    ASSERT_NE(zombies, nullptr);
    ASSERT_NE(zombies->AllSpawnItemsWeightedData(), nullptr);
    const auto& data = *zombies->AllSpawnItemsWeightedData();
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0].GameItemSO(), m_walker);
    EXPECT_FLOAT_EQ(data[0].Weight(), 3.0f);
    EXPECT_FLOAT_EQ(data[0].ReductionPerRoll(), 1.0f);
    EXPECT_FLOAT_EQ(data[1].Weight(), 1.0f);

    const struct {
        const char* key;
        const char* field;
    } broken[] = {
        {"spawn/BadWeight", "m_spawnItemsWeightedData[0].m_weight"},
        {"spawn/NoItem", "m_spawnItemsWeightedData[0].m_gameItemSO"},
        {"spawn/Typo", "m_spawnItemWeightedData"},
    };
    for (const auto& b : broken) {
        SCOPED_TRACE(b.key);
        platform::ContentErrors errors;
        EXPECT_EQ(platform::AssetDatabase::Load<SpawnItemPackSO>(b.key, &errors), nullptr);
        bool named = false;
        // One matching error is enough, whatever else is reported. Comparing endings ignores what
        // precedes the file and field names.
        for (const platform::ContentError& error : errors)
            named = named ||
                    (error.file.ends_with("spawn/Broken.json") && error.field.ends_with(b.field));
        EXPECT_TRUE(named) << errors.ToString();
    }

    // A list, as a spawn point's field holds it.
    nlohmann::json node;
    platform::ContentErrors errors;
    ASSERT_TRUE(platform::ParseJsonText(R"({ "m_itemWeights": [
        { "m_weight": 2, "m_spawnItemPack": { "m_spawnItemPackSO": "spawn/Zombies" } },
        { "m_useFixedSpawnItem": true, "m_fixedSpawnItemSO": "items/Rabbit",
          "m_reductionPerRoll": 0.5 } ] })",
                                        "list", node, errors));
    platform::JsonReader reader(node, "list", "", errors);
    SerializableSpawnItems list;
    EXPECT_TRUE(list.Deserialize(reader));
    EXPECT_TRUE(reader.Finish()) << errors.ToString();
    ASSERT_EQ(list.ItemWeights().size(), 2u);
    // The entry must hold the very asset loaded above, since both go through the same cache.
    EXPECT_EQ(list.ItemWeights()[0].GetSpawnItemPack().Definition(), zombies);
    EXPECT_FLOAT_EQ(list.ItemWeights()[0].Weight(), 2.0f);
    EXPECT_TRUE(list.ItemWeights()[1].UseFixedSpawnItem());
    EXPECT_EQ(list.ItemWeights()[1].FixedSpawnItemSO(), m_rabbit);
    EXPECT_TRUE(list.IsValid(nullptr, true));
    list.Initialize();
    // Value 0 picks the first entry and then the first item of its pack, the walker. Value 1 picks
    // the last entry, whose fixed item is the rabbit.
    EXPECT_EQ(Draw(list, {0.0f, 1.0f}), (std::vector<const SpawnItemSO*>{m_walker, m_rabbit}));
}

}  // namespace
}  // namespace game
