#include "items/loot/LootSaveSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/data/EncryptionUtility.h"
#include "items/inventory/InventoryTestSupport.h"
#include "platform/io/Application.h"
#include "platform/io/File.h"
#include "platform/io/IoWorker.h"
#include "platform/log/Debug.h"

namespace game {
namespace {

using Slots = std::vector<std::unique_ptr<InventorySlot>>;

class LootSaveSystemTest : public testing::InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        m_data = Root() / "data";
        platform::Application::SetPersistentDataPath(m_data);
        m_cloth = Make({.id = ItemIds::Cloth, .maxStack = 5});
        m_rope = Make({.id = ItemIds::Rope, .maxStack = 10});
        StartDatabase();
    }
    void TearDown() override {
        platform::Application::SetPersistentDataPath({});
        InventoryTest::TearDown();
    }
    std::string DecipheredFile(const std::string& name) {
        std::string text;
        EXPECT_TRUE(platform::File::ReadAllText(m_data / name, text));
        return EncryptionUtility::Decrypt(text);
    }
    void WriteRaw(const std::string& name, std::string_view text) {
        std::filesystem::create_directories((m_data / name).parent_path());
        ASSERT_TRUE(platform::File::WriteAtomic(m_data / name, text));
    }

    std::filesystem::path m_data;
    const InventoryItemSO* m_cloth = nullptr;
    const InventoryItemSO* m_rope = nullptr;
};

TEST_F(LootSaveSystemTest, FileNameJoinsEventAndChestInTheDataFolder) {
    EXPECT_EQ(LootSaveSystem::GetFilePath("A", "7"), m_data / "A_7_inv.json");
}

TEST_F(LootSaveSystemTest, RoundTripKeepsEverySlotFieldAndOrder) {
    InventorySlot full(InventorySlotType::All, m_cloth, 3, Rarity::R1, 0.25f, nullptr);
    full.InventoryItemData()->SetColorIndex(2);
    full.InventoryItemData()->SetAmmoProgress(0.5f);
    full.SetAutoApply(true);
    full.SetOwner(m_rope);
    full.SetSlotTag("fixed");
    InventorySlot empty(InventorySlotType::Head, nullptr, 0, Rarity::R1, 1.0f, nullptr);
    InventorySlot second(InventorySlotType::All, m_rope, 9, Rarity::R1, 1.0f, nullptr);

    ASSERT_TRUE(LootSaveSystem::SaveInventory("A", "7", {&full, &empty, &second}));
    EXPECT_TRUE(LootSaveSystem::InventoryExists("A", "7"));
    EXPECT_FALSE(platform::File::Exists(m_data / "A_7_inv.json.tmp"));

    const Slots loaded = LootSaveSystem::LoadInventory("A", "7");
    ASSERT_EQ(loaded.size(), 3u);
    const InventorySlot& a = *loaded[0];
    EXPECT_EQ(a.SlotType(), InventorySlotType::All);
    EXPECT_EQ(a.InventoryItem(), m_cloth);
    EXPECT_EQ(a.Quantity(), 3);
    EXPECT_EQ(a.InventoryItemData()->Id(), full.InventoryItemData()->Id());
    EXPECT_FLOAT_EQ(a.InventoryItemData()->DurabilityNormalized(), 0.25f);
    EXPECT_EQ(a.InventoryItemData()->ColorIndex(), 2);
    EXPECT_FLOAT_EQ(a.InventoryItemData()->AmmoProgress(), 0.5f);
    EXPECT_TRUE(a.AutoApply());
    EXPECT_EQ(a.Source(), m_rope);
    EXPECT_EQ(a.SlotTag(), "fixed");
    EXPECT_EQ(loaded[1]->SlotType(), InventorySlotType::Head);
    EXPECT_TRUE(loaded[1]->IsEmpty());
    EXPECT_EQ(loaded[2]->InventoryItem(), m_rope);
    EXPECT_EQ(loaded[2]->Quantity(), 9);
}

TEST_F(LootSaveSystemTest, WritesCompactJsonWithKeysInOrder) {
    InventorySlot slot(InventorySlotType::All, nullptr, 0, Rarity::R1, 1.0f, nullptr);
    slot.InventoryItemData()->SetId("s1");
    ASSERT_TRUE(LootSaveSystem::SaveInventory("A", "7", {&slot}));
    EXPECT_EQ(DecipheredFile("A_7_inv.json"),
              R"({"InventorySlots":[{"m_slotType":2,"m_inventoryItemData":{"m_id":"s1",)"
              R"("m_itemAndQuantity":{"m_inventoryItem":null,"m_quantity":0},)"
              R"("m_durabilityNormalized":1.0,"m_colorIndex":0,"m_ammoProgress":1.0},)"
              R"("m_autoApply":false,"m_source":null,"m_slotTag":""}]})");
}

TEST_F(LootSaveSystemTest, EmptyListSavesAnEmptyArrayAndLoadsEmpty) {
    ASSERT_TRUE(LootSaveSystem::SaveInventory("A", "7", {}));
    EXPECT_EQ(DecipheredFile("A_7_inv.json"), R"({"InventorySlots":[]})");
    EXPECT_TRUE(LootSaveSystem::LoadInventory("A", "7").empty());
}

TEST_F(LootSaveSystemTest, TheFileWriterStoresTheFileAndReadsWaitForIt) {
    // A slow disk: the write is still pending when the call returns, and a
    // load made meanwhile reads what was saved, not what was there.
    InventorySlot first(InventorySlotType::All, m_cloth, 1, Rarity::R1, 1.0f, nullptr);
    InventorySlot second(InventorySlotType::All, m_rope, 4, Rarity::R1, 1.0f, nullptr);
    ASSERT_TRUE(LootSaveSystem::SaveInventory("A", "7", {&first}));
    platform::IoWorker::Flush();
    platform::IoWorker::SetWriteDelayForTests(std::chrono::milliseconds(200));
    ASSERT_TRUE(LootSaveSystem::SaveInventory("A", "7", {&second}));
    EXPECT_EQ(platform::IoWorker::PendingWrites(), 1u);
    const Slots loaded = LootSaveSystem::LoadInventory("A", "7");
    platform::IoWorker::SetWriteDelayForTests({});
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->InventoryItem(), m_rope);
    EXPECT_EQ(platform::IoWorker::PendingWrites(), 0u);
}

TEST_F(LootSaveSystemTest, SavingTwiceKeepsOnlyTheSecondContent) {
    InventorySlot first(InventorySlotType::All, m_cloth, 1, Rarity::R1, 1.0f, nullptr);
    InventorySlot second(InventorySlotType::All, m_rope, 4, Rarity::R1, 1.0f, nullptr);
    ASSERT_TRUE(LootSaveSystem::SaveInventory("A", "7", {&first, &first}));
    ASSERT_TRUE(LootSaveSystem::SaveInventory("A", "7", {&second}));
    const Slots loaded = LootSaveSystem::LoadInventory("A", "7");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->InventoryItem(), m_rope);
}

TEST_F(LootSaveSystemTest, MissingFileLoadsAnEmptyList) {
    EXPECT_FALSE(LootSaveSystem::InventoryExists("A", "7"));
    EXPECT_TRUE(LootSaveSystem::LoadInventory("A", "7").empty());
    Slots slots;
    EXPECT_TRUE(LootSaveSystem::TryLoadInventory("A", "7", slots));
    EXPECT_TRUE(slots.empty());
}

TEST_F(LootSaveSystemTest, CorruptFileFailsLoadAndIsReportedByTryLoad) {
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"not Base64", "%%% not a cipher text %%%"},
        {"not whole blocks", "AAAA"},
        {"not JSON", EncryptionUtility::Encrypt("{\"InventorySlots\":[")},
        {"wrong shape", EncryptionUtility::Encrypt(R"({"InventorySlots":[{"m_slotType":"x"}]})")},
        {"no slot list", EncryptionUtility::Encrypt(R"({"Slots":[]})")},
        {"unknown item",
         EncryptionUtility::Encrypt(
             R"({"InventorySlots":[{"m_slotType":2,"m_inventoryItemData":{"m_id":"s",)"
             R"("m_itemAndQuantity":{"m_inventoryItem":"NoSuchItem","m_quantity":1},)"
             R"("m_durabilityNormalized":1,"m_colorIndex":0,"m_ammoProgress":1},)"
             R"("m_autoApply":false,"m_source":null,"m_slotTag":""}]})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRaw("A_7_inv.json", c.content);
        EXPECT_THROW(LootSaveSystem::LoadInventory("A", "7"), std::runtime_error);

        platform::LogCapture log;
        Slots slots;
        slots.push_back(std::make_unique<InventorySlot>());
        EXPECT_FALSE(LootSaveSystem::TryLoadInventory("A", "7", slots));
        EXPECT_TRUE(slots.empty());
        EXPECT_TRUE(log.Contains(platform::LogType::Error, "A_7"));
    }
}

TEST_F(LootSaveSystemTest, IdsThatLeaveTheDataFolderAreRejected) {
    platform::LogCapture log;
    const struct {
        std::string eventId;
        std::string chestId;
    } cases[] = {
        {"../A", "7"}, {"A", "../7"}, {"..", "7"}, {"sub/A", "7"},
        {"A", "7\\x"}, {"", "7"},     {"A", ""},   {std::string("A\0B", 3), "7"},
    };
    InventorySlot slot(InventorySlotType::All, m_cloth, 1, Rarity::R1, 1.0f, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eventId + "|" + c.chestId);
        EXPECT_THROW(LootSaveSystem::GetFilePath(c.eventId, c.chestId), LootSaveError);
        EXPECT_THROW(LootSaveSystem::SaveInventory(c.eventId, c.chestId, {&slot}), LootSaveError);
        Slots slots;
        EXPECT_FALSE(LootSaveSystem::TryLoadInventory(c.eventId, c.chestId, slots));
    }
    EXPECT_THROW(LootSaveSystem::DeleteAllInventoriesForEvent("../A"), LootSaveError);
    EXPECT_FALSE(platform::File::Exists(Root() / "A_7_inv.json"));
}

TEST_F(LootSaveSystemTest, DeletionsMatchOnlyTheirPattern) {
    for (const char* name : {"A_7_inv.json", "A_8_inv.json", "B_7_inv.json", "AB_7_inv.json",
                             "A_inv.json", "A_7_inv.json.bak", "save.json"})
        WriteRaw(name, "x");
    WriteRaw("sub/A_9_inv.json", "x");

    LootSaveSystem::DeleteAllInventoriesForEvent("A");
    for (const auto& [name, kept] :
         std::initializer_list<std::pair<const char*, bool>>{{"A_7_inv.json", false},
                                                             {"A_8_inv.json", false},
                                                             {"B_7_inv.json", true},
                                                             {"AB_7_inv.json", true},
                                                             {"A_inv.json", true},
                                                             {"A_7_inv.json.bak", true},
                                                             {"save.json", true},
                                                             {"sub/A_9_inv.json", true}}) {
        EXPECT_EQ(platform::File::Exists(m_data / name), kept) << name;
    }

    LootSaveSystem::DeleteAllInventories();
    for (const auto& [name, kept] :
         std::initializer_list<std::pair<const char*, bool>>{{"B_7_inv.json", false},
                                                             {"AB_7_inv.json", false},
                                                             {"A_inv.json", false},
                                                             {"A_7_inv.json.bak", true},
                                                             {"save.json", true},
                                                             {"sub/A_9_inv.json", true}}) {
        EXPECT_EQ(platform::File::Exists(m_data / name), kept) << name;
    }
}

}  // namespace
}  // namespace game
