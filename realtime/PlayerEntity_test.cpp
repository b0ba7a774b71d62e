// The survivor's networked entity: what the managing device writes of its
// survivor (registration, equipment, look) and what a copy of that survivor
// on another device takes from it.
#include "realtime/PlayerEntity.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "combat/BasicDamageTarget.h"
#include "flow/PlayerInitBootstrap.h"
#include "items/definitions/EquipableItemSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySO.h"
#include "items/inventory/InventorySlot.h"
#include "items/inventory/InventoryTestSupport.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/Base64.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/time/Time.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayer.h"
#include "realtime/PlayerEntityTesting.h"
#include "realtime/ServerEntities.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogType;
using testing::TestInventoryItemSO;

// Fills the clothes fields an asset would normally supply straight from the constructor. The stack
// limit of 1 suits something that is worn, and the slot type decides which equipment slot the item
// belongs to.
class TestClothes : public ClothesSO {
public:
    TestClothes(ItemIds id, InventorySlotType slot) {
        m_id = id;
        m_category = ItemCategories::Clothes;
        m_slotType = slot;
        m_maxStackPerSlot = 1;
    }
};

using Device = testing::PlayerRig;

// Both sides of the exchange live in one process: a driver's rig and a copy's rig, with the
// payload handed from one to the other by Sent and Receive instead of a match. They share the item
// database and the rig maker's equipment template, so both equipments have the same three slots: 0
// weapon, 1 usable item, 2 head.
class PlayerEntityTest : public testing::InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        // The entity registry is static and several tests reuse server id 7, so it is emptied
        // before and after each test.
        ServerEntities::ResetAll();
        // Each slot under test gets two items that fit it but differ in id, so a test can tell a
        // replaced item from the same item with new values.
        axe = Make({ItemIds(11), 1, ItemCategories::Weapon, InventorySlotType::MainWeapon});
        knife = Make({ItemIds(12), 1, ItemCategories::Weapon, InventorySlotType::MainWeapon});
        cap = Own(ItemIds(21), InventorySlotType::Head);
        helmet = Own(ItemIds(22), InventorySlotType::Head);
        // Has to come last: the database is given the items that exist at this moment, so clothes
        // made with Own afterwards would not be in it.
        StartDatabase();
    }
    void TearDown() override {
        ServerEntities::ResetAll();
        InventoryTest::TearDown();
    }

    // The fixture keeps ownership and hands out a plain pointer. Each item is allocated
    // separately, so the pointer stays valid when the vector grows.
    const TestClothes* Own(ItemIds id, InventorySlotType slot) {
        m_clothes.push_back(std::make_unique<TestClothes>(id, slot));
        return m_clothes.back().get();
    }

    void StartDatabase() {
        std::vector<const GameItemSO*> items = {axe, knife};
        for (const auto& clothes : m_clothes)
            items.push_back(clothes.get());
        GameObject* go = GameObject::Create("Database");
        ItemDatabase* database = go->AddComponent<ItemDatabase>();
        database->SetItems(std::move(items));
        database->Init();
    }

    // Leaves out the rig maker's moving argument, so the rig's body and movement stay null; these
    // tests need neither.
    Device MakeDevice(const std::string& name, bool drivenHere) {
        return m_rigs.Make(name, drivenHere);
    }

    // The copy also puts clothes on, as its inventory user does when they
    // move into the slot.
    static void Put(Device& device, int slot, const InventoryItemSO* item, float durability) {
        // The stack borrows the target's own slot type, so one helper serves every slot.
        // Durability is a fraction: 0.4 put here reads back as DurabilityNormalized 0.4.
        InventorySlot* target = device.equipment->GetSlot(slot);
        InventorySlot stack(target->SlotType(), item, 1, Rarity{}, durability, nullptr);
        target->CreateSlotAndCopyInfoFrom(stack, false);
        // Only clothes on a copy need the extra step of being worn. A weapon, or anything on the
        // driver, just goes into its slot, which is all the driver's writer needs for the
        // equipment list.
        if (!device.entity->IsManagedLocally() && item->Category() == ItemCategories::Clothes)
            device.survivor->UserInventory()->UseItem(target, true, true);
    }

    static void Look(SurvivorPlayer& player, bool male, int skin, int hairColor, int hair,
                     int beard) {
        testing::PlayerRigMaker::Look(player, male, skin, hairColor, hair, beard);
    }

    // The record the managing device sends for a change, as the copy
    // receives it.
    static MatchEntityData Sent(Device& from, ServerEntityModificationTypes type) {
        // The writer has two outputs: the returned bytes, which travel as base64, and fields it
        // sets on the record itself, such as overrideData and health on a registration. The same
        // record therefore has to be passed to it and then returned.
        MatchEntityData record;
        record.id = 7;
        record.localId = "player-a";
        const std::vector<uint8_t> bytes = from.entity->Server(record, type);
        record.base64 = platform::Base64::Encode(bytes);
        return record;
    }

    // Reads as an update (the true argument), not as a binding, so taking over the record's health
    // is tested separately through BindWithServer. The reader's result is returned for the caller
    // to check.
    static bool Receive(Device& copy, const MatchEntityData& record) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(platform::Base64::Decode(record.base64, bytes));
        platform::BinaryReader reader(bytes);
        return copy.entity->ReadBytesFromServer(record, true, &reader);
    }

    const TestInventoryItemSO* axe = nullptr;
    const TestInventoryItemSO* knife = nullptr;
    const TestClothes* cap = nullptr;
    const TestClothes* helmet = nullptr;
    // Owns the Health stat and the equipment template whose addresses every rig is given, so it is
    // kept for the whole test.
    testing::PlayerRigMaker m_rigs;
    std::vector<std::unique_ptr<TestClothes>> m_clothes;
};

TEST_F(PlayerEntityTest, ARegistrationIsThePlayersOwnRecordWithItsHealthAndLook) {
    Device a = MakeDevice("Survivor A", true);
    // The rig's base Health stat is 100, so a fraction of 0.5 must put 100 * 0.5 = 50 in the
    // record.
    a.player->SetHealthNormalized(0.5f);
    // These values are the last five bytes of the payload: 0 for not male, then skin 3, hair
    // colour 1, hair 0 and beard 2. Before them come the sequence byte 0 and the equipment's two
    // bytes, 3 and 0.
    Look(*a.player, false, 3, 1, 0, 2);

    MatchEntityData record;
    const std::vector<uint8_t> bytes =
        a.entity->Server(record, ServerEntityModificationTypes::Register);
    EXPECT_TRUE(record.overrideData) << "the match takes only this device's word for it";
    EXPECT_FLOAT_EQ(record.health, 50.0f) << "the Health stat's total times the health fraction";
    // No sequence, then an equipment of three empty slots, then the look.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 3, 0, 0, 3, 1, 0, 2}));

    // A fresh record, because the flag set by the registration above would otherwise still be
    // there.
    MatchEntityData later;
    a.entity->Server(later, ServerEntityModificationTypes::Modification);
    EXPECT_FALSE(later.overrideData) << "only a registration claims the record";

    // A copy writes nothing of a survivor it does not drive.
    Device b = MakeDevice("Survivor B", false);
    MatchEntityData copyRecord;
    // Empty means that even the sequence byte is absent, not just the equipment and the look.
    EXPECT_TRUE(b.entity->Server(copyRecord, ServerEntityModificationTypes::Register).empty());
    EXPECT_FALSE(copyRecord.overrideData);
}

TEST_F(PlayerEntityTest, ACopyWearsWhatTheDriverWearsAndKeepsItsOwnWeaponChoice) {
    Device a = MakeDevice("Survivor A", true);
    Device b = MakeDevice("Survivor B", false);
    // Both devices hold the axe, at 0.4 and 1.0 durability, but wear different headgear. One
    // update thus covers the same item in a slot and a different item in a slot.
    Put(a, 0, axe, 0.4f);
    Put(a, 2, cap, 1.0f);
    Put(b, 0, axe, 1.0f);
    Put(b, 2, helmet, 1.0f);
    // Kept from before the update, so that the later comparison shows the stack was changed in
    // place and not replaced by an equal one.
    const InventoryItemDataPtr axeStack = b.equipment->GetSlot(0)->InventoryItemData();

    ASSERT_TRUE(Receive(b, Sent(a, ServerEntityModificationTypes::Modification)));
    EXPECT_EQ(b.equipment->GetSlot(2)->InventoryItem(), cap) << "worn clothes follow";
    EXPECT_EQ(b.equipment->GetSlot(0)->InventoryItemData(), axeStack)
        << "the same weapon keeps its stack";
    EXPECT_FLOAT_EQ(axeStack->DurabilityNormalized(), 0.4f) << "and takes its wear";
    EXPECT_TRUE(b.equipment->GetSlot(1)->IsEmpty());

    // Another weapon in the driver's hands is not forced on the copy, and a
    // cap taken off leaves the copy's head bare.
    Put(a, 0, knife, 1.0f);
    a.equipment->GetSlot(2)->Clean();
    ASSERT_TRUE(Receive(b, Sent(a, ServerEntityModificationTypes::Modification)));
    // The axe stays although the driver now holds the knife: a differing weapon is skipped, while
    // the head slot in the same list is still brought into line.
    EXPECT_EQ(b.equipment->GetSlot(0)->InventoryItem(), axe);
    EXPECT_TRUE(b.equipment->GetSlot(2)->IsEmpty());
}

TEST_F(PlayerEntityTest, ACopyRebuildsItsModelOnlyWhenTheLookOrTheClothesChange) {
    Device a = MakeDevice("Survivor A", true);
    Device b = MakeDevice("Survivor B", false);
    // Four of the five values differ between the two players; only the hair index, 0, is the same.
    // The single build expected below shows that the changes are applied together and not one
    // rebuild per value.
    Look(*a.player, false, 3, 1, 0, 2);
    Look(*b.player, true, 0, 0, 0, 0);

    ASSERT_TRUE(Receive(b, Sent(a, ServerEntityModificationTypes::Modification)));
    EXPECT_FALSE(b.player->IsMale());
    EXPECT_EQ(b.player->SkinColorIndex(), 3);
    EXPECT_EQ(b.player->HairColorIndex(), 1);
    EXPECT_EQ(b.player->HairIndex(), 0);
    EXPECT_EQ(b.player->BeardIndex(), 2);
    EXPECT_EQ(b.survivor->VisualBuilds(), 1);
    EXPECT_FALSE(b.survivor->Look().isMale) << "the model was built with the new look";

    ASSERT_TRUE(Receive(b, Sent(a, ServerEntityModificationTypes::Modification)));
    // The counter is cumulative, so it stays at 1 here and reaches 2 with the cap.
    EXPECT_EQ(b.survivor->VisualBuilds(), 1) << "the same look and clothes rebuild nothing";

    Put(a, 2, cap, 1.0f);
    ASSERT_TRUE(Receive(b, Sent(a, ServerEntityModificationTypes::Modification)));
    EXPECT_EQ(b.survivor->VisualBuilds(), 2) << "a new cap rebuilds once";
}

// The driver's rebuilt model is a new look for the copies: it goes to the
// match as a modification of its entity. A copy rebuilds without a word.
TEST_F(PlayerEntityTest, TheDriversRebuiltModelGoesToTheMatch) {
    Device a = MakeDevice("Survivor A", true);
    Device b = MakeDevice("Survivor B", false);
    // The id is set directly, without registering. The copy gets one too, so its silence comes
    // from not driving the survivor and not from lacking a server id.
    a.entity->SetServerId(7);
    b.entity->SetServerId(7);
    // Collects from both entities, so a size of 1 after both models are rebuilt also proves that
    // the copy sent nothing.
    std::vector<EntityModification> sent;
    for (Device* device : {&a, &b})
        device->entity->ModificationSent.Subscribe(
            &sent, [&sent](const EntityModification& m) { sent.push_back(m); });

    Look(*a.player, false, 3, 1, 0, 2);
    LogCapture log;
    a.survivor->UserInventory()->RecreatePlayerBecauseOfEquipmentModification(true);
    b.survivor->UserInventory()->RecreatePlayerBecauseOfEquipmentModification(true);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].ModificationType, ServerEntityModificationTypes::Modification);
    EXPECT_EQ(a.survivor->VisualBuilds(), 1);
    EXPECT_EQ(b.survivor->VisualBuilds(), 1);

    MatchEntityData record;
    // The modification carries the raw payload bytes, so they are read directly, without the
    // base64 step in Receive.
    platform::BinaryReader reader(sent[0].Record);
    ASSERT_TRUE(b.entity->ReadBytesFromServer(record, true, &reader));
    EXPECT_FALSE(b.player->IsMale()) << "the copy takes the look it was sent";
    EXPECT_EQ(b.player->BeardIndex(), 2);
}

TEST_F(PlayerEntityTest, AnEquipmentThatDoesNotFitIsLoggedAndChangesNothing) {
    Device a = MakeDevice("Survivor A", true);
    Device b = MakeDevice("Survivor B", false);
    Put(b, 2, helmet, 1.0f);

    {
        // One slot too many, with every entry present so that only the length is wrong. The cap
        // sits at the head's index, so applying the list despite its length would replace the
        // helmet and fail the check below.
        ItemList wider(4);
        for (auto& entry : wider)
            entry = std::make_shared<SerializableItemData>();
        wider[2] = std::make_shared<SerializableItemData>(cap->Id(), 1);
        LogCapture log;
        b.entity->SyncEquipment(&wider);
        EXPECT_TRUE(log.Contains(LogType::Error,
                                 "The received inventory has a length of 4 and "
                                 "the survivor inventory of 3"));
        b.entity->SyncEquipment(nullptr);
        EXPECT_TRUE(log.Contains(LogType::Error, "Can't sync a null item list in: Survivor B"));
    }
    EXPECT_EQ(b.equipment->GetSlot(2)->InventoryItem(), helmet);

    // A payload cut inside the look is refused before anything is applied.
    Look(*a.player, false, 3, 1, 0, 2);
    MatchEntityData record = Sent(a, ServerEntityModificationTypes::Modification);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(platform::Base64::Decode(record.base64, bytes));
    // Removes the beard index, the last byte, and leaves the equipment and the rest of the look
    // complete. The driver's head is bare, so a reader that applied each part as it went would
    // already have taken the helmet off and changed the sex.
    bytes.pop_back();
    platform::BinaryReader reader(bytes);
    EXPECT_FALSE(b.entity->ReadBytesFromServer(record, true, &reader));
    EXPECT_TRUE(b.player->IsMale());
    EXPECT_EQ(b.equipment->GetSlot(2)->InventoryItem(), helmet);
}

// A copy's survivor sets its health up from the player's blob before it
// binds; the match's record then says how hurt the player is.
TEST_F(PlayerEntityTest, ACopyBindsWithThePlayersCurrentHealth) {
    Device b = MakeDevice("Survivor B", false);
    auto* target = b.object->AddComponent<BasicDamageTarget>();
    // Stands for the health set up before binding. It must differ from the record's 40, or the
    // check could not tell whether binding changed it.
    target->Initialize(100.0f);
    MatchEntityData record;
    record.id = 7;
    record.localId = "player-a";
    record.health = 40.0f;
    b.entity->BindWithServer(7, record);
    EXPECT_FLOAT_EQ(target->GetHealth(), 40.0f);

    // The driver's own survivor keeps the health it has.
    Device a = MakeDevice("Survivor A", true);
    auto* own = a.object->AddComponent<BasicDamageTarget>();
    own->Initialize(100.0f);
    // The same record with health 40 is used again, so the only difference that matters is who
    // drives the survivor: the copy drops to 40, the driver stays at 100.
    a.entity->BindWithServer(8, record);
    EXPECT_FLOAT_EQ(own->GetHealth(), 100.0f);
}

TEST_F(PlayerEntityTest, APlayerNeverRegistersByItselfAndDropsPendingRecords) {
    Device a = MakeDevice("Survivor A", true);
    EXPECT_TRUE(a.entity->SkipPendingEntityData());
    // Checked after recycling as well, since a reused survivor must not fall back to taking a
    // pending record from an earlier match.
    a.entity->Recycle(false);
    EXPECT_TRUE(a.entity->SkipPendingEntityData()) << "a recycled survivor still asks afresh";

    platform::ContentErrors errors;
    // One of the two automatic registrations is enough to trigger the error.
    const nlohmann::json fields = {{"m_registerInServerOnStart", true}};
    platform::JsonReader reader(fields, "SurvivorPlayer.json", "", errors);
    LogCapture log;
    a.entity->Deserialize(reader);
    EXPECT_TRUE(log.Contains(LogType::Error, "neither automatic registration may be on"));

    // Binding notes when the player joined, which the creatures' senders use.
    NakamaSessionManager::LastPlayerJoined = -100.0f;
    MatchEntityData record;
    record.id = 3;
    record.localId = "player-a";
    a.entity->BindWithServer(3, record);
    // No frame runs between binding and this check, so the clock still shows the time that was
    // noted. The earlier value of -100 could not pass for it.
    EXPECT_FLOAT_EQ(NakamaSessionManager::LastPlayerJoined, platform::Time::unscaledTime());
    // The time is static and outlives the test, so it is put back for the tests that follow.
    NakamaSessionManager::LastPlayerJoined = 0.0f;
}

}  // namespace
}  // namespace game
