/*
 * Runs player creation against scene survivors and checks the records, inventories, names and logs
 * it leaves behind. A test puts a survivor with templates in the scene, starts a creation through
 * the static functions, and steps frames until the callback arrives. It then reads the player back
 * from the game controller or as the main local player. Creations share a static list of ids, so
 * the fixture clears that list around every test. The templates and the recorded server calls live
 * in the fixture because the objects under test refer to them beyond a single statement.
 */
#include "flow/PlayerInitBootstrap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/GameController.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySO.h"
#include "items/inventory/InventorySlot.h"
#include "items/inventory/InventoryTestSupport.h"
#include "items/tasks/TimeManager.h"
#include "online/NakamaSessionNamesTestSupport.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "save/SerializableGameData.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogType;
using testing::TestInventoryItemSO;

// Gives each test two items, a started database and a game controller, which the creation needs to
// register a player. No survivor is made here, so a test decides what the scene search can find.
class PlayerInitBootstrapTest : public testing::InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        // The list of running creations is static and would carry an unfinished id from one test
        // into the next, where registering the same id again would be refused.
        PlayerInitBootstrap::ResetStatics();
        wood = Make({ItemIds(1), 10});
        stone = Make({ItemIds(2), 10});
        StartDatabase();
        controllerObject = GameObject::Create("Game Controller");
        controllerObject->AddComponent<GameController>();
    }
    void TearDown() override {
        PlayerInitBootstrap::ResetStatics();
        InventoryTest::TearDown();
    }

    // Makes an empty template of the given type and slot count. The fixture owns it and the caller
    // gets a plain pointer, which stays valid while the vector grows because each template has its
    // own heap allocation.
    InventorySO* Template(InventoryTypes type, int slots) {
        templates.push_back(std::make_unique<InventorySO>());
        Inventory& content = templates.back()->Content();
        content.SetInventoryType(type);
        content.AddSlots(slots);
        return templates.back().get();
    }

    // A survivor placed in the scene, as the player's creation finds it.
    PlayerInitBootstrap* SceneSurvivor(const InventorySO* bagTemplate,
                                       const InventorySO* safeTemplate) {
        GameObject* go = GameObject::Create("Scene Survivor");
        // The scene search looks at objects with this tag; without it the creation would go on to
        // the asset loader.
        go->SetTag("Player");
        go->AddComponent<Survivor>();
        auto* bootstrap = go->AddComponent<PlayerInitBootstrap>();
        // The global template has 2 slots and the equipment template 3 in every test. A null bag
        // or safe template means the player gets no inventory of that kind.
        bootstrap->SetInventoryTemplates(Template(InventoryTypes::Global, 2),
                                         Template(InventoryTypes::Equipment, 3), bagTemplate,
                                         safeTemplate);
        return bootstrap;
    }

    // The main local player from `record` in `mode`; true when its callback
    // reported success.
    bool Create(SerializableGameData& record, PlayerInitBootstrap::InitMode mode) {
        bool done = false;
        bool success = false;
        // The callback writes into locals of this function, so the creation has to report before
        // the function returns.
        PlayerInitBootstrap::CreateMainLocalPlayer(record, mode, [&](bool ok, InitBootstrap*) {
            done = true;
            success = ok;
        });
        // The callback may already have run inside the call above, in which case no frame is
        // stepped. The limit of 200 frames turns a creation that never reports into a failed
        // expectation instead of a hang.
        for (int i = 0; i < 200 && !done; ++i)
            Frames(1);
        EXPECT_TRUE(done);
        return success;
    }

    static InventorySlot Slot(const InventoryItemSO* item, int quantity) {
        return InventorySlot(InventorySlotType::All, item, quantity, Rarity{}, 1.0f, nullptr);
    }

    // Looks in the pool, so it gives null for a kind the player lacks and also for the equipment,
    // which is reached through Equipment() instead.
    static Inventory* Of(SurvivorPlayer& player, InventoryTypes type) {
        Inventory* inventory = nullptr;
        player.InventoryPool().GetFirstInventoryOfType(type, inventory);
        return inventory;
    }

    // Returned by value and held in a local by the main player tests, because the bootstrap keeps
    // a pointer to the game record during the run.
    static SerializableGameData Record(const char* id) {
        SerializableGameData record;
        record.SerializablePlayer().SetPlayerId(std::string(id));
        record.SerializablePlayer().SetPlayerName(std::string("Ana"));
        return record;
    }

    const TestInventoryItemSO* wood = nullptr;
    const TestInventoryItemSO* stone = nullptr;
    GameObject* controllerObject = nullptr;
    // Declared in the fixture so that the templates outlive the test body; the bootstraps hold
    // them as plain pointers.
    std::vector<std::unique_ptr<InventorySO>>
        templates;  // The session's fake procedures record here; the session may still call
    // them while the engine shuts down, after the test body.
    std::vector<testing::HeldProcedures::Call> heldCalls;
};

TEST_F(PlayerInitBootstrapTest, DataRunRegistersTheMainPlayerWithInventoriesFromTheTemplates) {
    {
        LogCapture quiet;
        // The clock has to exist before the creation, as the last check compares the start of the
        // player's life with the server time. The capture covers just this block, so logs of the
        // creation itself are not swallowed.
        GameObject::Create("Time Manager")->AddComponent<TimeManager>();
    }
    SceneSurvivor(Template(InventoryTypes::Bag, 4), Template(InventoryTypes::Safe, 1));
    SerializableGameData record = Record("player-1");
    ASSERT_TRUE(Create(record, PlayerInitBootstrap::InitMode::OnlyData));

    SurvivorPlayer* player = nullptr;
    ASSERT_TRUE(GameController::Instance()->GetPlayerById("player-1", player));
    EXPECT_EQ(SurvivorPlayer::MainLocalPlayer(), player);
    EXPECT_FALSE(PlayerInitBootstrap::PlayerCreationIsRunning());
    ASSERT_NE(Of(*player, InventoryTypes::Bag), nullptr);
    EXPECT_EQ(Of(*player, InventoryTypes::Bag)->SlotCount(), 4);
    EXPECT_EQ(Of(*player, InventoryTypes::Bag)->InventoryName(), "Ana Bag Inventory");
    ASSERT_NE(player->Equipment(), nullptr);
    EXPECT_EQ(player->Equipment()->SlotCount(), 3);
    // Equipment was found two lines up through its own accessor, so null here means it was kept
    // out of the pool, not that it was never built.
    EXPECT_EQ(Of(*player, InventoryTypes::Equipment), nullptr) << "equipment is not in the pool";
    EXPECT_EQ(player->GetSurvivor(), nullptr) << "a data run binds no survivor";
    const int64_t started = player->PlayerExtraData().StartAliveDateTicks();
    EXPECT_GT(started, 0) << "the main player's first life starts at initialisation";
    // An upper bound instead of an exact value: the clock may have moved on between the run and
    // this line.
    EXPECT_LE(started, TimeManager::Instance()->GetServerTime().Ticks());
}

TEST_F(PlayerInitBootstrapTest, AnAccountWithoutANameGetsADefaultOneForTheMainPlayer) {
    std::vector<testing::HeldProcedures::Call>& calls = heldCalls;
    testing::AddSignedInSession(calls);
    SceneSurvivor(Template(InventoryTypes::Bag, 4), Template(InventoryTypes::Safe, 1));
    SerializableGameData record = Record("player-1");
    // Succeeds while the name request is still unanswered, so the run does not wait for the
    // server's reply.
    ASSERT_TRUE(Create(record, PlayerInitBootstrap::InitMode::OnlyData));

    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].id, "set_default_name");
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->PlayerName(), "Ana") << "the saved name stands until the server answers";
    // Delivers the held reply after the creation has ended; the name must reach the player record
    // that is already registered.
    testing::AnswerNext(calls, R"({"display_name":"Player48213"})");
    EXPECT_EQ(player->PlayerName(), "Player48213");
}

TEST_F(PlayerInitBootstrapTest, TheAccountsDisplayNameReplacesTheSavedName) {
    std::vector<testing::HeldProcedures::Call>& calls = heldCalls;
    NakamaSessionManager* session = testing::AddSignedInSession(calls);
    // Gives the account its name before any player exists: the request is recorded, then answered
    // by the next line. Clearing the calls afterwards lets the final check count requests made by
    // the creation alone.
    session->SetDefaultDisplayName([](bool, const std::string&) {});
    testing::AnswerNext(calls, R"({"display_name":"Mad Max"})");
    calls.clear();

    SceneSurvivor(Template(InventoryTypes::Bag, 4), Template(InventoryTypes::Safe, 1));
    SerializableGameData record = Record("player-1");
    ASSERT_TRUE(Create(record, PlayerInitBootstrap::InitMode::OnlyData));
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->PlayerName(), "Mad Max");
    // Inventory names are built from the player's name, so the account's name has to replace "Ana"
    // before the inventories are made.
    EXPECT_EQ(Of(*player, InventoryTypes::Bag)->InventoryName(), "Mad Max Bag Inventory");
    EXPECT_TRUE(calls.empty()) << "a named account asks for no default name";
}

TEST_F(PlayerInitBootstrapTest, NewSaveGetsTheInitialItemsOnceAndTheTemplateKeepsItsStacks) {
    InventorySO* start = Template(InventoryTypes::Global, 1);
    // Puts 5 wood in the single slot of the starting template; the same 5 must turn up in the
    // player's global inventory and still be here at the end.
    start->Content().GetSlot(0)->CreateSlotAndCopyInfoFrom(Slot(wood, 5), false);
    PlayerInitBootstrap* bootstrap =
        SceneSurvivor(Template(InventoryTypes::Bag, 2), Template(InventoryTypes::Safe, 1));
    bootstrap->SetGlobalInventoriesWhenCreatePlayer({start});
    SerializableGameData record = Record("player-1");
    record.SetIsNewSaveGame(true);

    ASSERT_TRUE(Create(record, PlayerInitBootstrap::InitMode::OnlyData));
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(Of(*player, InventoryTypes::Global)->GetItemCount(wood->Id()), 5);
    EXPECT_TRUE(record.InitialItemsAdded());

    // The same save started again: the record says the items were given.
    ASSERT_TRUE(Create(record, PlayerInitBootstrap::InitMode::OnlyData));
    // The second run rebuilds the inventories from the empty global template, and the record saved
    // no items. A count of 5 would mean the starting items were handed out again. The player
    // pointer from the first run is still used, as the same id keeps its record.
    EXPECT_EQ(Of(*player, InventoryTypes::Global)->GetItemCount(wood->Id()), 0);
    EXPECT_EQ(start->Content().GetSlot(0)->Quantity(), 5) << "the template was not drained";
}

TEST_F(PlayerInitBootstrapTest,
       SecondRegistrationOfACreationIsRefusedAndFinishingUnknownIdsIsLogged) {
    LogCapture log;
    EXPECT_TRUE(PlayerInitBootstrap::RegisterPlayerCreation("a"));
    EXPECT_FALSE(PlayerInitBootstrap::RegisterPlayerCreation("a"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Player with id a is already being created."));
    EXPECT_TRUE(PlayerInitBootstrap::PlayerCreationIsRunning());
    // The first finish takes the id off the list, so the second one finds nothing and gives false.
    EXPECT_TRUE(PlayerInitBootstrap::PlayerCreationFinished("a"));
    EXPECT_FALSE(PlayerInitBootstrap::PlayerCreationFinished("a"));
    EXPECT_FALSE(PlayerInitBootstrap::PlayerCreationIsRunning());
}

TEST_F(PlayerInitBootstrapTest, SurvivorReservedForAnotherUserIsSkipped) {
    PlayerInitBootstrap* first = SceneSurvivor(nullptr, nullptr);
    PlayerInitBootstrap* second = SceneSurvivor(nullptr, nullptr);
    first->ReserveSurvivorForPlayer("other");
    // The first survivor is held for "other" and passed over; the second is free, so it is
    // returned and reserved for "me" by the search itself. With both reserved, "third" then finds
    // none.
    Survivor* found = PlayerInitBootstrap::SearchSurvivorInScene("me");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->gameObject(), second->gameObject());
    EXPECT_EQ(second->ReservedUserId(), "me");
    EXPECT_EQ(PlayerInitBootstrap::SearchSurvivorInScene("third"), nullptr);
}

TEST_F(PlayerInitBootstrapTest, SurvivorRunWithoutARegisteredPlayerFailsAndRemovesTheSurvivor) {
    PlayerInitBootstrap* bootstrap = SceneSurvivor(nullptr, nullptr);
    platform::Ref<GameObject> survivor(bootstrap->gameObject());
    SerializableGameData record = Record("nobody");
    LogCapture log;
    // The survivor run expects an earlier data run to have registered the player, and none was
    // made for "nobody".
    EXPECT_FALSE(Create(record, PlayerInitBootstrap::InitMode::OnlySurvivorInstantiation));
    EXPECT_TRUE(log.Contains(LogType::Error, "there isn't any player registered with id: nobody"));
    Frames(1);
    // The reference turns false once its object is destroyed, which is why it was taken before the
    // run; a plain pointer could not be tested here.
    EXPECT_FALSE(survivor);
    // A failed run must still take its id off the list, or a later attempt for the same player
    // would be refused.
    EXPECT_FALSE(PlayerInitBootstrap::PlayerCreationIsRunning());
}

// A remote player's data run leaves its survivor waiting for the body its
// networked entity brings. A player who leaves before that takes the
// waiting survivor along; one who stays keeps it.
TEST_F(PlayerInitBootstrapTest, ARemotePlayerWhoLeavesBeforeItsBodyTakesItsSurvivorAlong) {
    for (const bool leaves : {true, false}) {
        SCOPED_TRACE(leaves ? "leaves" : "stays");
        PlayerInitBootstrap* bootstrap =
            SceneSurvivor(Template(InventoryTypes::Bag, 4), Template(InventoryTypes::Safe, 1));
        platform::Ref<GameObject> survivor(bootstrap->gameObject());
        // Separate ids keep the two passes apart, so the second does not meet a record of the
        // first.
        const std::string id = leaves ? "remote-leaves" : "remote-stays";
        bool done = false;
        // The false marks the player as not local, which is what makes its data run leave the
        // survivor waiting.
        PlayerInitBootstrap::CreatePlayer(Record(id.c_str()).SerializablePlayer(), false,
                                          PlayerInitBootstrap::InitMode::OnlyData,
                                          [&done](bool, InitBootstrap*) { done = true; });
        for (int i = 0; i < 200 && !done; ++i)
            Frames(1);
        ASSERT_TRUE(done);
        SurvivorPlayer* player = nullptr;
        ASSERT_TRUE(GameController::Instance()->GetPlayerById(id, player));
        // Lets the waiting survivor update while its player is still registered, proving that
        // waiting alone does not remove it.
        Frames(2);
        ASSERT_TRUE(survivor) << "the survivor waits for its body";
        if (leaves)
            GameController::Instance()->UnregisterPlayer(id);
        // The bootstrap notices the missing player in its own update and then recycles, so the
        // removal needs frames to show.
        Frames(3);
        EXPECT_EQ(static_cast<bool>(survivor), !leaves);
        if (!leaves)
            platform::Object::Destroy(survivor.Get());
        Frames(1);
    }
}

// The bag is brought back to the template's size; what the surplus slots
// hold goes to the safe, and without a safe it stays in the bag.
TEST_F(PlayerInitBootstrapTest, BagCheckMovesSurplusItemsToTheSafeOrKeepsThem) {
    // One row of the bag check: the slots the bag is brought to beforehand, whether a safe exists,
    // and the expected result. A null log means that no error may be logged.
    struct Case {
        const char* name;
        int bagSlots;
        bool withSafe;
        int expectedBagSlots;
        int woodInSafe;
        const char* log;
    };
    // In the first row the template has 4 slots and the bag 6, so slots 4 and 5 are surplus and
    // their 1 + 2 wood goes to the safe. Without a safe the same 3 wood stay and all 6 slots are
    // kept. A bag of 3 is too small but is not enlarged when no backpack is equipped.
    const Case cases[] = {
        {"two surplus slots, safe", 6, true, 4, 3, "has MORE slots than expected: 6 > 4"},
        {"two surplus slots, no safe", 6, false, 6, 0, "their items found no safe"},
        {"too few, no backpack", 3, true, 3, 0, "LESS slots than expected: 3 < 4 but no backpack"},
        {"exact", 4, true, 4, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerInitBootstrap::ResetStatics();
        PlayerInitBootstrap* bootstrap =
            SceneSurvivor(Template(InventoryTypes::Bag, 4),
                          c.withSafe ? Template(InventoryTypes::Safe, 1) : nullptr);
        // The row's name doubles as the player id, giving each row its own record and fresh
        // inventories.
        SerializableGameData record = Record(c.name);
        ASSERT_TRUE(Create(record, PlayerInitBootstrap::InitMode::OnlyData));
        SurvivorPlayer* player = nullptr;
        ASSERT_TRUE(GameController::Instance()->GetPlayerById(c.name, player));
        Inventory* bag = Of(*player, InventoryTypes::Bag);
        // The creation built the bag with the template's 4 slots, so it is resized here to the
        // row's count. The exact row removes 4 - 4 = 0 slots. Items are added after this, so no
        // removed slot holds any.
        if (c.bagSlots > 4)
            bag->AddSlots(c.bagSlots - 4);
        else
            bag->RemoveSlotsToInventory(4 - c.bagSlots);
        bag->AddItem(0, Slot(stone, 1));
        if (c.bagSlots > 4) {
            bag->AddItem(4, Slot(wood, 1));
            bag->AddItem(5, Slot(wood, 2));
        }

        // Starts after the setup so that errors logged by the creation do not count towards the
        // row's expectation.
        LogCapture log;
        bootstrap->CheckInventoryIntegrity(*player);
        EXPECT_EQ(bag->SlotCount(), c.expectedBagSlots);
        EXPECT_EQ(bag->GetItemCount(stone->Id()), 1) << "slots within the size are untouched";
        Inventory* safe = Of(*player, InventoryTypes::Safe);
        EXPECT_EQ(safe != nullptr ? safe->GetItemCount(wood->Id()) : 0, c.woodInSafe);
        if (c.bagSlots > 4) {
            // Wood in the bag plus the wood expected in the safe must make 3: 0 + 3 with a safe, 3
            // + 0 without.
            EXPECT_EQ(bag->GetItemCount(wood->Id()) + c.woodInSafe, 3) << "no item is lost";
        }
        if (c.log != nullptr) {
            EXPECT_TRUE(log.Contains(LogType::Error, c.log));
        } else {
            EXPECT_EQ(log.Count(LogType::Error), 0u);
        }
        // Removes this row's survivor so that the next row's search meets its own survivor with
        // its own templates.
        platform::Object::Destroy(bootstrap->gameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace game
