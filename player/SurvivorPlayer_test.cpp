/*
 * Checks how a survivor player takes and passes on the main local role, resets, gains experience,
 * rates its gear and tracks the tutorial. SurvivorPlayerTest supplies the object that players are
 * added to, and PlayerExperienceTest builds on it with level tables, point items, an inventory and
 * recorders for listeners and analytics. The main role, the preferences, the analytics service and
 * the active configuration are shared state outside a single player, so tests that touch the last
 * three put them back at the end.
 */
#include "player/SurvivorPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "actors/progress/GenericPointsPerLevelSO.h"
#include "actors/progress/TableExperienceModule.h"
#include "city/CityItemSO.h"
#include "flow/GameConfig.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/EngineFixture.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsTestSupport.h"

using namespace game;

namespace {

class SurvivorPlayerTest : public platform::testkit::EngineTest {
protected:
    // Adds one more player component to the same game object, so a test can hold several at once.
    // The id is passed to SetupPlayer twice, and the index matters: index 0 claims the main role
    // even when it is held.
    SurvivorPlayer* Register(int index, const char* id, bool local = true) {
        // Lives until the return, so it captures what the set-up logs and leaves later messages to
        // a test's own capture.
        platform::LogCapture quiet;
        auto* player = m_controller->AddComponent<SurvivorPlayer>();
        player->SetupPlayer(local, index, id, id, 1, 0.0f, Teams::None);
        return player;
    }

    // The base set-up runs first, since the game object is created in the engine it prepares.
    void SetUp() override {
        EngineTest::SetUp();
        m_controller = platform::GameObject::Create("Game Controller");
    }

    platform::GameObject* m_controller = nullptr;
};

}  // namespace

// Both players are local, so being local isn't enough: B comes at index 1 and finds the role
// taken.
TEST_F(SurvivorPlayerTest, TheFirstPlayerSetUpIsTheMainLocalPlayer) {
    SurvivorPlayer* a = Register(0, "A");
    SurvivorPlayer* b = Register(1, "B");
    EXPECT_EQ(SurvivorPlayer::MainLocalPlayer(), a);
    EXPECT_TRUE(a->IsMainLocalPlayer());
    EXPECT_FALSE(b->IsMainLocalPlayer());
}

TEST_F(SurvivorPlayerTest, TheMainRolePassesToTheFirstOtherLocalPlayer) {
    SurvivorPlayer* a = Register(0, "A");
    SurvivorPlayer* remote = Register(1, "R", false);
    SurvivorPlayer* c = Register(2, "C");
    // The list holds the departing player and a remote one ahead of C, so the choice has to skip
    // both and can't simply take the first entry.
    SurvivorPlayer::ChooseNewMainLocalPlayer(a, {a, remote, c});
    EXPECT_EQ(SurvivorPlayer::MainLocalPlayer(), c);
    EXPECT_FALSE(a->IsMainLocalPlayer());
    EXPECT_TRUE(c->IsMainLocalPlayer());

    // With the departing player and the remote one skipped nobody is left, and the role must
    // become null instead of staying with C.
    SurvivorPlayer::ChooseNewMainLocalPlayer(c, {remote, c});
    EXPECT_EQ(SurvivorPlayer::MainLocalPlayer(), nullptr) << "no other local player";
    SurvivorPlayer* d = Register(3, "D");
    EXPECT_EQ(SurvivorPlayer::MainLocalPlayer(), d) << "the next one set up takes the role";
}

TEST_F(SurvivorPlayerTest, ADestroyedMainPlayerLeavesTheRoleFree) {
    SurvivorPlayer* a = Register(0, "A");
    // The object is gone when this call returns, so the static pointer must have been cleared by
    // then; a must not be used afterwards.
    platform::Object::DestroyImmediate(a);
    EXPECT_EQ(SurvivorPlayer::MainLocalPlayer(), nullptr);
    SurvivorPlayer* b = Register(1, "B");
    EXPECT_EQ(SurvivorPlayer::MainLocalPlayer(), b);
}

// Gives the item database an entry under the id that the city item below carries.
class ResetTestChest : public ChestSO {
public:
    ResetTestChest() { m_id = ItemIds::ChestBox1; }
};

// The city puts its chests' inventories in the pool; a reset that empties
// the city took the chests and left the pool reading freed inventories (a
// second reset, the debug console's full reset, crashed on them).
TEST_F(SurvivorPlayerTest, AResetTakesTheCitysChestsOutOfTheInventoryPool) {
    ResetTestChest chest;
    auto* database = platform::GameObject::Create("Database")->AddComponent<ItemDatabase>();
    // The database is given the address of a chest on the stack, which therefore has to outlive
    // the resets below. Items are set before Init in both places that build a database.
    database->SetItems({&chest});
    database->Init();
    SurvivorPlayer* player = Register(0, "A");
    auto chestInventory = std::make_unique<Inventory>(InventoryTypes::Chest, 3, "Chest", 0);
    // Ownership moves to the city data in the next statement, while the pool gets this plain
    // pointer to the same inventory. Once the city is emptied the pointer may dangle, so it is
    // later compared as an address and not followed.
    Inventory* inventory = chestInventory.get();
    player->CityData().AddCityItemData(std::make_unique<CityItemData>(
        "chest", 5, 5, ItemIds::ChestBox1, std::move(chestInventory)));
    player->InventoryPool().AddInventory(inventory);
    // Taken after the chest was added, so exactly one entry fewer is expected after the reset.
    const size_t before = player->InventoryPool().Inventories().size();

    player->Reset();
    const std::vector<Inventory*>& left = player->InventoryPool().Inventories();
    EXPECT_EQ(left.size(), before - 1);
    EXPECT_EQ(std::find(left.begin(), left.end(), inventory), left.end());
    EXPECT_TRUE(player->CityData().GetAllCityChest().empty());
    // No expectation follows: getting through this call is the check.
    player->Reset();
}

// The empty id is replaced by a fixed text, and a real id set later still takes its place.
TEST_F(SurvivorPlayerTest, AnEmptyIdIsStoredAsTheLocalPlayerId) {
    SurvivorPlayer* a = Register(0, "A");
    a->SetPlayerId("");
    EXPECT_EQ(a->PlayerId(), "LOCAL_PLAYER_ID");
    a->SetPlayerId("user-7");
    EXPECT_EQ(a->PlayerId(), "user-7");
}

namespace {

// Slot type All lets the points go into a general inventory, and the large stack limit keeps one
// kind of point in a single slot, which the filled slot count relies on later.
class PointItemSO : public InventoryItemSO {
public:
    explicit PointItemSO(ItemIds id) {
        m_id = id;
        m_maxStackPerSlot = 1000;
        m_slotType = InventorySlotType::All;
    }
};

// Levels start at 0, 30, 100 and 200 experience; levels 2 and 3 grant one
// and two skill points and one learning point each.
class PlayerExperienceTest : public SurvivorPlayerTest {
protected:
    // The order matters: the base creates m_controller, which the database needs, and the data
    // path is set before the preferences are reset so that they work in the test's own folder. The
    // tables, items and listener are fixture members, so the pointers handed out here stay valid
    // for the whole test.
    void SetUp() override {
        SurvivorPlayerTest::SetUp();
        // Gains keep their analytics distribution in the stored preferences.
        platform::Application::SetPersistentDataPath(Root() / "data");
        platform::PlayerPrefs::ResetForTests();
        AnalyticsService::ResetForTests();
        AnalyticsService::Initialize(&tracker);
        auto* database = m_controller->AddComponent<ItemDatabase>();
        database->SetItems({&m_skillPoint, &m_learningPoint});
        database->Init();
        m_table.m_experienceTable.m_tableKeys = {{1, 0.0f}, {2, 30.0f}, {3, 100.0f}, {4, 200.0f}};
        m_skillPoints.m_pointElements = {{2, 1}, {3, 2}};
        m_learningPoints.m_pointElements = {{2, 1}, {3, 1}};
        player = Register(0, "A");
        player->SetTableExperience(&m_table);
        player->SetSkillPointTable(&m_skillPoints);
        player->SetLearningPointTable(&m_learningPoints);
        // Granted points are expected in this inventory, and Count reads them from there.
        player->InventoryPool().AddInventory(&global);
        player->AddLevelUpListener(&listener);
    }
    // Analytics is reset first because it was given the address of the fixture's tracker. The
    // preferences are cleared while the path still points to the test's folder, and the base goes
    // last.
    void TearDown() override {
        AnalyticsService::ResetForTests();
        platform::PlayerPrefs::ResetForTests();
        platform::Application::SetPersistentDataPath({});
        SurvivorPlayerTest::TearDown();
    }
    // Adds up quantities and not slots, so 3 points in one stack count as 3. Emptiness is tested
    // before the item is followed.
    int Count(ItemIds id) const {
        int count = 0;
        for (const auto& slot : global.GetSlots()) {
            if (!slot->IsEmpty() && slot->InventoryItem()->Id() == id)
                count += slot->Quantity();
        }
        return count;
    }

    // Records what it is told into the fixture's lists.
    class Recorder : public ILevelUpListener {
    public:
        // Just stores the reference, so the listener member can be built from *this while the
        // fixture is still under construction.
        explicit Recorder(PlayerExperienceTest& test) : m_test(test) {}
        void OnLevelUp(int from, int to, PointsData points) override {
            m_test.levelUps.emplace_back(from, to, points.SkillPoints(), points.LearningPoints());
        }
        void ExperienceAdded(float added, float total) override {
            m_test.added_.emplace_back(added, total);
        }

    private:
        PlayerExperienceTest& m_test;
    };

    SurvivorPlayer* player = nullptr;
    Inventory global{InventoryTypes::Global, 4, "Global", 0};
    // One entry per level-up: level before, level after, skill points, learning points.
    std::vector<std::tuple<int, int, int, int>> levelUps;
    // One entry per experience notice: the amount reported as added, then the new total.
    std::vector<std::pair<float, float>> added_;
    Recorder listener{*this};
    game::testing::RecordingTracker tracker;

private:
    PointItemSO m_skillPoint{ItemIds::SkillPoint};
    PointItemSO m_learningPoint{ItemIds::LearningPoint};
    TableExperienceModule m_table;
    GenericPointsPerLevelSO m_skillPoints;
    GenericPointsPerLevelSO m_learningPoints;
};

}  // namespace

// From level 1, 150 experience passes 30 and 100 and stops short of 200, so the player lands on
// level 3 in one step.
TEST_F(PlayerExperienceTest, AJumpOverLevelsGrantsEveryLevelsPointsInOneLevelUp) {
    player->SetHealthNormalized(0.25f);
    player->AddExperience(150.0f, "Reward");
    EXPECT_EQ(player->Level(), 3);
    EXPECT_FLOAT_EQ(player->Experience(), 150.0f);
    // Progress is measured inside the level: (150 - 100) / (200 - 100) = 0.5.
    EXPECT_FLOAT_EQ(player->GetExperienceProgress(), 0.5f);
    // A single notice from 1 to 3 carries the sum for levels 2 and 3: 1 + 2 skill points and 1 + 1
    // learning points.
    EXPECT_EQ(levelUps, (std::vector<std::tuple<int, int, int, int>>{{1, 3, 3, 2}}));
    EXPECT_EQ(Count(ItemIds::SkillPoint), 3);
    EXPECT_EQ(Count(ItemIds::LearningPoint), 2);
    // The level-up also heals: health was set to a quarter before the gain.
    EXPECT_FLOAT_EQ(player->HealthNormalized(), 1.0f);
    // The part that reached level 3 is taken off what the notice reports.
    ASSERT_EQ(added_.size(), 1u);
    // 150 gained less the 100 at which level 3 starts leaves 50, while the total stays whole.
    EXPECT_FLOAT_EQ(added_[0].first, 50.0f);
    EXPECT_FLOAT_EQ(added_[0].second, 150.0f);

    // Within a level: no level-up; beyond the table: capped at its end.
    player->AddExperience(10.0f, "Reward");
    EXPECT_EQ(levelUps.size(), 1u);
    // 160 + 1000 would be 1160; the table ends at 200, where level 4 starts.
    player->AddExperience(1000.0f, "Reward");
    EXPECT_FLOAT_EQ(player->Experience(), 200.0f);
    EXPECT_EQ(player->Level(), 4);
    EXPECT_EQ(Count(ItemIds::SkillPoint), 3) << "level 4 grants nothing: no empty stack";
    // One stack of skill points and one of learning points; an empty stack for level 4 would make
    // it three.
    EXPECT_EQ(global.GetFilledSlotCount(), 2);
}

TEST_F(PlayerExperienceTest, ALevelUpReportsTheGainUpToTheNewLevelAndKeepsTheRest) {
    player->AddExperience(20.0f, "KILLED_ENEMY");
    // 20 is below the 30 needed for level 2, so the gain is stored and nothing is sent yet.
    EXPECT_TRUE(tracker.keys.empty());
    // 20 to 150: the 80 that reach level 3 are reported with the level-up,
    // the 50 beyond it wait for the next one.
    player->AddExperience(130.0f, "PICK_UP");
    // An assertion and not an expectation, since the next line reads the first element.
    ASSERT_EQ(tracker.FieldsOf("level_up").size(), 1u);
    const AnalyticsFields f = tracker.FieldsOf("level_up")[0];
    // The first two fields are the levels before and after the jump.
    EXPECT_EQ(std::get<int32_t>(f[0].second), 1);
    EXPECT_EQ(std::get<int32_t>(f[1].second), 3);
    // Each gain source has its own place in the text. The 20 from the kill stand last and the 80
    // from the pick-up third; together they make the 100 at which level 3 starts.
    EXPECT_EQ(std::get<std::string>(f[2].second), "0_0_80_0_0_20");
    // The rest is 150 - 100 = 50 and stays with the source that brought it. The kill's share was
    // used up, so its key is removed and not kept at 0.
    EXPECT_EQ(platform::PlayerPrefs::GetInt("experience_Pickup"), 50);
    EXPECT_FALSE(platform::PlayerPrefs::HasKey("experience_KillEnemy"));
}

TEST_F(PlayerExperienceTest, NothingIsGainedFromNoExperienceOrWithoutATable) {
    // NaN is listed because it compares false with everything: a check for amount <= 0 alone would
    // let it through and spoil the total.
    for (float amount : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()})
        player->AddExperience(amount, "Reward");
    EXPECT_TRUE(added_.empty());
    player->SetTableExperience(nullptr);
    platform::LogCapture log;
    // A valid amount, so the missing table alone causes the refusal: the gain is dropped with an
    // error and not kept for later.
    player->AddExperience(50.0f, "Reward");
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "has no experience table"));
    EXPECT_FLOAT_EQ(player->Experience(), 0.0f);
    EXPECT_EQ(player->Level(), 1);
}

TEST_F(PlayerExperienceTest, SetLevelClampsByTheTableAndStartsTheLevelsExperience) {
    // The table knows levels 1 to 4, so 9 becomes 4 and 0 or -4 becomes 1, and the experience is
    // set to the start of the resulting level. The row for level 2 has to stay last: its 30
    // experience is what the check without a table expects to find unchanged.
    const struct {
        int asked;
        int level;
        float experience;
    } cases[] = {{3, 3, 100.0f}, {0, 1, 0.0f}, {-4, 1, 0.0f}, {9, 4, 200.0f}, {2, 2, 30.0f}};
    for (const auto& c : cases) {
        player->SetLevel(c.asked);
        EXPECT_EQ(player->Level(), c.level) << c.asked;
        EXPECT_FLOAT_EQ(player->Experience(), c.experience) << c.asked;
    }
    // Without a table the level is stored as given and the experience kept.
    player->SetTableExperience(nullptr);
    player->SetLevel(9);
    EXPECT_EQ(player->Level(), 9);
    EXPECT_FLOAT_EQ(player->Experience(), 30.0f);
}

namespace {

// Carries just what the rating looks at: the slot type, which selects the weight, and the loot
// level.
class RatedItemSO : public InventoryItemSO {
public:
    RatedItemSO(ItemIds id, InventorySlotType slotType, int lootLevel) {
        m_id = id;
        m_slotType = slotType;
        m_lootLevel = lootLevel;
    }
};

}  // namespace

TEST_F(SurvivorPlayerTest, InventoriesLevelRatesTheBestItemPerSlotTypeOverEquipmentThenBag) {
    SurvivorPlayer* player = Register(0, "A");
    const RatedItemSO helmet(ItemIds(11), InventorySlotType::Head, 10);
    const RatedItemSO betterHelmet(ItemIds(12), InventorySlotType::Head, 20);
    const RatedItemSO rifle(ItemIds(13), InventorySlotType::MainWeapon, 8);
    // Its loot level is by far the highest, so the totals would be clearly off if this slot type
    // were counted.
    const RatedItemSO food(ItemIds(14), InventorySlotType::UsableItem, 90);  // not rated
    Inventory equipment(InventoryTypes::Equipment, 3, "Equipment", 0);
    Inventory bag(InventoryTypes::Bag, 3, "Bag", 0);
    const auto put = [](Inventory& inventory, int index, const RatedItemSO& item) {
        inventory.AddItem(
            index, InventorySlot(InventorySlotType::All, &item, 1, Rarity::R1, 1.0f, nullptr));
    };
    put(equipment, 0, helmet);
    put(equipment, 1, rifle);
    put(equipment, 2, food);
    put(bag, 0, betterHelmet);
    put(bag, 1, food);

    // Run once before any gear is attached: missing inventories must give 0 and not fail.
    player->CalculatePlayerInventoriesLevel();
    EXPECT_FLOAT_EQ(player->EquipmentLevel(), 0.0f) << "no equipment yet";
    EXPECT_FLOAT_EQ(player->EquipmentAndBagLevel(), 0.0f) << "no bag yet";

    player->SetEquipment(&equipment);
    player->InventoryPool().AddInventory(&bag);
    player->CalculatePlayerInventoriesLevel();
    // Weight times loot level, summed over the slot types: 1.75 for the helmet and 3 for the rifle
    // make 4.75.
    EXPECT_FLOAT_EQ(player->EquipmentLevel(), 0.175f * 10 + 0.375f * 8);
    // The bag's better helmet replaces the worn one and isn't added to it: 3.5 + 3 = 6.5. The
    // rifle still counts, although the bag has none.
    EXPECT_FLOAT_EQ(player->EquipmentAndBagLevel(), 0.175f * 20 + 0.375f * 8);
    // Both inventories are locals of this test, so the player must let go of them before they are
    // destroyed.
    player->InventoryPool().RemoveInventory(&bag);
    player->SetEquipment(nullptr);
}

TEST_F(SurvivorPlayerTest, TheFirstTutorialSceneIsDoneOnceTheBridgeAtNodeOneIsUnlocked) {
    SurvivorPlayer* player = Register(0, "A");
    std::vector<MissionUnlockData>& unlocks = player->UserUnlockData().MissionUnlocks();
    EXPECT_FALSE(player->IsFirstFtueSceneCompleted());
    // Node 2 has the right unlock and node 1 has none, so a check that looked at node and unlock
    // type separately would wrongly succeed.
    unlocks.emplace_back(2).MissionUnlockTypesList().push_back(MissionUnlockTypes::BridgeKeyLock);
    unlocks.emplace_back(1);
    EXPECT_FALSE(player->IsFirstFtueSceneCompleted()) << "another node, or node 1 still locked";
    // back() is the entry for node 1, which now meets both conditions at once.
    unlocks.back().MissionUnlockTypesList().push_back(MissionUnlockTypes::BridgeKeyLock);
    EXPECT_TRUE(player->IsFirstFtueSceneCompleted());
    // The first scene is just a part of the tutorial, so finishing it must not mark the whole as
    // done.
    EXPECT_FALSE(player->IsFtueCompleted());

    // Without any unlocks left, the answer has to come from the completed flag.
    unlocks.clear();
    player->SetFtueCompleted(true);
    EXPECT_TRUE(player->IsFirstFtueSceneCompleted()) << "the whole tutorial counts too";
}

TEST_F(SurvivorPlayerTest, AConfigurationThatSkipsTheTutorialMarksItCompleted) {
    SurvivorPlayer* player = Register(0, "A");
    std::string error;
    const std::optional<GameConfig> skip = GameConfig::FromJson(R"({"m_skipFtue": true})", error);
    // Stops the test if parsing failed, because the optional is dereferenced below.
    ASSERT_TRUE(skip.has_value()) << error;
    EXPECT_FALSE(player->IsFtueCompleted());
    GameConfig::SetActiveGameConfig(*skip);
    EXPECT_TRUE(player->IsFtueCompleted());
    // The configuration is global, so it is put back for other tests. It also means that the
    // values checked next can no longer come from the skip setting and must be stored in the
    // player.
    GameConfig::ResetActiveGameConfig();
    EXPECT_TRUE(player->FtueCompleted()) << "stored, so the save keeps it";
    EXPECT_TRUE(player->IsFtueCompleted());
}

namespace {

// Tells the order it was called in; may leave the record while told.
class OrderListener : public ILevelUpListener {
public:
    OrderListener(std::vector<std::string>& calls, std::string name)
        : m_calls(calls), m_name(std::move(name)) {}
    // The call is recorded before the listener leaves, so the removal happens while the player is
    // still going through its listeners.
    void OnLevelUp(int, int, PointsData) override {
        m_calls.push_back(m_name + " level");
        if (leaveWhenTold != nullptr)
            leaveWhenTold->RemoveLevelUpListener(this);
    }
    void ExperienceAdded(float, float) override { m_calls.push_back(m_name + " exp"); }
    SurvivorPlayer* leaveWhenTold = nullptr;

private:
    std::vector<std::string>& m_calls;
    std::string m_name;
};

}  // namespace

TEST_F(PlayerExperienceTest, ListenersAreToldInOrderOnceEachAndMayLeaveWhileTold) {
    // Takes the fixture's recorder out, so that a and b are the sole listeners.
    player->RemoveLevelUpListener(&listener);
    std::vector<std::string> calls;
    OrderListener a(calls, "a");
    OrderListener b(calls, "b");
    b.leaveWhenTold = player;
    player->AddLevelUpListener(&a);
    player->AddLevelUpListener(&b);
    // Added a second time on purpose: a must still be told once per event.
    player->AddLevelUpListener(&a);
    player->AddExperience(40.0f, "Reward");
    // 40 experience passes 30, so the level notices come first, in the order of adding, and then
    // the experience notice. By then b has left, and there is no "b exp".
    EXPECT_EQ(calls, (std::vector<std::string>{"a level", "b level", "a exp"}));
    calls.clear();
    // 41 is still within level 2, so no level notice is due, and b must stay away for good.
    player->AddExperience(1.0f, "Reward");
    EXPECT_EQ(calls, (std::vector<std::string>{"a exp"}));
}

TEST_F(PlayerExperienceTest, ALevelUpMarksSkillsAndCraftUntilQuestAndSkillsWereSeen) {
    // Reaches level 2 at 30, with no tooltip preferences stored yet.
    player->AddExperience(40.0f, "Reward");
    EXPECT_EQ(platform::PlayerPrefs::GetInt("TooltipSkills"), 1);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("TooltipCraft"), 1);
    platform::PlayerPrefs::SetInt("TooltipQuest", 1);
    platform::PlayerPrefs::SetInt("TooltipSkills", 2);
    // The key is deleted so that its absence afterwards proves nothing was written.
    platform::PlayerPrefs::DeleteKey("TooltipCraft");
    // The total of 140 passes 100, so this is a real level-up that could have set the marks again.
    player->AddExperience(100.0f, "Reward");
    EXPECT_EQ(platform::PlayerPrefs::GetInt("TooltipSkills"), 2) << "both seen: left alone";
    EXPECT_FALSE(platform::PlayerPrefs::HasKey("TooltipCraft"));
}

TEST_F(SurvivorPlayerTest, ASecondSetUpAtIndexZeroTakesTheMainRole) {
    SurvivorPlayer* a = Register(0, "A");
    Register(1, "B");
    EXPECT_EQ(SurvivorPlayer::MainLocalPlayer(), a);
    // A still exists and holds the role, yet a set-up at index 0 replaces it, unlike B's at index
    // 1.
    SurvivorPlayer* again = Register(0, "C");
    EXPECT_EQ(SurvivorPlayer::MainLocalPlayer(), again);
}

TEST_F(SurvivorPlayerTest, ResetEmptiesProgressAndKeepsIdentity) {
    SurvivorPlayer* player = Register(0, "A");
    Inventory bag{InventoryTypes::Bag, 2, "Bag", 0};
    player->InventoryPool().AddInventory(&bag);
    // This fixture sets no experience table, so 7 is stored as given and the reset has something
    // to undo.
    player->SetLevel(7);
    player->SetHairIndex(3);
    player->SetIsMale(false);
    player->SetHealthNormalized(0.3f);
    player->SetIsPaymentUser(true);
    player->PlayerExtraData().SetStartAliveDateTicks(42);
    platform::LogCapture log;
    player->Reset();
    EXPECT_TRUE(log.Contains(platform::LogType::Log, "reset player"));
    EXPECT_EQ(player->Level(), 1);
    EXPECT_EQ(player->HairIndex(), 0);
    EXPECT_TRUE(player->IsMale());
    EXPECT_FLOAT_EQ(player->HealthNormalized(), 1.0f);
    // The reset value is -1 and not 0, so code that reads the ticks must not take 0 for "unset".
    EXPECT_EQ(player->PlayerExtraData().StartAliveDateTicks(), -1);
    // The id and the payment flag belong to the person and not to the run, so they survive.
    EXPECT_EQ(player->PlayerId(), "A");
    EXPECT_TRUE(player->IsPaymentUser());
    // The bag isn't part of the city, so the pool keeps it, in contrast to the chest in the
    // earlier reset test.
    EXPECT_EQ(player->InventoryPool().Inventories().size(), 1u) << "the inventories stay";
}

TEST_F(SurvivorPlayerTest, NotificationsAreAskedForOncePerDevice) {
    // This fixture doesn't prepare the preferences, so the test sets the path itself before first
    // using them and undoes both at the end, in reverse order.
    platform::Application::SetPersistentDataPath(Root() / "data");
    platform::PlayerPrefs::ResetForTests();
    EXPECT_TRUE(SurvivorPlayer::NeedToShowNotifications());
    // A stored value alone doesn't stop the question: with 2 it is still asked.
    platform::PlayerPrefs::SetInt("ShowNotification", 2);
    EXPECT_TRUE(SurvivorPlayer::NeedToShowNotifications());
    // Despite its name, this call turns the question off.
    SurvivorPlayer::SetNeedToShowNotifications();
    EXPECT_FALSE(SurvivorPlayer::NeedToShowNotifications());
    platform::PlayerPrefs::ResetForTests();
    platform::Application::SetPersistentDataPath({});
}
