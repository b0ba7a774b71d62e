/*
 * Drives the key lock against a player record: costs paid into its slots, the repair, and the
 * restoring of both when a lock is placed again. The fixture shares one definition with two cost
 * rows, one main local player and one bag among the locks a test places. What a lock stores is
 * filed under the mission's node and the unlock type, so a second lock with the same definition
 * stands for a later visit. The last tests cover the two users of a key lock, the city companion
 * and the repair step.
 */
#include "needs/RepairableKeyLock.h"
#include "needs/RepairKeyLockStep.h"
#include "needs/RepairableKeylockCityFakeInitializer.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/grid/GridEntity.h"
#include "items/inventory/InventorySlot.h"
#include "items/inventory/InventoryTestSupport.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/playables/PlayableDirector.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Engine.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "world_map/MissionConfig.h"
#include "world_map/RepairKeyLockDefinitionSO.h"

namespace game {
namespace {

using platform::GameObject;

class RepairableKeyLockTest : public testing::InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        // Persistent data goes under the test's own root and the preferences are cleared, so the
        // per-device interaction mark of one test cannot reach the next.
        platform::Application::SetPersistentDataPath(Root() / "data");
        platform::PlayerPrefs::ResetForTests();
        // The stack limits lie above every quantity used here, so a payment is limited only by
        // what the row misses and the slot holds.
        m_planks = Make({.id = static_cast<ItemIds>(300), .maxStack = 20});
        m_nails = Make({.id = static_cast<ItemIds>(301), .maxStack = 50});
        StartDatabase();
        // Payments and repairs are stored with the main local player, so this player has to exist
        // before a lock is placed.
        SurvivorPlayer::Init();
        m_player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        m_player->SetupPlayer(true, 0, "Player", "", 1, 0.0f, Teams::None);
        // Node 4, together with the unlock type, is the key under which the tests look up stored
        // payments and unlocks.
        m_mission.m_worldMapNodeIndex = 4;
        m_definition.m_missionUnlockType = MissionUnlockTypes::BridgeKeyLock;
        m_definition.m_addUnlockToMission = &m_mission;
        m_definition.m_repairCosts = {ItemAndQuantity(m_planks, 5), ItemAndQuantity(m_nails, 2)};
        m_definition.m_campaignMissionConnectionsSO = {ConnectionData(3, 4), ConnectionData(4, 5)};
        // The bag holds more than the costs of both items, 7 planks for 5 and 10 nails for 2, so a
        // full payment leaves 2 and 8.
        m_bag = std::make_unique<Inventory>(InventoryTypes::Bag, 2, "Bag", 0);
        m_bag->AddItem(
            0, InventorySlot(InventorySlotType::All, m_planks, 7, Rarity::None, 1.0f, nullptr));
        m_bag->AddItem(
            1, InventorySlot(InventorySlotType::All, m_nails, 10, Rarity::None, 1.0f, nullptr));
    }
    void TearDown() override {
        SurvivorPlayer::Init();
        InventoryTest::TearDown();
    }
    // A key lock as a level places it: looks, cinematic and grid entity, set up.
    RepairableKeyLock* Place(bool ignoreSaveData = false) {
        // The grid entity is added before the key lock, which requires it in Awake.
        GameObject* go = GameObject::Create("BridgeLock");
        go->AddComponent<GridEntity>();
        // The looks and the director are replaced by each placement, so later checks through these
        // members see the newest lock only.
        m_broken = GameObject::Create("Broken");
        m_repaired = GameObject::Create("Repaired");
        m_director = GameObject::Create("Cinematic")->AddComponent<platform::PlayableDirector>();
        m_director->SetDuration(4.0);
        auto* lock = go->AddComponent<RepairableKeyLock>();
        lock->SetDefinition(&m_definition);
        lock->SetLooks(m_broken, m_repaired);
        lock->SetPlayableDirector(m_director);
        lock->SetIgnoreSaveData(ignoreSaveData);
        // Subscribed before Initialize, because a lock restored as repaired raises the event
        // during that call.
        lock->EventWhenRepair.Subscribe(this, [this] { ++m_repairEvents; });
        lock->Initialize(0, nullptr, nullptr, nullptr);
        return lock;
    }
    // Drops the result of AddMaterials; tests that use it check the quantities instead.
    void Pay(RepairableKeyLock* lock, int row, int bagSlot) {
        lock->AddMaterials(lock->GetInventory().GetSlot(row), m_bag->GetSlot(bagSlot));
    }

    const InventoryItemSO* m_planks = nullptr;
    const InventoryItemSO* m_nails = nullptr;
    SurvivorPlayer* m_player = nullptr;
    MissionConfig m_mission;
    RepairKeyLockDefinitionSO m_definition;
    std::unique_ptr<Inventory> m_bag;
    GameObject* m_broken = nullptr;
    GameObject* m_repaired = nullptr;
    platform::PlayableDirector* m_director = nullptr;
    int m_repairEvents = 0;
};

TEST_F(RepairableKeyLockTest, SetUpGivesOneEmptySlotPerCostRowAndTheBrokenLook) {
    RepairableKeyLock* lock = Place();
    ASSERT_EQ(lock->GetInventory().SlotCount(), 2);
    // An unpaid slot already names its item with quantity 0. AddMaterials compares that item with
    // the offered one, so a slot without it could not be paid.
    EXPECT_EQ(lock->GetInventory().GetSlot(0)->InventoryItem(), m_planks);
    EXPECT_EQ(lock->GetInventory().GetSlot(1)->InventoryItem(), m_nails);
    EXPECT_EQ(lock->GetInventory().GetSlot(1)->Quantity(), 0);
    EXPECT_TRUE(lock->IsInitialized());
    EXPECT_TRUE(m_broken->activeSelf());
    EXPECT_FALSE(m_repaired->activeSelf());
    EXPECT_TRUE(lock->CanBeInteracted(nullptr));
    EXPECT_TRUE(lock->BindWithContextualActionSource(ContextualActionTypes::RepairKeyLock));
    EXPECT_FALSE(lock->BindWithContextualActionSource(ContextualActionTypes::ShortcutGate));
    EXPECT_FALSE(lock->CanBeCompleted());
}

TEST_F(RepairableKeyLockTest, PaymentsMoveOnlyWhatTheRowStillMisses) {
    RepairableKeyLock* lock = Place();
    // Row 0 starts at 3 of 5 planks: of the 7 offered, min(7, 2) = 2 move, giving 5 in the row and
    // 5 in the bag.
    lock->GetInventory().GetSlot(0)->SetQuantity(3);
    Inventory& paid = lock->GetInventory();
    struct Case {
        const char* what;
        InventorySlot* target;
        InventorySlot* offered;
        bool accepted;
        int rowAfter;
        int bagAfter;
    };
    // Holds the right item, so it is refused only because it is not one of the lock's own slots.
    InventorySlot stray(InventorySlotType::All, m_planks, 1, Rarity::None, 1.0f, nullptr);
    // The cases share state and depend on their order: the second is refused because the first has
    // filled the row, and the bag stays at 5 from then on.
    const Case cases[] = {
        {"7 offered, 2 missing", paid.GetSlot(0), m_bag->GetSlot(0), true, 5, 5},
        {"row already paid", paid.GetSlot(0), m_bag->GetSlot(0), false, 5, 5},
        {"item of another row", paid.GetSlot(1), m_bag->GetSlot(0), false, 0, 5},
        {"slot of no key lock", &stray, m_bag->GetSlot(0), false, 1, 5},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the expected error tied to the stray slot.
        platform::LogCapture log;
        EXPECT_EQ(lock->AddMaterials(c.target, c.offered), c.accepted) << c.what;
        EXPECT_EQ(c.target->Quantity(), c.rowAfter) << c.what;
        EXPECT_EQ(m_bag->GetSlot(0)->Quantity(), c.bagAfter) << c.what;
        if (c.target == &stray) {
            EXPECT_TRUE(log.Contains(platform::LogType::Error, "doesn't found in inventory of"));
        }
    }
    Pay(lock, 1, 1);
    EXPECT_EQ(m_bag->GetSlot(1)->Quantity(), 8);
    EXPECT_TRUE(lock->CanBeCompleted());
}

TEST_F(RepairableKeyLockTest, PaidMaterialsComeBackInALaterVisitUnlessSaveDataIsIgnored) {
    Pay(Place(), 0, 0);
    EXPECT_EQ(m_bag->GetSlot(0)->Quantity(), 2);
    Inventory* stored = nullptr;
    // Found although only one of the two rows is paid: a part payment is stored at once.
    ASSERT_TRUE(m_player->UserUnlockData().GetMaterialsFromRepairKeyLock(
        4, MissionUnlockTypes::BridgeKeyLock, stored));
    EXPECT_EQ(stored->GetSlot(0)->Quantity(), 5);

    RepairableKeyLock* again = Place();
    EXPECT_EQ(again->GetInventory().GetSlot(0)->Quantity(), 5);
    // The unpaid row comes back with its item too, so nails can still be matched to it on this
    // visit.
    EXPECT_EQ(again->GetInventory().GetSlot(1)->InventoryItem(), m_nails);
    EXPECT_FALSE(again->IsRepaired());

    RepairableKeyLock* ignoring = Place(true);
    EXPECT_EQ(ignoring->GetInventory().GetSlot(0)->Quantity(), 0);
}

TEST_F(RepairableKeyLockTest, RepairStoresTheUnlockAndARestoredLockSkipsSoundQuestAndConnections) {
    RepairableKeyLock* lock = Place();
    Pay(lock, 0, 0);
    Pay(lock, 1, 1);
    lock->Repair();
    EXPECT_TRUE(lock->IsRepaired());
    EXPECT_FALSE(lock->CanBeInteracted(nullptr));
    // Both rows are still paid in full, so it is the repaired state that turns completion off.
    EXPECT_FALSE(lock->CanBeCompleted()) << "a repaired lock completes no more";
    EXPECT_TRUE(m_repaired->activeSelf());
    EXPECT_FALSE(m_broken->activeSelf());
    EXPECT_EQ(m_repairEvents, 1);
    EXPECT_TRUE(m_director->isPlaying());
    // No frame has run since the repair, so a cinematic started from its beginning still stands at
    // 0.
    EXPECT_EQ(m_director->time(), 0.0);
    UserUnlockData& unlocks = m_player->UserUnlockData();
    EXPECT_TRUE(unlocks.PlayerHasUnlockInLevel(4, MissionUnlockTypes::BridgeKeyLock));
    Inventory* stored = nullptr;
    // The unlock takes the place of the stored payment, which can no longer be fetched once the
    // repair is recorded.
    EXPECT_FALSE(
        unlocks.GetMaterialsFromRepairKeyLock(4, MissionUnlockTypes::BridgeKeyLock, stored));
    const auto& connections = m_player->UserMissionConnectionData().ConnectionsId();
    ASSERT_EQ(connections.size(), 2u);
    EXPECT_TRUE(connections[0].IsNew());

    // Clearing the mark makes a difference visible: a restored lock that added its connections
    // again as new would set it once more.
    m_player->UserMissionConnectionData().ConnectionsId()[0].SetIsNew(false);
    m_repairEvents = 0;
    RepairableKeyLock* restored = Place();
    EXPECT_TRUE(restored->IsRepaired());
    EXPECT_TRUE(m_repaired->activeSelf());
    // The counter was set back to 0, so this one event comes from restoring the lock.
    EXPECT_EQ(m_repairEvents, 1);
    EXPECT_EQ(m_director->time(), 4.0) << "the cinematic is put at its end";
    EXPECT_EQ(connections.size(), 2u);
    EXPECT_FALSE(connections[0].IsNew());
    EXPECT_EQ(restored->gameObject()->GetComponent<GridEntity>()->Icon(), EntityIconType::None);
}

TEST_F(RepairableKeyLockTest, FirstFinishedInteractionIsMarkedOncePerDevice) {
    // A definition made in code has an empty name.
    RepairableKeyLock* lock = Place();
    // Checked first, so that the 1 read afterwards must come from the interaction.
    EXPECT_FALSE(platform::PlayerPrefs::HasKey("unlock_keylock_"));
    lock->InteractionWithSourceFinished(nullptr, true);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("unlock_keylock_", 0), 1);
}

TEST_F(RepairableKeyLockTest, ACityKeyLockIsInitialisedOnceByItsCompanion) {
    // The unlock is written straight into the record; no lock has been repaired here, so the
    // repaired state can only come from there.
    m_player->UserUnlockData().AddUnlockInLevel(4, MissionUnlockTypes::BridgeKeyLock);
    GameObject* go = GameObject::Create("CityLock");
    // Kept inactive while it is put together, so the definition and the companion are in place
    // before the object starts to run.
    go->SetActive(false);
    go->AddComponent<GridEntity>();
    auto* lock = go->AddComponent<RepairableKeyLock>();
    lock->SetDefinition(&m_definition);
    auto* companion = go->AddComponent<RepairableKeylockCityFakeInitializer>();
    go->SetActive(true);
    platform::Engine::RunFrames(2, 0.02f);
    EXPECT_TRUE(lock->IsInitialized());
    // No city mission was set, so the companion passes null; the record is still found, through
    // the definition's mission.
    EXPECT_TRUE(lock->IsRepaired()) << "restored from the player's record";
    EXPECT_TRUE(companion->IsInitialized());
    EXPECT_FALSE(companion->enabled());
}

TEST_F(RepairableKeyLockTest, RepairStepEndsWhenTheKeyLockIsRepairedAndFailsWithoutAWindow) {
    const struct {
        const char* what;
        bool localSurvivor;
        bool running;
    } cases[] = {{"a replica opens no window and waits", false, true},
                 {"a local survivor without a repair window", true, false}};
    // The first case's live repair is recorded with the player, so the second case places a lock
    // that is already restored as repaired. Its start still ends with an error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RepairableKeyLock* lock = Place();
        GameObject* owner = GameObject::Create("Survivor");
        owner->AddComponent<Survivor>()->SetIsLocalPlayer(c.localSurvivor);
        RepairKeyLockStep step;
        step.SetOwner(owner, nullptr);
        step.SetRepairKeyLock(lock);
        step.Start();
        EXPECT_EQ(step.IsRunning(), c.running);
        EXPECT_EQ(step.GetRepairWindow(), nullptr);
        if (!c.running) {
            EXPECT_EQ(step.LastEndMode(), SequenceEndModes::Error);
            continue;
        }
        step.Update();
        EXPECT_TRUE(step.IsRunning());
        lock->SetAsRepaired(false);
        // The step notices the repair in its own Update, not at the moment the lock changes.
        step.Update();
        EXPECT_FALSE(step.IsRunning());
        EXPECT_EQ(step.LastEndMode(), SequenceEndModes::Success);
    }
}

}  // namespace
}  // namespace game
