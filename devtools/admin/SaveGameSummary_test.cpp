/*
 * Checks the save editor's logic on the records alone, with no widgets: reading and writing a
 * save, resizing the bag, editing stacks, global totals and the level, and recovering a dead body.
 * The fixture registers a few item definitions in an ItemDatabase, from which bag sizes and stack
 * limits follow. Saved() then builds a Base64 text, and Load() parses one and lays the bag out
 * exactly as a test lists it. Tests select a slot, call the button handlers directly and read the
 * result from the save data. A change made straight to the records needs RefreshAll() before the
 * bag size and the overflow follow it. The lookup tables and grid steps are static and are tested
 * without the fixture.
 */
#include "devtools/admin/SaveGameSummary.h"
#include "devtools/admin/SaveGameSummaryTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actors/progress/TableExperienceModule.h"
#include "items/definitions/EquipableItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/WeaponSO.h"
#include "platform/codec/Base64.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "save/SerializableGameData.h"

using namespace game;
using Location = SaveGameSummary::Location;

namespace {

constexpr ItemIds kPants = ItemIds::DefaultPants;       // clothes adding 4 bag slots
constexpr ItemIds kBackpack = ItemIds::Backpacksack;    // category Bag, adds nothing
constexpr ItemIds kPistol = ItemIds::RangedPistolP30;   // one per slot
constexpr ItemIds kBandage = static_cast<ItemIds>(40);  // stacks of 5
constexpr ItemIds kStone = static_cast<ItemIds>(41);    // stacks of 5

// Fills the definition's fields directly instead of loading an asset. The last argument is the
// number of bag records the item adds while worn, so a bag of 8 becomes one of 12 with the pants.
class TestClothesSO : public ClothesSO {
public:
    TestClothesSO(ItemIds id, ItemCategories category, int slotsToAdd) {
        m_id = id;
        m_category = category;
        m_inventorySlotsToAdd = slotsToAdd;
    }
};

// Carries just a category and a weapon type, which is all the sub-filter test looks at. It has no
// id of its own and is not put into the database.
class TestWeaponSO : public WeaponSO {
public:
    explicit TestWeaponSO(game::WeaponType type) {
        m_category = ItemCategories::Weapon;
        m_weaponType = type;
    }
};

// Gives every item the Resources category, including the pistol. In these tests the pistol is
// therefore simply an item with a stack limit of 1 and not a weapon.
class TestStackSO : public InventoryItemSO {
public:
    TestStackSO(ItemIds id, int maxStack) {
        m_id = id;
        m_category = ItemCategories::Resources;
        m_maxStackPerSlot = maxStack;
    }
};

// An empty record is also made here, as Item(ItemIds::None): an object of type None with quantity
// 1 and not a null pointer. Deleting an item leaves a record in that same state.
std::shared_ptr<SerializableItemData> Item(ItemIds type, int quantity = 1) {
    return std::make_shared<SerializableItemData>(type, quantity);
}

// A null entry is read as None, so lists can be compared by type without telling the two kinds of
// empty apart.
std::vector<ItemIds> Types(const ItemList& list) {
    std::vector<ItemIds> types;
    for (const auto& record : list)
        types.push_back(record ? record->Type() : ItemIds::None);
    return types;
}

// The plain block the text decodes to, without the scramble's padding.
std::vector<uint8_t> PlainBlock(const std::string& base64) {
    std::vector<uint8_t> bytes;
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns one.
    EXPECT_TRUE(platform::Base64::Decode(base64, bytes));
    SerializableGameData reader;
    // Called for its effect on `bytes`: the buffer is unscrambled in place, and the reader object
    // itself is not used again.
    reader.Deserialize(bytes);
    // Reads the length of the block as eight bytes from offset 7, lowest byte first. The loop
    // starts at the highest byte: if bytes 7 and 8 are 0x2C and 0x01 and the other six are 0, the
    // result is 0x012C, or 300.
    uint64_t length = 0;
    for (int i = 7; i >= 0; --i)
        length = (length << 8) | bytes[7 + static_cast<size_t>(i)];
    // Cuts off what follows the block. The minimum keeps a length larger than the buffer from
    // making it grow.
    bytes.resize(std::min<size_t>(length, bytes.size()));
    return bytes;
}

class SaveGameSummaryTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The pants add four bag records and the backpack adds none, being there for its Bag
        // category. The pistol does not stack, while bandage and stone stack to five.
        m_items.push_back(std::make_unique<TestClothesSO>(kPants, ItemCategories::Clothes, 4));
        m_items.push_back(std::make_unique<TestClothesSO>(kBackpack, ItemCategories::Bag, 0));
        m_items.push_back(std::make_unique<TestStackSO>(kPistol, 1));
        m_items.push_back(std::make_unique<TestStackSO>(kBandage, 5));
        m_items.push_back(std::make_unique<TestStackSO>(kStone, 5));
        // The database gets plain pointers, and the definitions stay owned by m_items.
        std::vector<const GameItemSO*> items;
        for (const auto& item : m_items)
            items.push_back(item.get());
        ItemDatabase* database =
            platform::GameObject::Create("Database")->AddComponent<ItemDatabase>();
        // The items have to be set before Init, which works on the list it was given.
        database->SetItems(items);
        database->Init();
    }

    // A record with an equipment of three, a bag of `bagSize` and the given
    // global records, as Base64 of its scrambled block.
    static std::string Saved(const ItemList& bag, const ItemList& global = {},
                             const ItemList& equipment = {Item(ItemIds::None), Item(ItemIds::None),
                                                          Item(ItemIds::None)}) {
        SerializableGameData data;
        SerializablePlayerData& player = data.SerializablePlayer();
        // These values are what the tests expect to read back: experience 1234, city level 3 and 9
        // crafted items are the three progress numbers, and level 7 appears in the summary line.
        player.SetPlayerName(std::string("Ada"));
        player.SetLevel(7);
        player.SetExperience(1234.0f);
        player.SetCraftedItemCount(9);
        player.SetEquipment(equipment);
        player.SetBag(std::make_shared<ItemList>(bag));
        player.SetGlobalInventory(std::make_shared<ItemList>(global));
        data.SerializableCity().SetLevel(3);
        // As the game keeps it between purchases.
        data.StoreTransactionInProgress().ClearTransaction();
        return platform::Base64::Encode(data.Serialize(true));
    }
    // The record of Saved(), its bag laid out record by record as given: a
    // save moves the bag's empty records to its end.
    static bool Load(SaveGameSummary& summary, const ItemList& bag, const ItemList& global = {},
                     const ItemList& equipment = {Item(ItemIds::None), Item(ItemIds::None),
                                                  Item(ItemIds::None)}) {
        // A text that fails to parse ends the load before the bag is touched, so the tests assert
        // the result.
        if (!summary.Parse(Saved(bag, global, equipment)))
            return false;
        // Copies every record, so that edits made by the editor do not reach the list of the
        // caller. The records must not be null. An empty one is an Item of type None.
        ItemList laidOut;
        for (const auto& record : bag)
            laidOut.push_back(std::make_shared<SerializableItemData>(*record));
        summary.SaveGame().SerializablePlayer().SetBag(std::make_shared<ItemList>(laidOut));
        // The bag has been swapped past the editor, so the refresh has to fit it to the worn
        // clothes again.
        summary.RefreshAll();
        return true;
    }
    static ItemList Bag(std::vector<ItemIds> types) {
        ItemList bag;
        for (ItemIds type : types)
            bag.push_back(Item(type));
        return bag;
    }
    // Fetches the list from the save on every call, so a test sees the current bag even after
    // another load.
    ItemList& BagOf(SaveGameSummary& summary) {
        return *summary.SaveGame().SerializablePlayer().Bag();
    }

    // Owns the definitions whose addresses the database was given.
    std::vector<std::unique_ptr<GameItemSO>> m_items;
};

TEST_F(SaveGameSummaryTest, ParsingAndSerializingBackGivesTheSameBlock) {
    const ItemIds n = ItemIds::None;
    // The two hard coin records of 300 and 20 are there to show that the premium currency is a sum
    // over records, 320 in all.
    const std::string saved = Saved(Bag({kPistol, n, kBandage, n, n, n, n, n}),
                                    {Item(ItemIds::HardCoin, 300), Item(ItemIds::HardCoin, 20)});
    SaveGameSummary summary;
    ASSERT_TRUE(summary.Parse(saved));
    EXPECT_TRUE(summary.IsValid());
    EXPECT_TRUE(summary.CanUpload());
    // Written once by the editor, the record reads and writes back alike.
    const std::string written = summary.SerializeData();
    SaveGameSummary again;
    ASSERT_TRUE(again.Parse(written));
    // Compares the second writing with the first one, not with the text from Saved(). Both sides
    // have then gone through the editor once, and only the plain blocks are compared.
    EXPECT_EQ(PlainBlock(again.SerializeData()), PlainBlock(written));
    EXPECT_EQ(summary.Progress1(), 1234);
    EXPECT_EQ(summary.Progress2(), 3);
    EXPECT_EQ(summary.Progress3(), 9);
    EXPECT_EQ(summary.PremiumCurrency(), 320);
    EXPECT_EQ(summary.Summary(),
              "Level: 7, Hard Coins: 320, Buildings: 0, Walls: 0, Crafted: 9, Survivors: 0");
    // Neither parsing nor writing the save counts as an edit.
    EXPECT_FALSE(summary.AnyChanges());
}

TEST_F(SaveGameSummaryTest, AFailedCheckpointParsesAsFalseAndCannotBeUploadedOrPlayed) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(platform::Base64::Decode(Saved(Bag({kPistol})), bytes));
    SerializableGameData probe;
    probe.Deserialize(bytes);  // plain now
    // The player section's checkpoint byte is the last byte before the city
    // section; damage every checkpoint byte after the header until one fails.
    const std::optional<std::vector<uint8_t>> damaged =
        summary_testing::WithFailedCheckpoint(bytes);
    // The helper gives no value if no damaged byte made a checkpoint fail, in which case there
    // would be nothing to test.
    ASSERT_TRUE(damaged.has_value());
    bytes = *damaged;

    SaveGameSummary summary;
    // The failure is expected, so its log output is captured for as long as this object lives.
    const platform::LogCapture quiet;
    // The damaged bytes are the plain ones from above and are encoded without being scrambled
    // again. The editor still gets far enough to read the player's name from them.
    EXPECT_FALSE(summary.Parse(platform::Base64::Encode(bytes)));
    EXPECT_FALSE(summary.IsValid());
    EXPECT_FALSE(summary.CanUpload());
    EXPECT_FALSE(summary.CanPlay());
    EXPECT_EQ(summary.Summary(), SaveGameSummary::PARSE_ERROR_TEXT);
    // What was read is still shown.
    EXPECT_EQ(summary.SaveGame().SerializablePlayer().PlayerName(), std::string("Ada"));
}

TEST_F(SaveGameSummaryTest, TextThatIsNoSaveIsRefusedAndThePreviousRecordStays) {
    SaveGameSummary summary;
    ASSERT_TRUE(summary.Parse(Saved(Bag({kPistol}))));
    const platform::LogCapture quiet;
    // The first text is not Base64 at all. The second one is, but decodes to three zero bytes, too
    // few for a save.
    for (const std::string& text : {std::string("not base64!"), std::string("AAAA")}) {
        EXPECT_FALSE(summary.Parse(text)) << text;
        EXPECT_FALSE(summary.IsValid()) << text;
        // The refusal leaves two states side by side: the editor is no longer valid, but the
        // record parsed before is still there to look at.
        EXPECT_EQ(summary.SaveGame().SerializablePlayer().PlayerName(), std::string("Ada"));
    }
}

TEST(SaveGameSummaryTables, EquipmentMappingGlobalTypesAndSteps) {
    // The first three records change places among themselves, and the later ones tested keep their
    // number.
    const std::vector<std::pair<int, int>> mapping = {{0, 2}, {1, 0}, {2, 1}, {3, 3}, {7, 7}};
    for (const auto& [index, slot] : mapping)
        EXPECT_EQ(SaveGameSummary::EquipmentMapping(index), slot) << index;
    // An index on either side of the table, -1 or 5, gives None instead of failing.
    const std::vector<std::pair<int, ItemIds>> global = {
        {-1, ItemIds::None},         {0, ItemIds::HardCoin},    {1, ItemIds::SkillPoint},
        {2, ItemIds::LearningPoint}, {3, ItemIds::TravelPoint}, {4, ItemIds::TravelPointVehicle},
        {5, ItemIds::None}};
    for (const auto& [index, type] : global)
        EXPECT_EQ(SaveGameSummary::GetGlobalItemType(index), type) << index;
    EXPECT_EQ(SaveGameSummary::GetStepSize(ItemIds::HardCoin), 250);
    EXPECT_EQ(SaveGameSummary::GetStepSize(ItemIds::TravelPoint), 5);
    EXPECT_EQ(SaveGameSummary::GetStepSize(ItemIds::SkillPoint), 5);
}

TEST(SaveGameSummaryTables, TheLevelLabelRoundsHalvesToEven) {
    // 2.5 goes down to 2 and 3.5 goes up to 4, each to the even neighbour. 4.49 is simply below
    // the half.
    const std::vector<std::pair<float, std::string>> labels = {
        {1.0f, "Level 1"}, {2.5f, "Level 2"}, {3.5f, "Level 4"}, {4.49f, "Level 4"}};
    for (const auto& [value, label] : labels)
        EXPECT_EQ(SaveGameSummary::OnLevelChanged(value), label) << value;
}

TEST_F(SaveGameSummaryTest, TheBagGrowsAndShrinksWithTheClothesAndKeepsItsOverflow) {
    const ItemIds n = ItemIds::None;
    // `bag` holds 12 records because the pants add 4 to the usual 8. `shrunk` is what stays in the
    // 8 after they come off, and `overflow` is what found no room, in order.
    struct Case {
        const char* name;
        std::vector<ItemIds> bag;  // 12 records, worn with the pants
        std::vector<ItemIds> shrunk;
        std::vector<ItemIds> overflow;
    };
    // In the first case the stone and the pistol from records 8 and 10 move into the first free
    // ones, 1 and 3. In the second the eight are full, so the three items behind them overflow and
    // the empty record 9 is skipped. In the third the backpack from record 8 may not be lost to
    // the overflow: it takes record 7, and the stone from there overflows in its place.
    const std::vector<Case> cases = {
        {"items move into free records",
         {kPistol, n, kBandage, n, n, n, n, n, kStone, n, kPistol, n},
         {kPistol, kStone, kBandage, kPistol, n, n, n, n},
         {}},
        {"no free record: overflow in order",
         {kPistol, kPistol, kPistol, kPistol, kPistol, kPistol, kPistol, kBandage, kStone, n,
          kBandage, kStone},
         {kPistol, kPistol, kPistol, kPistol, kPistol, kPistol, kPistol, kBandage},
         {kStone, kBandage, kStone}},
        {"a bag item is kept by swapping with the eighth record",
         {kPistol, kPistol, kPistol, kPistol, kPistol, kPistol, kPistol, kStone, kBackpack, n, n,
          n},
         {kPistol, kPistol, kPistol, kPistol, kPistol, kPistol, kPistol, kBackpack},
         {kStone}},
    };
    for (const Case& c : cases) {
        SaveGameSummary summary;
        ASSERT_TRUE(Load(summary, Bag(c.bag), {}, {Item(kPants), Item(n), Item(n)})) << c.name;
        ASSERT_EQ(BagOf(summary).size(), 12u) << c.name;
        // Taking the pants off.
        summary.SaveGame().SerializablePlayer().Equipment()->at(0)->SetType(n);
        summary.RefreshAll();
        EXPECT_EQ(Types(BagOf(summary)), c.shrunk) << c.name;
        std::vector<ItemIds> overflow;
        for (const auto& record : summary.Overflow())
            overflow.push_back(record.Type());
        EXPECT_EQ(overflow, c.overflow) << c.name;
        // An overflow blocks the save: it cannot be uploaded, and SerializeData gives an empty
        // text instead of a save with items missing.
        EXPECT_EQ(summary.CanUpload(), c.overflow.empty()) << c.name;
        EXPECT_EQ(summary.SerializeData().empty(), !c.overflow.empty()) << c.name;
        // Wearing them again brings the overflow back in order.
        summary.SaveGame().SerializablePlayer().Equipment()->at(0)->SetType(kPants);
        summary.RefreshAll();
        ASSERT_EQ(BagOf(summary).size(), 12u) << c.name;
        // Items that moved on shrinking stay where they went, and the overflow is put behind them.
        // In the second case 8 records and 3 from the overflow make 11, so one empty record fills
        // the bag up to 12.
        std::vector<ItemIds> grown(c.shrunk);
        for (ItemIds type : c.overflow)
            grown.push_back(type);
        grown.resize(12, n);
        EXPECT_EQ(Types(BagOf(summary)), grown) << c.name;
        EXPECT_TRUE(summary.Overflow().empty()) << c.name;
        EXPECT_TRUE(summary.CanUpload()) << c.name;
    }
}

TEST_F(SaveGameSummaryTest, StackEditsKeepTheirLimitsAndCountAsChanges) {
    const ItemIds n = ItemIds::None;
    SaveGameSummary summary;
    ASSERT_TRUE(summary.Parse(Saved(Bag({kBandage, n, n, n, n, n, n, n}))));
    ASSERT_TRUE(summary.Select(Location::Bag, 0));
    EXPECT_EQ(summary.MaxStack(), 5);
    // The reference stays good through all the edits below, since the handlers change the record
    // in place.
    SerializableItemData& bandage = *BagOf(summary)[0];
    // The quantity is already 1 and does not drop below it, yet the press still counts as a
    // change.
    summary.OnMinusButton();
    EXPECT_EQ(bandage.Quantity(), 1);
    EXPECT_TRUE(summary.AnyChanges());
    summary.OnFillButton();
    EXPECT_EQ(bandage.Quantity(), 5);
    // The flag is cleared so that the next check can tell whether plus sets it even when the full
    // stack stays at five.
    summary.SetAnyChanges(false);
    summary.OnPlusButton();
    EXPECT_EQ(bandage.Quantity(), 5);
    EXPECT_TRUE(summary.AnyChanges());
    bandage.SetDurability(0.3f);
    summary.OnRepairButton();
    EXPECT_FLOAT_EQ(bandage.Durability(), 1.0f);
    summary.OnDeleteConfirmButton();
    EXPECT_EQ(bandage.Type(), n);
    // Deleting resets the quantity too, so a stack of five does not leave its number behind on an
    // empty record.
    EXPECT_EQ(bandage.Quantity(), 1);
    // Eight records end at index 7, so a slot past them is refused.
    EXPECT_FALSE(summary.Select(Location::Bag, 8));
}

TEST_F(SaveGameSummaryTest, GlobalStepsAndSetChangeTheTotals) {
    SaveGameSummary summary;
    ASSERT_TRUE(summary.Parse(
        Saved(Bag({}), {Item(ItemIds::TravelPoint, 3), Item(ItemIds::HardCoin, 100)})));
    // Global slots are chosen by their place in the currency table, where 3 is travel points. The
    // position of the record in the save, 0 here, plays no part.
    ASSERT_TRUE(summary.Select(Location::Global, 3));
    // A step is 5 and there are 3 points, so the total stops at 0 instead of going to -2. The
    // second press finds 0 and leaves it.
    summary.OnGlobalRemoveButton();
    EXPECT_EQ(summary.GlobalTotal(ItemIds::TravelPoint), 0);
    summary.OnGlobalRemoveButton();
    EXPECT_EQ(summary.GlobalTotal(ItemIds::TravelPoint), 0);

    ASSERT_TRUE(summary.Select(Location::Global, 0));
    summary.OnGlobalAddButton();
    const ItemList& global = *summary.SaveGame().SerializablePlayer().GlobalInventory();
    // The step is added to the hard coin record that is already there: 100 and 250 make 350. It is
    // still at index 1, so the travel record that went down to 0 has kept its place in front of
    // it.
    EXPECT_EQ(global[1]->Quantity(), 350);
    EXPECT_EQ(summary.PremiumCurrency(), 350);
    // The whole text has to be a number. "12a" is not read as 12, and an empty field does not set
    // the total to 0.
    for (const std::string& text : {std::string("x"), std::string("12a"), std::string("")}) {
        summary.OnGlobalSetButton(text);
        EXPECT_EQ(summary.PremiumCurrency(), 350) << text;
    }
    summary.OnGlobalSetButton("1000");
    EXPECT_EQ(summary.PremiumCurrency(), 1000);
    ASSERT_TRUE(summary.Select(Location::Global, 1));
    // A negative number leaves no negative total: skill points had no record and still come to 0.
    summary.OnGlobalSetButton("-4");
    EXPECT_EQ(summary.GlobalTotal(ItemIds::SkillPoint), 0);
    ASSERT_TRUE(summary.Select(Location::Global, 1));
    summary.OnGlobalSetButton("20");
    // Setting a total also works for a currency that had no record in the loaded save.
    EXPECT_EQ(summary.GlobalTotal(ItemIds::SkillPoint), 20);
    EXPECT_TRUE(summary.AnyChanges());
    EXPECT_EQ(summary.Summary(),
              "Level: 7, Hard Coins: 1000, Buildings: 0, Walls: 0, Crafted: 9, Survivors: 0");
}

TEST_F(SaveGameSummaryTest, TheLevelSliderStoresTheLevelWithItsExperience) {
    TableExperienceModule table;
    // Pairs of a level and the experience it starts at. The table ends at level 4, which makes
    // that the highest level the slider can store.
    table.m_experienceTable.m_tableKeys = {{1, 0.0f}, {2, 100.0f}, {3, 300.0f}, {4, 600.0f}};
    struct Case {
        float slider;
        int level;
        float experience;
    };
    // From level 7 with 1234 experience.
    const std::vector<Case> cases = {{2.4f, 2, 100.0f}, {9.0f, 4, 600.0f}, {1.0f, 1, 1234.0f}};
    for (const Case& c : cases) {
        SaveGameSummary summary;
        // The table is handed over by address, so it is declared outside the loop and outlives
        // each editor. A new editor in each case makes all of them start from level 7.
        summary.SetExperienceTable(&table);
        ASSERT_TRUE(summary.Parse(Saved(Bag({}))));
        summary.OnSetLevel(c.slider);
        EXPECT_EQ(summary.SaveGame().SerializablePlayer().Level(), c.level) << c.slider;
        EXPECT_FLOAT_EQ(summary.SaveGame().SerializablePlayer().Experience(), c.experience)
            << c.slider;
    }
}

TEST_F(SaveGameSummaryTest, RecoveringABodyIntoAFullBagLeavesWhatFindsNoRoomInTheBody) {
    const ItemIds n = ItemIds::None;
    SaveGameSummary summary;
    // Seven pistols and one free record, number 6.
    ASSERT_TRUE(
        Load(summary, Bag({kPistol, kPistol, kPistol, kPistol, kPistol, kPistol, n, kPistol})));
    PlayerDeadBodyData& body = summary.SaveGame().PlayerDeadBodyData();
    body.SetMissionId("Mission1");
    // The pants are both in the body's equipment and among its items. They end up worn and do not
    // take a bag record as well.
    body.SetEquipment(std::make_shared<ItemList>(ItemList{Item(kPants), Item(n), Item(n)}));
    body.SetRecoveryItems(std::make_shared<ItemList>(
        ItemList{Item(kPants), Item(kBandage, 3), Item(kStone, 2), Item(kBandage, 1)}));
    {
        // The capture sits in a block of its own, so it covers the first recovery and ends before
        // the second.
        const platform::LogCapture quiet;
        summary.OnRecoverDeadBody();
    }
    EXPECT_EQ(summary.SaveGame().SerializablePlayer().Equipment()->at(0)->Type(), kPants);
    // One free record: the first item finds room; the bag then grows with the pants.
    EXPECT_EQ(BagOf(summary)[6]->Type(), kBandage);
    EXPECT_EQ(BagOf(summary)[6]->Quantity(), 3);
    // The bag grows to 12 after the items have been handed out, so the four new records are still
    // empty and the rest has to wait for another press.
    ASSERT_EQ(BagOf(summary).size(), 12u);
    EXPECT_EQ(BagOf(summary)[8]->Type(), n);
    ASSERT_EQ(body.MissionId(), "Mission1");
    ASSERT_NE(body.RecoveryItems(), nullptr);
    // The stone and the single bandage stay behind in their order. The bandage is not added to the
    // stack of 3 in the bag, although five would fit there.
    ASSERT_EQ(body.RecoveryItems()->size(), 2u);
    EXPECT_EQ(body.RecoveryItems()->at(0)->Type(), kStone);
    EXPECT_EQ(body.RecoveryItems()->at(1)->Type(), kBandage);

    // With room again, the rest comes out and the body is gone.
    summary.OnRecoverDeadBody();
    // The second press uses the first of the new records, 8 and 9, with the bandage again in a
    // record of its own.
    EXPECT_EQ(Types(BagOf(summary)).at(8), kStone);
    EXPECT_EQ(Types(BagOf(summary)).at(9), kBandage);
    // An empty mission id is how the save tells that there is no body any more.
    EXPECT_TRUE(body.MissionId().empty());
}

TEST_F(SaveGameSummaryTest, UnequippingNeedsAFreeBagRecordAndThenShrinksTheBag) {
    const ItemIds n = ItemIds::None;
    const ItemList worn = {Item(kPants), Item(n), Item(n)};
    // Twelve pistols fill the 8 usual records and the 4 from the pants, so there is nowhere to put
    // the pants themselves.
    const std::vector<ItemIds> full(12, kPistol);
    SaveGameSummary summary;
    ASSERT_TRUE(summary.Parse(Saved(Bag(full), {}, worn)));
    ASSERT_TRUE(summary.Select(Location::Equipment, 0));
    EXPECT_FALSE(summary.TryUnEquip());
    EXPECT_EQ(summary.SaveGame().SerializablePlayer().Equipment()->at(0)->Type(), kPants);
    // A refused attempt leaves the worn item in place and does not mark the save as changed.
    EXPECT_FALSE(summary.AnyChanges());

    std::vector<ItemIds> roomy = full;
    roomy[2] = n;
    // Load is used here instead of Parse because the free record has to stay at index 2. A save
    // would have moved it to the end.
    ASSERT_TRUE(Load(summary, Bag(roomy), {}, worn));
    ASSERT_TRUE(summary.Select(Location::Equipment, 0));
    EXPECT_TRUE(summary.TryUnEquip());
    EXPECT_TRUE(summary.AnyChanges());
    EXPECT_EQ(summary.SaveGame().SerializablePlayer().Equipment()->at(0)->Type(), n);
    // The pants now take the free record and the four records they added go.
    ASSERT_EQ(BagOf(summary).size(), 8u);
    EXPECT_EQ(BagOf(summary)[2]->Type(), kPants);
    // The pants fill the one free record, then the bag shrinks from 12 to 8. The pistols in
    // records 8 to 11 find no room and all four overflow.
    EXPECT_EQ(summary.Overflow().size(), 4u);
    EXPECT_TRUE(summary.SerializeData().empty());
    // The empty text comes with a reason that can be shown to the user.
    EXPECT_FALSE(summary.LastError().empty());
}

TEST(SaveGameSummaryTables, GridStepsMoveTheSelectionWithOrWithoutWrapping) {
    struct Case {
        const char* name;
        int count;  // active slots, all interactable but `locked`
        int selected;
        int columns;
        int dx, dy;
        bool wrap;
        // Holds the index that is selected afterwards. A step that runs into an edge still gives
        // the old index, while a step of 0, 0 gives no value.
        std::optional<int> result;
        // Comes last and has a default, so a case can leave it out. -1 matches no slot, which
        // means none is locked.
        int locked = -1;
    };
    // The wrapping cases have 10 entries in 7 columns, so row 0 is 0 to 6 and row 1 is 7 to 9. Up
    // from 2 wraps to 9, below it in the last row. Up from 5 finds nothing in that column of the
    // last row and comes back to 5. Down from 8 wraps to 1. With slot 1 locked, a step right from
    // 0 goes on to 2.
    const std::vector<Case> cases = {
        {"right in the bag", 12, 0, 4, 1, 0, false, 1},
        {"down in the bag", 12, 1, 4, 0, 1, false, 5},
        {"right on the last bag slot keeps it", 12, 11, 4, 1, 0, false, 11},
        {"up in the first bag row keeps it", 12, 2, 4, 0, -1, false, 2},
        {"left on the first entry goes to the last", 10, 0, 7, -1, 0, true, 9},
        {"right on the last entry goes to the first", 10, 9, 7, 1, 0, true, 0},
        {"up in column 2 goes to the last row having it", 10, 2, 7, 0, -1, true, 9},
        {"up in column 5 goes to the row before", 10, 5, 7, 0, -1, true, 5},
        {"down from the last row wraps to the column", 10, 8, 7, 0, 1, true, 1},
        {"a locked slot is skipped", 12, 0, 4, 1, 0, false, 2, 1},
        {"no move changes nothing", 12, 3, 4, 0, 0, false, std::nullopt},
    };
    for (const Case& c : cases) {
        // Two inactive slots follow the ones in use, so a step that counted them would land on the
        // wrong entry when it wraps.
        std::vector<SaveGameSummary::GridSlot> slots(static_cast<size_t>(c.count) + 2);
        for (size_t i = 0; i < slots.size(); ++i) {
            slots[i].active = static_cast<int>(i) < c.count;
            slots[i].interactable = static_cast<int>(i) != c.locked;
            slots[i].on = static_cast<int>(i) == c.selected;
        }
        EXPECT_EQ(SaveGameSummary::Step(slots, c.columns, c.dx, c.dy, c.wrap), c.result) << c.name;
        // Without a result the old selection has to stay on. The loop below checks every slot, so
        // a step that switched the new one on but left the old one on would fail.
        const int expectedOn = c.result.value_or(c.selected);
        for (size_t i = 0; i < slots.size(); ++i)
            EXPECT_EQ(slots[i].on, static_cast<int>(i) == expectedOn) << c.name << " slot " << i;
    }
}

TEST(SaveGameSummaryTables, TheWeaponSubFilterAndTheSortPriorities) {
    const TestWeaponSO ranged(WeaponType::Ranged), melee(WeaponType::Melee),
        throwable(WeaponType::Throwable);
    const TestStackSO stone(kStone, 5);
    // Sub-filter 0 lets everything through, 1 takes ranged weapons and 2 melee weapons. 3 takes
    // throwables and also whatever is not a weapon, even a null item. 4 lets none of these
    // through.
    const struct {
        const GameItemSO* item;
        std::vector<bool> passes;  // sub-filter 0 to 4
    } filters[] = {
        {&ranged, {true, true, false, false, false}},
        {&melee, {true, false, true, false, false}},
        {&throwable, {true, false, false, true, false}},
        {&stone, {true, false, false, true, false}},
        {nullptr, {true, false, false, true, false}},
    };
    for (const auto& c : filters) {
        for (int index = 0; index < 5; ++index)
            EXPECT_EQ(SaveGameSummary::CheckWeaponSubFilter(c.item, index), c.passes[index])
                << index;
    }
    // An index below the table passes nothing, not even an item that filter 0 would take.
    EXPECT_EQ(SaveGameSummary::CheckWeaponSubFilter(&ranged, -1), false);

    // The numbers rank the values of one enum against each other. GetPriority has an overload for
    // each enum, so a 10 for tools and a 10 for pistols belong to different scales.
    const std::vector<std::pair<ItemCategories, int>> categories = {
        {ItemCategories::Tool, 10},      {ItemCategories::Weapon, 9},
        {ItemCategories::Consumable, 8}, {ItemCategories::Walkie, 7},
        {ItemCategories::Resources, 6},  {ItemCategories::Loot, 5},
        {ItemCategories::Clothes, 4},    {ItemCategories::Bag, 0}};
    for (const auto& [category, priority] : categories)
        EXPECT_EQ(SaveGameSummary::GetPriority(category), priority);
    EXPECT_EQ(SaveGameSummary::GetPriority(WeaponType::Trap), 7);
    EXPECT_EQ(SaveGameSummary::GetPriority(WeaponType::None), 0);
    EXPECT_EQ(SaveGameSummary::GetPriority(RangedWeaponType::Pistol), 10);
    EXPECT_EQ(SaveGameSummary::GetPriority(RangedWeaponType::Crossbow), 1);
    EXPECT_EQ(SaveGameSummary::GetPriority(RangedWeaponType::Shotgun), 8);
    EXPECT_EQ(SaveGameSummary::GetPriority(MeleeWeaponType::Unarmed), 10);
    EXPECT_EQ(SaveGameSummary::GetPriority(MeleeWeaponType::Chainsaw), 4);
    EXPECT_EQ(SaveGameSummary::GetPriority(MeleeWeaponType::None), 0);
}

}  // namespace
