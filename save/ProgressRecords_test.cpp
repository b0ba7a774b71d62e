/*
 * Checks the saved form of progress records (missions, levels, unlocks, connections, quests) and
 * the rules for changing them in memory. Layout tests build a record, pass it through Encode,
 * compare the result with literal bytes and usually read it back through Decode. The later tests
 * call the mutating methods directly and look at the records, return values and logged errors that
 * result. PlayerPrefs and MissionDirectory are shared by the whole process, so the fixture that
 * uses them resets both around each test. Several expected byte strings rest on enum values and
 * insertion order, so changing either changes the expectations.
 */
#include "save/ProgressRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "flow/LevelConfigData.h"
#include "items/inventory/InventoryTestSupport.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionDirectory.h"

namespace game {
namespace {

using Bytes = std::vector<uint8_t>;

// Works for a record whose Serialize takes just the writer. The writer's buffer is handed over at
// the end, so nothing else can be appended to the same block; tests that need a trailing section
// drive BinaryWriter themselves.
template <class R>
Bytes Encode(const R& record) {
    platform::BinaryWriter writer;
    record.Serialize(writer);
    return writer.TakeData();
}

// Reads one complete block into a default-constructed record. The helper returns a value, so it
// must use EXPECT: the ASSERT macros of GoogleTest only compile in functions returning void. After
// a failed check the caller therefore still receives a partly read record.
template <class R>
R Decode(const Bytes& bytes, int version = 15) {
    platform::BinaryReader reader(bytes);
    R record;
    // Only the version argument follows the caller. Passing 6 reads an older block while the last
    // argument stays at 15.
    record.Deserialize(reader, version, 15);
    EXPECT_TRUE(reader.Ok());
    // Ok() alone would not notice unread bytes. Comparing the position with the size also catches
    // a reader that skips a field at the end of the block.
    EXPECT_EQ(reader.Position(), bytes.size()) << "every byte is read, no more";
    return record;
}

// Builds the expected form of a saved string: one length byte, then the characters. Str("m1")
// gives 02 6D 31. The cast keeps the low byte of the length, so texts must stay within 255 bytes.
Bytes Str(std::string_view text) {
    Bytes bytes{static_cast<uint8_t>(text.size())};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// Joins the parts in the order given, so an expected block can be written field by field, mixing
// Str results with raw byte lists.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Sets nothing but the seed, which is enough to tell one level from another after a round trip.
std::shared_ptr<LevelConfigData> Level(int seed) {
    auto level = std::make_shared<LevelConfigData>();
    level->SetRandomSeed(seed);
    return level;
}

TEST(UserMissionsDataTest, LastPlayedLevelFollowsTheMissions) {
    UserMissionsData missions;
    auto mission = std::make_shared<MissionData>();
    mission->SetMissionId("m1");
    missions.Missions().push_back(mission);
    missions.SetLastPlayedMissionId("m1");
    missions.SetLastPlayedLevelIndex(2);

    // A mission without levels is its id followed by two single bytes: current level index 0 and
    // level count 0.
    const Bytes missionBytes = Concat({Str("m1"), {0x00, 0x00}});
    const Bytes bytes = Encode(missions);
    // Reading from the left: 01 00 for one mission, the mission record, 01 to say that a
    // last-played pair follows, then the pair itself, "m1" and level index 2.
    EXPECT_EQ(bytes, Concat({{0x01, 0x00}, missionBytes, {0x01}, Str("m1"), {0x02}}));
    const auto back = Decode<UserMissionsData>(bytes);
    ASSERT_EQ(back.Missions().size(), 1u);
    EXPECT_EQ(back.Missions()[0]->MissionId(), "m1");
    EXPECT_EQ(back.LastPlayedMissionId(), "m1");
    EXPECT_EQ(back.LastPlayedLevelIndex(), 2);

    // With nothing played the marker is 00 and the pair is left out, so an empty record takes
    // three bytes. The version 6 block below is one byte shorter because it lacks even the marker,
    // and its reader must fall back to index -1 and no id.
    UserMissionsData never;
    EXPECT_EQ(Encode(never), (Bytes{0x00, 0x00, 0x00}));

    // A block of format version 6 has no last-played pair.
    const auto old = Decode<UserMissionsData>(Bytes{0x00, 0x00}, 6);
    EXPECT_EQ(old.LastPlayedLevelIndex(), -1);
    EXPECT_TRUE(old.LastPlayedMissionId().empty());
}

TEST(MissionDataTest, LevelRecordsTakeTheMissionIdAndTheirIndex) {
    MissionData mission;
    EXPECT_EQ(mission.MissionId(), "NullMission");
    mission.SetMissionId("forest");
    mission.SetCurrentLevelIndex(1);
    for (int seed : {10, 11, 12})
        mission.LevelsData().push_back(Level(seed));

    // Seed 10 as four bytes, low byte first, then two more bytes that are zero for a level with
    // only its seed set.
    const Bytes level = {0x0A, 0x00, 0x00, 0x00, 0x00, 0x00};
    const Bytes bytes = Encode(mission);
    // 7 bytes of id, 2 single bytes and 3 levels of 6 bytes make 27. There is no room in a level's
    // bytes for a mission id or an index.
    ASSERT_EQ(bytes.size(), Str("forest").size() + 2 + 3 * level.size());
    // The first 9 bytes are the id (7), the current level index 1 and the level count 3.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 9), Concat({Str("forest"), {0x01, 0x03}}));

    const auto back = Decode<MissionData>(bytes);
    EXPECT_EQ(back.CurrentLevelIndex(), 1);
    ASSERT_EQ(back.LevelsData().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Neither value is in the level's bytes. The mission fills them in while reading, from its
        // own id and the level's position, so reordering the list changes the index a level gets
        // back.
        EXPECT_EQ(back.LevelsData()[i]->MissionId(), "forest");
        EXPECT_EQ(back.LevelsData()[i]->LevelIndex(), i);
        EXPECT_EQ(back.LevelsData()[i]->RandomSeed(), 10 + i);
    }
}

// This form differs from the save form: it adds the dev flag and scene name and holds one level
// instead of the whole list.
TEST(MissionDataTest, MatchCreationFormCarriesOnlyTheCurrentLevel) {
    MissionData mission;
    mission.SetMissionId("m");
    mission.SetCurrentLevelIndex(1);
    mission.SetDevMission(true);
    mission.SetSceneName("Scene");
    mission.LevelsData().push_back(Level(1));
    mission.LevelsData().push_back(Level(2));
    mission.LevelsData()[1]->SetIsDay(false);

    platform::BinaryWriter writer;
    mission.SerializeForMatchCreation(writer);
    // Writing this form must not leave the mission in match creation mode, or a later ordinary
    // save could come out in the wrong form.
    EXPECT_FALSE(mission.MatchCreationMode());
    const Bytes bytes = writer.TakeData();
    // After the id come current index 1 and dev flag 1, then the scene name, 01 for "a level
    // follows", and the level with seed 2. That level takes seven bytes here against six in the
    // save form.
    EXPECT_EQ(bytes, Concat({Str("m"),
                             {0x01, 0x01},
                             Str("Scene"),
                             {0x01},
                             {0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}}));

    platform::BinaryReader reader(bytes);
    MissionData back;
    back.DeserializeForMatchCreation(reader);
    EXPECT_TRUE(reader.Ok());
    EXPECT_EQ(reader.Position(), bytes.size());
    EXPECT_TRUE(back.RemoteMissionData());
    EXPECT_TRUE(back.DevMission());
    EXPECT_EQ(back.SceneName(), "Scene");
    // Only one level was sent, yet the list has two places: the reader extends it so that the
    // level lands at its own index, 1. Place 0 is not checked because its data was never sent.
    ASSERT_EQ(back.LevelsData().size(), 2u);
    EXPECT_EQ(back.LevelsData()[1]->RandomSeed(), 2);
    EXPECT_FALSE(back.LevelsData()[1]->IsDay());
}

TEST(MissionDataTest, MatchCreationFormWithoutTheCurrentLevelWritesNoLevel) {
    MissionData mission;
    mission.SetMissionId("m");
    mission.SetCurrentLevelIndex(3);  // beyond the one record
    mission.LevelsData().push_back(Level(1));
    platform::BinaryWriter writer;
    mission.SerializeForMatchCreation(writer);
    // Index 3 is written unchanged even though no record stands there. The closing 00 takes the
    // place of the level, so a reader must test that byte before reading further.
    EXPECT_EQ(writer.Data(), Concat({Str("m"), {0x03, 0x00}, Str(""), {0x00}}));
}

TEST(UserMissionConnectionDataTest, ConnectionIsTwoBytes) {
    UserMissionConnectionData connections;
    connections.ConnectionsId().emplace_back(4, 9);
    const Bytes bytes = Encode(connections);
    // One byte of count, then one byte for each end of the connection: 01, 04, 09.
    EXPECT_EQ(bytes, (Bytes{0x01, 0x04, 0x09}));
    const auto back = Decode<UserMissionConnectionData>(bytes);
    ASSERT_EQ(back.ConnectionsId().size(), 1u);
    EXPECT_EQ(back.ConnectionsId()[0].Connection1(), 4);
    EXPECT_EQ(back.ConnectionsId()[0].Connection2(), 9);
}

TEST(UserUnlockDataTest, UnlockEntryWithTypesAndNoRepairs) {
    UserUnlockData unlocks;
    MissionUnlockData entry(5);
    entry.MissionUnlockTypesList() = {MissionUnlockTypes::Open1, MissionUnlockTypes::Shortcut2};
    unlocks.MissionUnlocks().push_back(std::move(entry));
    const Bytes bytes = Encode(unlocks);
    // One entry, node 5, two types (Open1 is 3, Shortcut2 is 8), then 00 for no repairs in
    // progress. The enum values themselves are stored, so renumbering them would change the
    // meaning of existing saves.
    EXPECT_EQ(bytes, (Bytes{0x01, 0x05, 0x02, 0x03, 0x08, 0x00}));
    const auto back = Decode<UserUnlockData>(bytes);
    ASSERT_EQ(back.MissionUnlocks().size(), 1u);
    EXPECT_EQ(back.MissionUnlocks()[0].MissionNodeIndex(), 5);
    EXPECT_EQ(back.MissionUnlocks()[0].MissionUnlockTypesList(),
              (std::vector{MissionUnlockTypes::Open1, MissionUnlockTypes::Shortcut2}));
}

TEST(UserUnlockDataTest, NegativeNodeIndexIsLoggedAndKept) {
    platform::LogCapture log;
    // The constructor reports the bad index but cannot refuse it. Keeping negative nodes out of
    // the stored list is left to the methods of UserUnlockData, tested further down.
    MissionUnlockData entry(-3);
    EXPECT_EQ(entry.MissionNodeIndex(), -3);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "negative mission node index"));
}

TEST(UserUnlockDataTest, RepairInProgressRoundTripsWithItsInventory) {
    UserUnlockData unlocks;
    MissionUnlockData entry(7);
    entry.InProgressRepairKeyLocks().emplace_back(MissionUnlockTypes::BridgeKeyLock);
    unlocks.MissionUnlocks().push_back(std::move(entry));
    const Bytes bytes = Encode(unlocks);
    const auto back = Decode<UserUnlockData>(bytes);
    ASSERT_EQ(back.MissionUnlocks().size(), 1u);
    const auto& repairs = back.MissionUnlocks()[0].InProgressRepairKeyLocks();
    ASSERT_EQ(repairs.size(), 1u);
    EXPECT_EQ(repairs[0].UnlockType(), MissionUnlockTypes::BridgeKeyLock);
    // Writing the decoded record again and comparing whole blocks covers the repair's inventory
    // too, without checking its fields one by one.
    EXPECT_EQ(Encode(back), bytes);
}

TEST(UserUnlockDataTest, TooManyEntriesKeepTheNextSectionAligned) {
    UserUnlockData unlocks;
    // Entries are pushed straight into the list, past the duplicate check of AddUnlockInLevel. The
    // remainder keeps node indices between 0 and 199, so each fits its single byte and only the
    // counts overflow.
    for (int i = 0; i < 300; ++i) {
        MissionUnlockData entry(i % 200);
        entry.MissionUnlockTypesList().push_back(MissionUnlockTypes::Open2);
        unlocks.MissionUnlocks().push_back(std::move(entry));
    }
    // One entry with more unlock types than its count holds.
    unlocks.MissionUnlocks()[0].MissionUnlockTypesList().resize(400, MissionUnlockTypes::Open1);
    platform::LogCapture log;
    platform::BinaryWriter writer;
    unlocks.Serialize(writer);
    // Stands in for whatever follows the unlocks. If the writer capped a count at 255 but still
    // wrote all the items, the reader would find leftover entry bytes here instead of AB.
    writer.Write(uint8_t{0xAB});  // the next section
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "more than 255 missions"));
    EXPECT_EQ(unlocks.MissionUnlocks().size(), 300u) << "saving leaves the live record alone";
    EXPECT_EQ(unlocks.MissionUnlocks()[0].MissionUnlockTypesList().size(), 400u);

    const Bytes bytes = writer.TakeData();
    platform::BinaryReader reader(bytes);
    UserUnlockData back;
    back.Deserialize(reader, 15, 15);
    // Both levels of counting are capped alike: 300 entries become 255, and the 400 types of the
    // first entry become 255. Repeated nodes are not merged on reading, since entries 200 to 254
    // repeat nodes 0 to 54 and still count.
    EXPECT_EQ(back.MissionUnlocks().size(), 255u);
    EXPECT_EQ(back.MissionUnlocks()[0].MissionUnlockTypesList().size(), 255u);
    EXPECT_EQ(reader.ReadByte(), 0xAB);
    EXPECT_TRUE(reader.Ok());
}

TEST(UserUnlockDataTest, UnlocksArePerNodeAndType) {
    UserUnlockData unlocks;
    unlocks.AddUnlockInLevel(5, MissionUnlockTypes::Open1);
    unlocks.AddUnlockInLevel(5, MissionUnlockTypes::Shortcut2);
    unlocks.AddUnlockInLevel(2, MissionUnlockTypes::Open1);
    struct Case {
        int node;
        MissionUnlockTypes type;
        bool held;
    };
    // The last two cases separate the ways to miss: node 2 has an entry but not that type, while
    // node 6 has no entry at all.
    for (const Case& c :
         {Case{5, MissionUnlockTypes::Open1, true}, Case{5, MissionUnlockTypes::Shortcut2, true},
          Case{2, MissionUnlockTypes::Open1, true}, Case{2, MissionUnlockTypes::Shortcut2, false},
          Case{6, MissionUnlockTypes::Open1, false}})
        EXPECT_EQ(unlocks.PlayerHasUnlockInLevel(c.node, c.type), c.held)
            << c.node << " " << static_cast<int>(c.type);
    // Node 5 stays before node 2, so entries keep the order in which they were first added and are
    // not sorted. The second type for node 5 joined its existing entry.
    EXPECT_EQ(Encode(unlocks), (Bytes{0x02, 0x05, 0x02, 0x03, 0x08, 0x00, 0x02, 0x01, 0x03, 0x00}));

    platform::LogCapture log;
    unlocks.AddUnlockInLevel(5, MissionUnlockTypes::Open1);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] Can't add the same unlock twice to the mission: 5"));
    unlocks.AddUnlockInLevel(-1, MissionUnlockTypes::Open1);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "negative mission node index"));
    EXPECT_EQ(unlocks.MissionUnlocks().size(), 2u) << "neither is stored";
    EXPECT_EQ(unlocks.MissionUnlocks()[0].MissionUnlockTypesList().size(), 2u);

    unlocks.Clear();
    EXPECT_FALSE(unlocks.PlayerHasUnlockInLevel(5, MissionUnlockTypes::Open1));
}

// Supplies two real items, because a decoded inventory has to find its items again through the
// item database.
class UnlockMaterialsTest : public testing::InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        m_planks = Make({.id = static_cast<ItemIds>(300), .maxStack = 10});
        m_nails = Make({.id = static_cast<ItemIds>(301), .maxStack = 50});
        // Runs after both items are made, so they exist by the time the database starts.
        StartDatabase();
    }
    // A key lock's materials: 3 planks paid, no nails yet (the slot keeps its item).
    std::unique_ptr<Inventory> Paid() {
        auto inventory = std::make_unique<Inventory>(InventoryTypes::Chest, 2, "", 0);
        inventory->GetSlot(0)->SetInventoryItemData(
            std::make_shared<InventoryItemData>(m_planks, 3, Rarity::None, 1.0f));
        inventory->GetSlot(1)->SetInventoryItemData(
            std::make_shared<InventoryItemData>(m_nails, 0, Rarity::None, 1.0f));
        return inventory;
    }
    const InventoryItemSO* m_planks = nullptr;
    const InventoryItemSO* m_nails = nullptr;
};

// Follows one key lock through its life: no payment, a first and a second payment, a save and
// load, and completion.
TEST_F(UnlockMaterialsTest, MaterialsAreACopyThatSurvivesTheSaveUntilTheRepairCompletes) {
    UserUnlockData unlocks;
    Inventory* stored = nullptr;
    EXPECT_FALSE(
        unlocks.GetMaterialsFromRepairKeyLock(4, MissionUnlockTypes::BridgeKeyLock, stored));

    auto paid = Paid();
    unlocks.MaterialsAddedToRepairKeyLock(4, MissionUnlockTypes::BridgeKeyLock, *paid);
    // Changes the caller's inventory after it was stored. The record must still show 3, which
    // proves that it holds a copy and not a reference.
    paid->GetSlot(0)->SetQuantity(5);  // a later drop not yet stored
    ASSERT_TRUE(
        unlocks.GetMaterialsFromRepairKeyLock(4, MissionUnlockTypes::BridgeKeyLock, stored));
    EXPECT_EQ(stored->GetSlot(0)->Quantity(), 3) << "the record holds what was stored";
    // Same node, different type: materials are looked up by both. On a miss the output pointer is
    // set to null, so a pointer from an earlier call cannot be used by mistake.
    EXPECT_FALSE(unlocks.GetMaterialsFromRepairKeyLock(4, MissionUnlockTypes::Open1, stored));
    EXPECT_EQ(stored, nullptr);

    // Stores the inventory again, now with 5 planks. The loaded record below therefore shows 5 and
    // not 3 or 8, since payments overwrite and do not add up.
    unlocks.MaterialsAddedToRepairKeyLock(4, MissionUnlockTypes::BridgeKeyLock, *paid);
    EXPECT_EQ(unlocks.MissionUnlocks().size(), 1u);
    EXPECT_EQ(unlocks.MissionUnlocks()[0].InProgressRepairKeyLocks().size(), 1u)
        << "a second payment replaces the first";

    UserUnlockData back = Decode<UserUnlockData>(Encode(unlocks));
    ASSERT_TRUE(back.GetMaterialsFromRepairKeyLock(4, MissionUnlockTypes::BridgeKeyLock, stored));
    ASSERT_EQ(stored->SlotCount(), 2);
    EXPECT_EQ(stored->InventoryType(), InventoryTypes::Chest);
    // Compares pointers: the loaded slot refers to the very same item object, not to an equal one.
    EXPECT_EQ(stored->GetSlot(0)->InventoryItem(), m_planks);
    EXPECT_EQ(stored->GetSlot(0)->Quantity(), 5);
    // The unpaid slot survives with its item at quantity 0, so the lock still knows which material
    // is owed.
    EXPECT_EQ(stored->GetSlot(1)->Quantity(), 0);

    back.CompleteRepairKeyLock(4, MissionUnlockTypes::BridgeKeyLock);
    EXPECT_TRUE(back.PlayerHasUnlockInLevel(4, MissionUnlockTypes::BridgeKeyLock));
    EXPECT_FALSE(back.GetMaterialsFromRepairKeyLock(4, MissionUnlockTypes::BridgeKeyLock, stored));
    // Completion moves the lock from the repair list to the unlock types: one entry, node 4, one
    // type (BridgeKeyLock is 1), no repairs. The paid materials are gone from the save.
    EXPECT_EQ(Encode(back), (Bytes{0x01, 0x04, 0x01, 0x01, 0x00}));

    platform::LogCapture log;
    back.MaterialsAddedToRepairKeyLock(-2, MissionUnlockTypes::Open1, *paid);
    EXPECT_FALSE(back.GetMaterialsFromRepairKeyLock(-2, MissionUnlockTypes::Open1, stored));
    EXPECT_TRUE(
        log.Contains(platform::LogType::Error, "[ERROR] Unsupported negative mission node index."));
    // The one entry is node 4 from before; the negative node added nothing.
    EXPECT_EQ(back.MissionUnlocks().size(), 1u);
}

TEST(UserMissionConnectionDataTest, AddConnectionRefusesAnOpenPairInEitherOrder) {
    UserMissionConnectionData connections;
    // The second argument ends up as the connection's IsNew mark. It plays no part in the
    // comparison: 2-1 is refused as the reverse of 1-2, while 2-3 is accepted although it shares
    // an end.
    EXPECT_TRUE(connections.AddConnection(ConnectionData(1, 2), true));
    EXPECT_FALSE(connections.AddConnection(ConnectionData(2, 1), false));
    EXPECT_TRUE(connections.AddConnection(ConnectionData(2, 3), false));
    ASSERT_EQ(connections.ConnectionsId().size(), 2u);
    EXPECT_TRUE(connections.ConnectionsId()[0].IsNew());
    EXPECT_FALSE(connections.ConnectionsId()[1].IsNew());
}

// In these cases 0x20 is set when the quantity is not zero and 0x40 when the id needs two bytes.
// Quantity 300 with a claimed reward sets 0x80 and 0x10 besides and takes four bytes, 2C 01 00 00.
// A zero quantity is not written at all, leaving two bytes for quest 12.
TEST(QuestDataTest, FlagByteSelectsTheFieldWidths) {
    const struct {
        int id;
        int quantity;
        bool claimed;
        Bytes bytes;
    } cases[] = {
        {12, 300, true, {0xB0, 12, 0x2C, 0x01, 0x00, 0x00}},
        {12, 7, false, {0x20, 12, 7}},
        {12, 0, false, {0x00, 12}},
        {300, 255, false, {0x60, 0x2C, 0x01, 0xFF}},
    };
    for (const auto& c : cases) {
        QuestData quest(static_cast<QuestIds>(c.id));
        quest.SetQuantity(c.quantity);
        quest.SetIsRewardClaimed(c.claimed);
        platform::BinaryWriter writer;
        quest.Serialize(writer);
        EXPECT_EQ(writer.Data(), c.bytes) << c.id << " " << c.quantity;

        // Reads the expected bytes and not the writer's output, so reading is judged separately
        // even when writing goes wrong. The quest form takes no version, which is why Decode does
        // not fit here.
        platform::BinaryReader reader(c.bytes);
        QuestData back;
        back.Deserialize(reader);
        EXPECT_EQ(static_cast<int>(back.QuestId()), c.id);
        EXPECT_EQ(back.Quantity(), c.quantity);
        EXPECT_EQ(back.IsRewardClaimed(), c.claimed);
        EXPECT_EQ(reader.Position(), c.bytes.size());
    }
}

TEST(PlayerQuestsDataTest, StoriesAndQuestsRoundTrip) {
    PlayerQuestsData quests;
    quests.CompletedStories() = {StoryIds::Story1ANewHome, StoryIds::Story5GoodSamaritan};
    QuestData quest(static_cast<QuestIds>(3));
    quest.SetQuantity(2);
    quests.Quests().push_back(quest);
    const Bytes bytes = Encode(quests);
    // Two stories as two-byte values 1 and 5 behind the count 02 00, then one quest behind 01 00.
    // The quest is 20 03 02: flag byte, id 3, quantity 2.
    EXPECT_EQ(bytes, (Bytes{0x02, 0x00, 0x01, 0x00, 0x05, 0x00, 0x01, 0x00, 0x20, 0x03, 0x02}));
    const auto back = Decode<PlayerQuestsData>(bytes);
    EXPECT_EQ(back.CompletedStories(), quests.CompletedStories());
    ASSERT_EQ(back.Quests().size(), 1u);
    EXPECT_EQ(back.Quests()[0].Quantity(), 2);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Compares complete messages, where the Contains checks above are satisfied by a part of the text.
// Rewording an error means changing its row here.
TEST(ProgressRecordsTest, MisuseLogsTheExactErrorText) {
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* error;
    };
    const Case cases[] = {
        {"same unlock twice",
         [] {
             UserUnlockData unlocks;
             unlocks.AddUnlockInLevel(4, MissionUnlockTypes::Open1);
             unlocks.AddUnlockInLevel(4, MissionUnlockTypes::Open1);
             EXPECT_EQ(unlocks.MissionUnlocks()[0].MissionUnlockTypesList().size(), 1u);
         },
         "[ERROR] Can't add the same unlock twice to the mission: 4"},
        {"materials of a negative node",
         [] {
             UserUnlockData unlocks;
             Inventory* inventory = nullptr;
             EXPECT_FALSE(
                 unlocks.GetMaterialsFromRepairKeyLock(-1, MissionUnlockTypes::Open1, inventory));
             EXPECT_EQ(inventory, nullptr);
         },
         "[ERROR] Unsupported negative mission node index."},
        {"unlock record of a negative node", [] { MissionUnlockData entry(-2); },
         "[ERROR] Can't create a MissionUnlockData with a negative mission node index."},
        {"empty mission id",
         [] {
             UserMissionsData missions;
             std::shared_ptr<MissionData> data;
             // An empty id is reported but still succeeds: the caller gets a usable mission under
             // a substitute id, so it need not handle null.
             EXPECT_TRUE(missions.GetOrCreateMissionData("", data, true));
             EXPECT_EQ(data->MissionId(), "NullOrEmptyId");
         },
         "[ERROR] We shouldn't use null or empty mission ids."},
        {"level beyond the list without creating",
         [] {
             MissionData mission;
             mission.SetMissionId("Mission3");
             std::shared_ptr<LevelConfigData> level;
             // With creation switched off, a missing level is an error and the list is not
             // extended. The "Max: 0" in the message reflects the mission's empty list.
             EXPECT_FALSE(mission.GetOrCreateLevelConfigData(2, false, level));
         },
         "[ERROR] Can't get Level Config Data at index 2. Max: 0 for mission Mission3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that each case has its own capture, and a message from one
        // case cannot satisfy the next.
        platform::LogCapture log;
        c.act();
        bool found = false;
        for (const platform::LogEntry& entry : log.Entries())
            found = found || (entry.type == platform::LogType::Error && entry.message == c.error);
        EXPECT_TRUE(found) << "expected exactly: " << c.error;
    }
}

// Prepares four missions with three levels each. "Removed" is deliberately absent from the
// directory, to show what happens to a record whose mission is no longer known.
class MissionBookkeepingTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::PlayerPrefs::DeleteKey(UserMissionsData::LAST_PLAYED_LEVEL_INDEX_KEY);
        m_campaign1.m_missionId = "Mission1";
        m_campaign1.m_missionType = MissionTypes::CampaignMission;
        m_campaign2.m_missionId = "Mission2";
        m_campaign2.m_missionType = MissionTypes::CampaignMission;
        m_event.m_missionId = "Event1";
        m_event.m_missionType = MissionTypes::Event;
        // The directory is given pointers to this fixture's members, so TearDown has to reset it
        // before they are destroyed.
        MissionDirectory::Initialize({&m_campaign1, &m_campaign2, &m_event});
        for (const char* id : {"Mission1", "Mission2", "Event1", "Removed"}) {
            std::shared_ptr<MissionData> data;
            m_missions.GetOrCreateMissionData(id, data, true);
            std::shared_ptr<LevelConfigData> level;
            // Asking for index 2 also creates levels 0 and 1; the tests below rely on all three
            // being present.
            data->GetOrCreateLevelConfigData(2, true, level);
        }
    }
    void TearDown() override {
        MissionDirectory::Reset();
        platform::PlayerPrefs::DeleteKey(UserMissionsData::LAST_PLAYED_LEVEL_INDEX_KEY);
    }
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const auto& mission : m_missions.Missions())
            ids.push_back(mission->MissionId());
        return ids;
    }

    MissionConfig m_campaign1, m_campaign2, m_event;
    UserMissionsData m_missions;
};

TEST_F(MissionBookkeepingTest, ClearingKeepsTheRunningLevelAndNonCampaignMissions) {
    // Names the running level, index 1 of Mission2. Mission1 is dropped as a campaign mission and
    // "Removed" because the directory does not know it, while Event1 stays for its type.
    m_missions.ClearAllCampaignMissions("Mission2", 1);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"Mission2", "Event1"}));
    const auto& levels = m_missions.Missions()[0]->LevelsData();
    ASSERT_EQ(levels.size(), 3u) << "the level places stay";
    // Dropped levels become null places and are not erased, because position is a level's index:
    // erasing place 0 would turn level 1 into level 0. Code that walks this list must expect null.
    EXPECT_EQ(levels[0], nullptr);
    EXPECT_NE(levels[1], nullptr);
    EXPECT_EQ(levels[2], nullptr);
    EXPECT_NE(m_missions.Missions()[1]->LevelsData()[0], nullptr) << "other kinds keep theirs";
    // A dropped level state comes back new when the level is entered again.
    std::shared_ptr<LevelConfigData> level;
    ASSERT_TRUE(m_missions.Missions()[0]->GetOrCreateLevelConfigData(2, true, level));
    EXPECT_TRUE(level->IsNew());

    // No running level is named this time, so Mission2 goes as well.
    m_missions.ClearAllCampaignMissions("", -1);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"Event1"}));
}

TEST_F(MissionBookkeepingTest, ClearingBeforeTheDirectoryKnowsAnythingKeepsEveryRecord) {
    // Without a directory every id would look as unknown as "Removed", and clearing would wipe the
    // whole list, events included. The call must log and leave all four records alone.
    MissionDirectory::Reset();
    platform::LogCapture log;
    m_missions.ClearAllCampaignMissions("", -1);
    EXPECT_EQ(Ids().size(), 4u);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "Mission Directory should be initialized"));
}

TEST_F(MissionBookkeepingTest, LastMissionIsStoredOnlyOnceTheTutorialIsDone) {
    const std::string key(UserMissionsData::LAST_PLAYED_LEVEL_INDEX_KEY);
    // The final argument says whether the tutorial is done. While it is false, neither the record
    // nor the preference changes.
    m_missions.SetLastMissionData("Mission2", 1, false);
    EXPECT_FALSE(m_missions.HasLastPlayedMissionId());
    EXPECT_FALSE(platform::PlayerPrefs::HasKey(key));

    struct Case {
        const char* id;
        int storedIndex;
    };
    // The preference receives the number at the end of the mission id, not the level index, which
    // is 1 throughout. "City" has no number and gives 0; Mission7 gives 7 although the directory
    // does not list it.
    for (const Case c : {Case{"Mission2", 2}, Case{"City", 0}, Case{"Mission7", 7}}) {
        m_missions.SetLastMissionData(c.id, 1, true);
        EXPECT_EQ(m_missions.LastPlayedMissionId(), c.id);
        EXPECT_EQ(m_missions.LastPlayedLevelIndex(), 1);
        // The fallback of -5 matches no expected value, so a missing key cannot pass for the 0
        // stored for "City".
        EXPECT_EQ(platform::PlayerPrefs::GetInt(key, -5), c.storedIndex) << c.id;
    }
    m_missions.ResetLastMissionData();
    EXPECT_FALSE(m_missions.HasLastPlayedMissionId());
    EXPECT_EQ(m_missions.LastPlayedLevelIndex(), -1);
}

}  // namespace
}  // namespace game
