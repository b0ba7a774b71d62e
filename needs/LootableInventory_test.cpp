/*
 * Runs lootable containers inside a small live game and checks emptying, one-time finds, access
 * rules, recycling, minimap state, saving and reloading, and reading from content. The fixture
 * registers a local player with the id "me", and a helper builds each chest inactive, lets the
 * test configure it and then wakes it. Tests change the inventory directly or finish an
 * interaction on its source, then read the outcome from the visual child, the player's one-time
 * events, the save flag or the attached entities. The main local player and the server entity
 * registry are static state, so teardown resets them for the next test.
 */
#include "needs/LootableInventory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "combat/NPCDamageTarget.h"
#include "core/grid/GridEntity.h"
#include "flow/GameController.h"
#include "flow/LevelConfigData.h"
#include "items/inventory/InventoryTestSupport.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "needs/LootingStep.h"
#include "platform/codec/JsonReader.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/time/Engine.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/LootableEntity.h"
#include "realtime/ServerEntities.h"
#include "save/SaveGameManager.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsTestSupport.h"
#include "ui/localization/VantorLocalization.h"

namespace game {
namespace {

using platform::GameObject;

class LootableInventoryTest : public testing::InventoryTest {
protected:
    // The main local player outlives a single test, so it is cleared before the new one registers.
    // The id "me" given here is the one the access tests pass to LimitPlayerInteraction.
    void SetUp() override {
        InventoryTest::SetUp();
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
        game = GameObject::Create("Game")->AddComponent<GameController>();
        player = game->RegisterNewPlayer(true, "Me", "me", 1, 0.0f, Teams::TeamA);
        saves = GameObject::Create("Saves")->AddComponent<SaveGameManager>();
    }
    // The entity storage is unset first because the reload test points it at LevelConfigData
    // objects on its own stack, which are gone once the test body has returned.
    void TearDown() override {
        ServerEntities::SetLocalEntityStorage(nullptr);
        ServerEntities::ResetAll();
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
        InventoryTest::TearDown();
    }

    // An inactive chest of two slots with a visual child; `configure` runs
    // before the chest wakes.
    template <class F>
    LootableInventory* MakeChest(F&& configure, const char* name = "Chest") {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        GameObject* visual = GameObject::Create("Visual");
        visual->transform()->SetParent(go->transform(), false);
        auto* lootable = go->AddComponent<LootableInventory>();
        // Two slots mean that only the indexes 0 and 1 may be passed to Put for these chests.
        lootable->m_inventory.AddSlots(2);
        lootable->m_visualParent = visual;
        configure(*lootable);
        // Activation wakes the component, and the checks made at creation then see what configure
        // has set. The repair of a one-time chest that accepts items relies on this order.
        go->SetActive(true);
        return lootable;
    }
    // Writes the stack straight into the slot and replaces what was there. This also fills a chest
    // that has been told not to accept items, so tests may call it after ToggleAcceptItems(false).
    // Quantities should stay within the rope's stack limit of 10.
    void Put(Inventory& inventory, int index, int quantity) {
        inventory.GetSlot(index)->SetInventoryItemData(
            std::make_shared<InventoryItemData>(rope, quantity, Rarity::R1, 1.0f));
    }
    // True from the first match on, so it can't reveal a double entry. Tests that care about
    // duplicates count the id in the list as well.
    bool Recorded(OneTimeEvent id) {
        const auto& events = player->OneTimeEvents();
        return std::find(events.begin(), events.end(), id) != events.end();
    }

    const InventoryItemSO* rope = Make({.id = ItemIds::Rope, .maxStack = 10});
    GameController* game = nullptr;
    SurvivorPlayer* player = nullptr;
    SaveGameManager* saves = nullptr;
};

// The delete makes the chest empty and must raise the event, hide the visual, record the id and
// mark the save as changed. The refresh that follows finds the chest still empty and must repeat
// none of it.
TEST_F(LootableInventoryTest, EmptyingADisableIfEmptyChestRaisesOnceHidesAndRecordsTheEvent) {
    LootableInventory* chest = MakeChest([&](LootableInventory& c) {
        c.m_disableModes = LootableInventory::DisableModes::DisableIfEmpty;
        c.m_oneTimeEventId = OneTimeEvent::TestItem1;
        // A chest with a one-time event id must not accept items. Without this line the creation
        // check would log an error and switch the flag off itself.
        c.m_inventory.ToggleAcceptItems(false);
        Put(c.m_inventory, 0, 3);
    });
    int raised = 0;
    chest->m_eventWhenEmpty.Subscribe(this, [&raised]() { ++raised; });
    // Building the chest may already have touched the flag, so it is lowered here. The check at
    // the end then sees only what the emptying did.
    saves->SetAnythingChanged(false);

    chest->m_inventory.DeleteItem(0);
    chest->m_inventory.Refresh();  // a later change of the empty inventory
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(chest->m_visualParent->activeSelf());
    EXPECT_TRUE(Recorded(OneTimeEvent::TestItem1));
    EXPECT_EQ(std::count(player->OneTimeEvents().begin(), player->OneTimeEvents().end(),
                         OneTimeEvent::TestItem1),
              1);
    EXPECT_TRUE(saves->AnythingChanged());

    // Restored empty from the save: hidden, and the scene event stays quiet.
    LootableInventory* restored = MakeChest([](LootableInventory& c) {
        c.m_disableModes = LootableInventory::DisableModes::DisableIfEmpty;
    });
    restored->m_eventWhenEmpty.Subscribe(this, [&raised]() { ++raised; });
    // The argument true marks a check made while restoring, whereas the looting step passes false
    // after live looting. Both chests share the counter, so a value still at 1 shows that the
    // restored chest raised nothing.
    restored->CheckIfConsumed(true);
    EXPECT_FALSE(restored->m_visualParent->activeSelf());
    EXPECT_EQ(raised, 1);
}

// A one-time find is recorded when the interaction ends, whether or not the chest was emptied. The
// two ropes stay inside throughout, so emptying can't be what records the event here.
TEST_F(LootableInventoryTest, FinishingAOneTimeLootRecordsItOnceAndALaterVisitEndsQuietly) {
    ContextualActionSource* source = nullptr;
    LootableInventory* chest = MakeChest([&](LootableInventory& c) {
        c.m_oneTimeEventId = OneTimeEvent::TestItem1;
        c.m_inventory.ToggleAcceptItems(false);
        Put(c.m_inventory, 0, 2);
        c.gameObject()->AddComponent<ServerEntity>();
        source = c.gameObject()->AddComponent<ContextualActionSource>();
        source->SetType(ContextualActionTypes::Loot);
    });
    int ended = 0;
    source->OnInteractionFinished.Subscribe(this, [&](ContextualActionUser*, bool) { ++ended; });
    // Lowered after the setup, so that the flag seen below comes from finishing the interaction.
    saves->SetAnythingChanged(false);

    source->InteractionFinished(nullptr, true);  // the window closed with loot left
    EXPECT_FALSE(chest->m_inventory.IsEmpty());
    EXPECT_TRUE(Recorded(OneTimeEvent::TestItem1)) << "found, though not emptied";
    EXPECT_TRUE(saves->AnythingChanged());
    EXPECT_EQ(ended, 1);

    // The event is already recorded at this point, so the listener count stays at 1 and the id is
    // not added a second time.
    source->InteractionFinished(nullptr, true);
    EXPECT_EQ(ended, 1) << "a second visit of found loot raises no end event";
    EXPECT_EQ(std::count(player->OneTimeEvents().begin(), player->OneTimeEvents().end(),
                         OneTimeEvent::TestItem1),
              1);
}

// Covers the rule with two separate questions: any chest in the list decides whether the opening
// counts, while the first inventory decides which type is reported.
TEST_F(LootableInventoryTest, TheFirstOpeningOfAChestIsMarkedReportedAndFlagsTheTutorialChest) {
    game::testing::RecordingTracker tracker;
    AnalyticsService::ResetForTests();
    // The service keeps sending to this tracker, which lives on the test's stack. That is why the
    // service is reset again at the end, before the tracker goes out of scope.
    AnalyticsService::Initialize(&tracker);
    Inventory chest(InventoryTypes::Chest, 1, "Chest", 0);
    Inventory body(InventoryTypes::Enemy, 1, "Body", 0);
    Inventory typeless(InventoryTypes::None, 1, "None", 0);
    // The flag `marks` is the expected value for four results at once: the return value, the
    // opened state of the source, the tutorial flag and whether an event was sent.
    struct Case {
        const char* name;
        std::vector<Inventory*> listed;
        bool marks;
        const char* reported;
    };
    // For {body, chest} the chest makes the opening count, but the report says "Enemy" because the
    // body comes first. For {typeless, chest} the first entry has no type, so the call is refused
    // although a chest follows it.
    const Case cases[] = {
        {"a chest", {&chest}, true, "Chest"},
        {"a body beside a chest", {&body, &chest}, true, "Enemy"},
        {"bodies only", {&body}, false, ""},
        {"a typeless first inventory", {&typeless, &chest}, false, ""},
        {"nothing listed", {}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tracker.Clear();
        // Lowered for each case, since a case that marks leaves it up and would hide a wrong
        // result in the next one.
        game->SetFTUEChestInteracted(false);
        GameObject* go = GameObject::Create("Source");
        go->SetActive(false);
        auto* source = go->AddComponent<ContextualActionSource>();
        EXPECT_EQ(LootingStep::MarkFirstChestOpening(source, c.listed), c.marks);
        EXPECT_EQ(source->Opened(), c.marks);
        EXPECT_EQ(game->FTUEChestInteracted(), c.marks) << "the tutorial is not completed";
        const auto events = tracker.FieldsOf("open_chest");
        // An ASSERT rather than an EXPECT, so the test stops here instead of indexing an empty
        // list below.
        ASSERT_EQ(events.size(), c.marks ? 1u : 0u);
        if (c.marks) {
            EXPECT_EQ(std::get<std::string>(events[0].at(0).second), c.reported);
            EXPECT_EQ(events[0].at(1).first, "level_name");
        }
        // For a marked source the refusal now comes from its opened state. For the other cases the
        // list is refused for the same reason as before, so the number of events doesn't change in
        // either case.
        EXPECT_FALSE(LootingStep::MarkFirstChestOpening(source, c.listed)) << "only once";
        EXPECT_EQ(tracker.FieldsOf("open_chest").size(), c.marks ? 1u : 0u);
    }

    // Past the tutorial the chest flag stays down.
    player->SetFtueCompleted(true);
    game->SetFTUEChestInteracted(false);
    GameObject* go = GameObject::Create("Source");
    go->SetActive(false);
    auto* source = go->AddComponent<ContextualActionSource>();
    // The source is new and the list holds a chest, so the opening still counts and returns true.
    // Only the tutorial flag depends on the player's progress.
    EXPECT_TRUE(LootingStep::MarkFirstChestOpening(source, {&chest}));
    EXPECT_FALSE(game->FTUEChestInteracted());
    AnalyticsService::ResetForTests();
}

// Each row sets up a new chest, so no row inherits a limit or a disabled state from the one
// before.
TEST_F(LootableInventoryTest, WhoMayLootIt) {
    ContextualActionUser* mine = GameObject::Create("Mine")->AddComponent<ContextualActionUser>();
    mine->Initialize("me");
    ContextualActionUser* other = GameObject::Create("Other")->AddComponent<ContextualActionUser>();
    other->Initialize("other");
    struct Case {
        const char* name;
        bool full, interactableIfEmpty, disabled;
        const char* allowed;
        ContextualActionUser* user;
        bool expected;
    };
    // Neighbouring rows isolate one cause each. The disabled row is full, offered when empty and
    // visited by the local user, so only the flag can refuse it. The two rows with a body differ
    // only in the user. A null user is let through even when a player limit is set.
    const Case cases[] = {
        {"full", true, false, false, "", other, true},
        {"empty, not offered", false, false, false, "", other, false},
        {"empty, offered", false, true, false, "", other, true},
        {"disabled", true, true, true, "", mine, false},
        {"own body", true, true, false, "me", mine, true},
        {"someone else's body", true, true, false, "me", other, false},
        {"no user", true, true, false, "me", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LootableInventory* chest = MakeChest([&](LootableInventory& l) {
            if (c.full)
                Put(l.m_inventory, 0, 1);
            l.m_interactableIfEmpty = c.interactableIfEmpty;
            l.SetDisabledInteractive(c.disabled);
            l.LimitPlayerInteraction(c.allowed);
        });
        EXPECT_EQ(chest->CanBeInteracted(c.user), c.expected);
        // Binding depends on the action type alone: Loot binds and Gather doesn't, also in the
        // rows where looting itself is refused.
        EXPECT_TRUE(chest->BindWithContextualActionSource(ContextualActionTypes::Loot));
        EXPECT_FALSE(chest->BindWithContextualActionSource(ContextualActionTypes::Gather));
    }
}

TEST_F(LootableInventoryTest, ABodyLimitedToOnePlayerRefusesEveryoneElseWithTheLocalisedText) {
    Survivor* own = GameObject::Create("Own")->AddComponent<Survivor>();
    // The check below receives a game object and not a player, so each player needs a survivor
    // linked to it for the ids to be compared.
    player->SetSurvivor(own);
    SurvivorPlayer* stranger =
        game->RegisterNewPlayer(false, "They", "they", 2, 0.0f, Teams::TeamA);
    Survivor* theirs = GameObject::Create("Theirs")->AddComponent<Survivor>();
    stranger->SetSurvivor(theirs);
    LootableInventory* body =
        MakeChest([](LootableInventory& l) { l.LimitPlayerInteraction("me"); });

    const ErrorRegistry& refused = body->CheckForErrorsBeforeTriggered(theirs->gameObject());
    // Stops the test if there is no error, because GetError(0) needs one to read.
    ASSERT_EQ(refused.ErrorCount(), 1);
    EXPECT_EQ(refused.GetError(0).Code, 0);
    EXPECT_EQ(refused.GetError(0).Description,
              VantorLocalization::Get(LootableInventory::CONTEXTUAL_PERMISSION_DENIED_ERROR));
    // Both names refer to the same registry, so this call also empties `refused`. Whatever is
    // needed from the first answer has to be read before the second check.
    const ErrorRegistry& again = body->CheckForErrorsBeforeTriggered(own->gameObject());
    EXPECT_EQ(&again, &refused) << "one registry, emptied for every check";
    EXPECT_FALSE(again.HasErrors());
}

// The icon, visual, player limit, bag and contents are all moved away from their starting values
// first, so each check afterwards proves a real reset.
TEST_F(LootableInventoryTest, ARecycledBodyComesBackWithItsInitialIconVisualAndNoBag) {
    LootableInventory* body = MakeChest([&](LootableInventory& l) {
        l.m_iconType = EntityIconType::Enemy;
        Put(l.m_inventory, 0, 2);
    });
    // Enemy was set before the chest woke, and this change comes after it. Recycling has to return
    // to the earlier value and not to the latest one.
    body->ChangeIconType(EntityIconType::BodyWithLoot);
    body->ShowVisual(false);
    body->LimitPlayerInteraction("me");
    GameObject* bag = GameObject::Create("Bag");
    body->SetLootBagDummy(bag);
    int raised = 0;
    body->m_eventWhenEmpty.Subscribe(this, [&raised]() { ++raised; });

    // The reference turns false once its object is destroyed, which the raw pointer `bag` couldn't
    // tell.
    platform::Ref<GameObject> bagRef(bag);
    body->Recycle(false);
    // One frame runs before the check, so that a destruction put off to the end of the frame has
    // taken effect.
    platform::Engine::RunFrame(0.02f);
    EXPECT_FALSE(bagRef) << "the loot bag is destroyed";
    EXPECT_EQ(body->m_iconType, EntityIconType::Enemy);
    EXPECT_TRUE(body->m_visualParent->activeSelf());
    EXPECT_TRUE(body->VisualEnabled());
    EXPECT_EQ(body->LootBagDummy(), nullptr);
    EXPECT_TRUE(body->m_inventory.IsEmpty());
    EXPECT_TRUE(body->m_allowedPlayerId.empty());
    // Raised by hand to show that nobody listens any more. The counter also covers the recycling
    // itself: emptying the two ropes there must not have reached the old listener.
    body->m_eventWhenEmpty.Invoke();
    EXPECT_EQ(raised, 0) << "listeners dropped";
}

TEST_F(LootableInventoryTest, AOneTimeChestThatAcceptsItemsIsRepairedAtCreation) {
    // Has to exist before the chest is made, because the message is written during creation.
    platform::LogCapture log;
    LootableInventory* chest =
        MakeChest([](LootableInventory& l) { l.m_oneTimeEventId = OneTimeEvent::Level2DialogTank; },
                  "Special");
    // The text ends with the name of the game object, which is why this chest is called "Special"
    // and doesn't take the default name.
    EXPECT_TRUE(
        log.Contains("[ERROR]: An inventory with a OneTimeEvent id should never accept "
                     "items. Otherwise players might be able to exploit special item "
                     "drops by swapping the loot. Special"));
    EXPECT_FALSE(chest->m_inventory.AcceptItems());
}

TEST_F(LootableInventoryTest, TheMinimapFollowsWhetherAnythingIsLeft) {
    // `serverType` is the kind configured on the chest, and `expectedKind` is what the entity must
    // carry after the refresh.
    struct Case {
        const char* name;
        bool full;
        EntityIconType icon;
        ItemIds serverType;
        EntityIconType expectedIcon;
        ItemIds expectedKind;
    };
    // With no kind of its own, a filled container gets one from its icon: a chest icon gives the
    // tier 1 chest action, and both body icons give the bag action. Berries match neither and give
    // None. A configured kind wins over the icon, and an empty chest shows the empty icon with the
    // kind None.
    const Case cases[] = {
        {"chest", true, EntityIconType::Chest, ItemIds::None, EntityIconType::Chest,
         ItemIds::ContextualActionLootChestTier1},
        {"body", true, EntityIconType::BodyWithLoot, ItemIds::None, EntityIconType::BodyWithLoot,
         ItemIds::ContextualActionLootDeadEnemyBag},
        {"player's body", true, EntityIconType::PlayerDeadBody, ItemIds::None,
         EntityIconType::PlayerDeadBody, ItemIds::ContextualActionLootDeadEnemyBag},
        {"own kind", true, EntityIconType::Chest, ItemIds::Tier1Chest, EntityIconType::Chest,
         ItemIds::Tier1Chest},
        {"other icon", true, EntityIconType::Berries, ItemIds::None, EntityIconType::Berries,
         ItemIds::None},
        {"empty", false, EntityIconType::Chest, ItemIds::None, EntityIconType::EmptyChest,
         ItemIds::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridEntity* grid = nullptr;
        ServerEntity* entity = nullptr;
        LootableInventory* chest = MakeChest([&](LootableInventory& l) {
            grid = l.gameObject()->AddComponent<GridEntity>();
            entity = l.gameObject()->AddComponent<ServerEntity>();
            l.m_iconType = c.icon;
            l.m_emptyIconType = EntityIconType::EmptyChest;
            l.m_serverEntityType = c.serverType;
            // The item goes into the second slot, so a refresh that looked only at the first one
            // would wrongly treat the chest as empty.
            if (c.full)
                Put(l.m_inventory, 1, 1);
        });
        chest->RefreshMiniMap();
        EXPECT_EQ(grid->Icon(), c.expectedIcon);
        EXPECT_EQ(entity->Type(), c.expectedKind);
        if (c.full) {
            EXPECT_EQ(grid->Type(), EntityType::ContextualAction);
            EXPECT_EQ(grid->Layer(), GridLayerType::Other);
        }
    }
}

// Plays two visits to a level. The plain chest must come back with what was left in it, while the
// special one, already recorded as found, must come back switched off.
TEST_F(LootableInventoryTest, AOneTimeChestStaysEmptyAfterSaveAndReload) {
    StartDatabase();  // saved stacks name their items by id
    LevelConfigData level;
    ServerEntities::SetLocalEntityStorage(&level);
    // Used for both visits, so the chests made for the second one carry the same settings as the
    // first and differ only in what is restored.
    auto configure = [&](LootableInventory& l) {
        l.m_disableModes = LootableInventory::DisableModes::DisableIfEmpty;
        l.m_oneTimeEventId = OneTimeEvent::TestItem1;
        l.m_inventory.ToggleAcceptItems(false);
        auto* entity = l.gameObject()->AddComponent<LootableEntity>();
        entity->SetType(ItemIds::Tier1Chest);
    };
    // The lambda is called at once and its result kept. It undoes the one-time part of the shared
    // settings: no event id, items accepted, and stacks of 4 and 2 ropes.
    auto* plain = [&] {
        LootableInventory* l = MakeChest(
            [&](LootableInventory& c) {
                configure(c);
                c.m_oneTimeEventId = OneTimeEvent::None;
                c.m_inventory.ToggleAcceptItems(true);
                Put(c.m_inventory, 0, 4);
                Put(c.m_inventory, 1, 2);
            },
            "Plain");
        return l;
    }();
    LootableInventory* special = MakeChest(
        [&](LootableInventory& c) {
            configure(c);
            Put(c.m_inventory, 0, 1);
        },
        "Special");
    auto* plainEntity = plain->GetComponent<LootableEntity>();
    auto* specialEntity = special->GetComponent<LootableEntity>();
    // The local id is the key to the saved record, so the second visit has to register each chest
    // under the same id again.
    ASSERT_TRUE(plainEntity->RegisterInClient("TC0"));
    ASSERT_TRUE(specialEntity->RegisterInClient("TC1"));

    // The player takes 3 ropes from the plain chest and empties the special one.
    plain->m_inventory.DeleteQuantityFromIndex(0, 3);
    // Emptying this chest records the event on the player. The player lives on through the reload,
    // so the second visit can still find it there.
    special->m_inventory.DeleteItem(0);
    plainEntity->SaveLootState(&level);
    specialEntity->SaveLootState(&level);
    ASSERT_TRUE(Recorded(OneTimeEvent::TestItem1));

    // The level passes through real bytes into a second object, so the second visit can only know
    // what was actually serialised.
    std::vector<uint8_t> bytes;
    platform::BinaryWriter writer(bytes);
    level.Serialize(writer);
    LevelConfigData reloaded;
    platform::BinaryReader reader(bytes);
    reloaded.Deserialize(reader, SerializableGameData::VERSION, SerializableGameData::VERSION);
    ASSERT_TRUE(reader.Ok());
    // Destroyed at once, not at the end of a frame, so that the old chests are gone before their
    // ids are registered again.
    platform::Object::DestroyImmediate(plain->gameObject());
    platform::Object::DestroyImmediate(special->gameObject());
    ServerEntities::ResetAll();
    // Must come before the new chests register and restore, or they would look up their records in
    // no storage at all.
    ServerEntities::SetLocalEntityStorage(&reloaded);

    // The level is entered again: both chests are made anew, empty.
    int raised = 0;
    LootableInventory* plainAgain = MakeChest(configure, "Plain");
    // The shared settings gave this chest the event id that the player has already recorded. It is
    // taken away before restoring, so that the earlier find isn't applied to the plain chest.
    plainAgain->m_oneTimeEventId = OneTimeEvent::None;
    LootableInventory* specialAgain = MakeChest(configure, "Special");
    // Subscribed before the restore, so an event raised while restoring would be counted.
    specialAgain->m_eventWhenEmpty.Subscribe(this, [&raised]() { ++raised; });
    ASSERT_TRUE(plainAgain->GetComponent<LootableEntity>()->RegisterInClient("TC0"));
    ASSERT_TRUE(specialAgain->GetComponent<LootableEntity>()->RegisterInClient("TC1"));
    EXPECT_TRUE(plainAgain->GetComponent<LootableEntity>()->RestoreFromLocalState());
    EXPECT_TRUE(specialAgain->GetComponent<LootableEntity>()->RestoreFromLocalState());

    // Slot 0 held 4 ropes and lost 3, slot 1 kept its 2, so 1 + 2 = 3 must come back.
    EXPECT_EQ(plainAgain->m_inventory.GetItemCount(ItemIds::Rope), 3);
    EXPECT_TRUE(plainAgain->gameObject()->activeSelf());
    EXPECT_TRUE(specialAgain->m_inventory.IsEmpty());
    EXPECT_FALSE(specialAgain->gameObject()->activeSelf()) << "found in an earlier visit";
    EXPECT_EQ(raised, 0);
}

// A failed restore must be all or nothing: it returns false and the five ropes already inside
// stay.
TEST_F(LootableInventoryTest, AMalformedSavedRecordLeavesTheContainerAsItIs) {
    LootableInventory* chest = MakeChest([&](LootableInventory& l) {
        l.gameObject()->AddComponent<LootableEntity>();
        Put(l.m_inventory, 0, 5);
    });
    auto* entity = chest->GetComponent<LootableEntity>();
    // The last text is well-formed base64, so a check of the encoding alone wouldn't refuse it.
    // The contents have to be checked too.
    for (const char* text : {"", "!!!not base64", "AAAA"}) {
        SCOPED_TRACE(text);
        entity->LocalEntityData().base64 = text;
        platform::LogCapture log;
        EXPECT_FALSE(entity->RestoreFromLocalState());
        EXPECT_EQ(chest->m_inventory.GetItemCount(ItemIds::Rope), 5);
    }
}

// A bad enum name has to be reported as a content error and not be dropped silently, and a field
// that is left out is no error.
TEST_F(LootableInventoryTest, ContentFieldsAreReadAndABadNameIsReported) {
    struct Case {
        const char* json;
        size_t errors;
    };
    // The first row shows that no field is required. In the last one the bad name sits inside the
    // nested animation data, so errors must be passed up from there as well.
    const Case cases[] = {
        {R"({})", 0},
        {R"({"m_iconType": "BodyWithLoot", "m_emptyIconType": "EmptyChest",
             "m_disableModes": "DisableIfEmpty", "m_serverEntityType": "Tier1Chest",
             "m_oneTimeEventId": 15, "m_chestSprite": "icons/Crate",
             "m_startInteractionAnimData": {"m_unlockTime": 4, "m_auto": true,
                 "m_actorStatModificator": "ContextualUnlockMultiplier"}})",
         0},
        {R"({"m_serverEntityType": "NoSuchItem"})", 1},
        {R"({"m_startInteractionAnimData": {"m_actorStatModificator": "Nope"}})", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        platform::ContentErrors errors;
        nlohmann::json node;
        // The text itself must parse, so the errors counted below come from reading the fields and
        // not from the syntax.
        ASSERT_TRUE(platform::ParseJsonText(c.json, "chest", node, errors));
        GameObject* go = GameObject::Create("Read");
        auto* lootable = go->AddComponent<LootableInventory>();
        platform::JsonReader reader(node, "chest", "", errors);
        lootable->Deserialize(reader);
        EXPECT_EQ(errors.Count(), c.errors) << errors.ToString();
    }
    GameObject* go = GameObject::Create("Read");
    auto* lootable = go->AddComponent<LootableInventory>();
    platform::ContentErrors errors;
    nlohmann::json node;
    // Reads the full row once more, this time to compare values. The loop above looks only at the
    // number of errors.
    ASSERT_TRUE(platform::ParseJsonText(cases[1].json, "chest", node, errors));
    platform::JsonReader reader(node, "chest", "", errors);
    lootable->Deserialize(reader);
    EXPECT_EQ(lootable->m_iconType, EntityIconType::BodyWithLoot);
    EXPECT_EQ(lootable->m_disableModes, LootableInventory::DisableModes::DisableIfEmpty);
    EXPECT_EQ(lootable->m_serverEntityType, ItemIds::Tier1Chest);
    // The event id is written as the number 15 in the text, while the other enums there are given
    // by name.
    EXPECT_EQ(lootable->OneTimeEventId(), OneTimeEvent::Level2DialogTank);
    EXPECT_EQ(lootable->ChestSprite(), "icons/Crate");
    const StartInteractionAnimData& data = lootable->GetStartInteractionAnimData();
    EXPECT_EQ(data.m_unlockTime, 4.0f);
    EXPECT_TRUE(data.m_auto);
    EXPECT_EQ(data.m_actorStatModificator, ActorStatTypes::ContextualUnlockMultiplier);
    EXPECT_EQ(data.m_animState, "Gather Loot Start") << "defaults stay";
}

}  // namespace
}  // namespace game
