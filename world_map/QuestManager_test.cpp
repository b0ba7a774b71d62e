/*
 * Runs a QuestManager through discovery, progress and claims, and checks the record saved with the
 * player, the listener's lists and the recorded analytics events. Most tests make quests with
 * Quest, group them with Story and then call UseStories, which hands over just the stories made so
 * far; only discovered quests count progress after that. Other tests read definitions from JSON,
 * either written to a temporary folder or shipped with the game. Those go through the global
 * AssetDatabase and reset it at their end, so that later tests do not see their content.
 */
#include "world_map/QuestManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "camera_hud/MiniMap.h"
#include "city/CityData.h"
#include "items/definitions/BuildingSO.h"
#include "items/shop/ShopTestSupport.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsTestSupport.h"
#include "world_map/DialogSO.h"
#include "world_map/GeneralDialogManager.h"
#include "world_map/IQuestManagerListener.h"
#include "world_map/MissionConfig.h"
#include "world_map/QuestLevelObject.h"
#include "world_map/QuestSO.h"
#include "world_map/RepairKeyLockDefinitionSO.h"
#include "world_map/StorySO.h"

namespace game {
namespace {

// An item made in code, so a test needs no content file for it. Only the id and the category vary;
// two instances may share both and still be different items to the tests.
class CategorizedItemSO : public InventoryItemSO {
public:
    CategorizedItemSO(ItemIds id, ItemCategories category) {
        m_id = id;
        m_category = category;
        m_maxStackPerSlot = 100;
        m_slotType = InventorySlotType::All;
    }
};

// Keeps the quests in the order the calls arrive. A repeated notification adds a second entry, so
// comparing a whole list checks order and "only once" together.
class RecordingListener : public IQuestManagerListener {
public:
    void NewQuestDiscovered(const QuestSO* quest) override { discovered.push_back(quest); }
    void QuestCompleted(const QuestSO* quest) override { completed.push_back(quest); }
    std::vector<const QuestSO*> discovered;
    std::vector<const QuestSO*> completed;
};

// Builds a reward much as ReadRewardInfoField does for content, but with the rarity fixed at R1
// instead of taken from the item.
ShopReward Reward(const InventoryItemSO* item, int quantity) {
    const InventorySlot slot(InventorySlotType::All, item, quantity, Rarity::R1, 1.0f, nullptr);
    return ShopReward(slot, false);
}

// Owns the quests and stories a test makes and lends them out as raw pointers. Tests fill in
// further fields, such as rewards or locks, through the pointer that Quest or Story returns.
class QuestManagerTest : public testing::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        // The base set-up has to run first, because the shop and the player used here come from
        // it.
        shop->Initialize(player);
        AnalyticsService::ResetForTests();
        // The static service keeps working with this fixture's own tracker, hence the reset before
        // it and again in TearDown.
        AnalyticsService::Initialize(&tracker);
        quests = platform::GameObject::Create("Quests")->AddComponent<QuestManager>();
        quests->AddListener(&listener);
    }
    void TearDown() override {
        // The listener and the tracker die with the fixture, so both are unhooked before the base
        // class tears down the rest.
        quests->RemoveListener(&listener);
        AnalyticsService::ResetForTests();
        ShopTest::TearDown();
    }

    QuestSO* Quest(int id, int story, QuestTypes type, float target,
                   const GameItemSO* item = nullptr) {
        auto quest = std::make_unique<QuestSO>();
        quest->m_questId = static_cast<QuestIds>(id);
        quest->m_storyId = story;
        quest->m_questType = type;
        quest->m_targetQuantity = target;
        quest->m_item = item;
        // Taken before the move, which leaves the unique_ptr null.
        QuestSO* raw = quest.get();
        m_quests.push_back(std::move(quest));
        return raw;
    }
    // The order of the list matters: a claim leads to the quest that follows in it.
    StorySO* Story(int id, std::vector<const QuestSO*> questList) {
        auto story = std::make_unique<StorySO>();
        story->m_storyId = id;
        story->m_quests = std::move(questList);
        StorySO* raw = story.get();
        m_stories.push_back(std::move(story));
        return raw;
    }
    void UseStories() {
        std::vector<const StorySO*> stories;
        for (const auto& story : m_stories)
            stories.push_back(story.get());
        // The list is set before Initialize. Without it Initialize finds the stories in the
        // content folder, as the content test below relies on.
        quests->SetStories(std::move(stories));
        quests->Initialize();
    }
    // Finds the player's record by quest id, or gives null when the quest has none. Use the result
    // at once, since some tests replace the whole quest data.
    const QuestData* Saved(const QuestSO* quest) const {
        for (const QuestData& record : player->PlayerQuestData().Quests())
            if (record.QuestId() == quest->m_questId)
                return &record;
        return nullptr;
    }

    testing::RecordingTracker tracker;
    RecordingListener listener;
    QuestManager* quests = nullptr;
    // Held by unique_ptr so that a growing vector moves only the pointers and the addresses
    // already handed out stay valid.
    std::vector<std::unique_ptr<QuestSO>> m_quests;
    std::vector<std::unique_ptr<StorySO>> m_stories;
};

// The task itself carries no status. It counts as finished only through the TaskStatus passed
// beside it, so the "only started" case can use the same helper.
TaskDataPtr FinishedTask(TaskTypes type, ItemIds target, int quantity) {
    auto task = std::make_shared<TaskData>();
    task->type = type;
    task->targetId = target;
    task->targetQuantity = quantity;
    return task;
}

// Each way of making progress counts for the discovered quests of its kind
// and item; the record saved with the player holds the count, capped at the
// target, and the listeners hear of the completion once.
TEST_F(QuestManagerTest, EachKindOfProgressCountsItsDiscoveredQuestsAndCompletesThemOnce) {
    // Both zombies have the same id and category, so "kill of another enemy" passes only if a
    // quest with an item tells the two definitions apart by more than these values.
    const CategorizedItemSO zombie(ItemIds::None, ItemCategories::CommonZombies);
    const CategorizedItemSO otherZombie(ItemIds::None, ItemCategories::CommonZombies);
    const CategorizedItemSO plank(ItemIds::Wood1Planks, ItemCategories::Resources);
    // Two separate locks with nothing filled in; a quest for one must not count the other.
    RepairKeyLockDefinitionSO bridge;
    RepairKeyLockDefinitionSO otherLock;
    // One way of making progress against a quest with a target of 2. Three calls would give 3, so
    // an expected 2 also shows the cap; 0 marks an event that must not match.
    struct Case {
        const char* name;
        QuestTypes type;
        const GameItemSO* item;
        std::vector<ItemCategories> categories;
        const MissionUnlockDefinitionSO* unlock;
        std::function<void(QuestManager&)> act;  // run three times
        int expected;
    };
    const Case cases[] = {
        {"kill by item",
         QuestTypes::Kill,
         &zombie,
         {},
         nullptr,
         [&](QuestManager& q) { q.EnemyKilled(&zombie); },
         2},
        {"kill by category",
         QuestTypes::Kill,
         nullptr,
         {ItemCategories::CommonZombies},
         nullptr,
         [&](QuestManager& q) { q.EnemyKilled(&otherZombie); },
         2},
        {"kill of another enemy",
         QuestTypes::Kill,
         &zombie,
         {},
         nullptr,
         [&](QuestManager& q) { q.EnemyKilled(&otherZombie); },
         0},
        {"collect by item",
         QuestTypes::Collect,
         log,
         {},
         nullptr,
         [&](QuestManager& q) { q.ItemCollected(log, 1); },
         2},
        {"collect by item that is also of a category",
         QuestTypes::Collect,
         &plank,
         {ItemCategories::Resources},
         nullptr,
         [&](QuestManager& q) { q.ItemCollected(&plank, 1); },
         2},
        {"collect another item",
         QuestTypes::Collect,
         log,
         {},
         nullptr,
         [&](QuestManager& q) { q.ItemCollected(rope, 5); },
         0},
        {"key lock",
         QuestTypes::KeyLock,
         nullptr,
         {},
         &bridge,
         [&](QuestManager& q) { q.KeyLockCompleted(&bridge); },
         2},
        {"another key lock",
         QuestTypes::KeyLock,
         nullptr,
         {},
         &bridge,
         [&](QuestManager& q) { q.KeyLockCompleted(&otherLock); },
         0},
        {"craft task",
         QuestTypes::Craft,
         &plank,
         {},
         nullptr,
         [&](QuestManager& q) {
             // A task names its target by id alone, so the match runs from Wood1Planks to the id
             // of the quest's plank item.
             q.TaskStatusChanged(FinishedTask(TaskTypes::CraftingBench, ItemIds::Wood1Planks, 1),
                                 TaskStatus::Completed, false);
         },
         2},
        {"build task",
         QuestTypes::Build,
         &plank,
         {},
         nullptr,
         [&](QuestManager& q) {
             // The same target as in the craft case; the Construction type is what makes it count
             // for a Build quest.
             q.TaskStatusChanged(FinishedTask(TaskTypes::Construction, ItemIds::Wood1Planks, 1),
                                 TaskStatus::Completed, false);
         },
         2},
        {"a construction is no craft",
         QuestTypes::Craft,
         &plank,
         {},
         nullptr,
         [&](QuestManager& q) {
             // The item matches here and only the kind of task is wrong, so a match on the item
             // alone would fail this case.
             q.TaskStatusChanged(FinishedTask(TaskTypes::Construction, ItemIds::Wood1Planks, 1),
                                 TaskStatus::Completed, false);
         },
         0},
        {"a task only started counts nothing",
         QuestTypes::Craft,
         &plank,
         {},
         nullptr,
         [&](QuestManager& q) {
             // Type and target fit the Craft quest; the count stays at 0 because the task is
             // reported in progress and not completed.
             q.TaskStatusChanged(FinishedTask(TaskTypes::CraftingBench, ItemIds::Wood1Planks, 1),
                                 TaskStatus::Progress, true);
         },
         0},
    };
    // Gives each case its own quest id, 0 to 11 for the twelve cases.
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuestSO* quest = Quest(id++, 1, c.type, 2.0f, c.item);
        quest->m_itemCategories = c.categories;
        quest->m_missionUnlockDefinition = c.unlock;
        // Drops the records of the previous case, so that each quest starts without a count.
        player->PlayerQuestData() = PlayerQuestsData();
        // The manager was given raw pointers to these stories, so nothing may call it between this
        // line and UseStories, which hands it the new list.
        m_stories.clear();
        Story(1, {quest});
        UseStories();
        listener.completed.clear();
        quests->DiscoverQuest(quest, nullptr);
        // Cleared after the discovery, which adds a record of its own, so that the check below
        // sees only what the progress calls changed.
        saveManager->SetAnythingChanged(false);
        for (int i = 0; i < 3; ++i)
            c.act(*quests);
        EXPECT_EQ(quests->GetQuestQuantity(quest), c.expected);
        // An assertion that stops the test, because the next line dereferences the record.
        ASSERT_NE(Saved(quest), nullptr);
        EXPECT_EQ(Saved(quest)->Quantity(), c.expected);
        // An event that matches no quest must not mark the save as changed.
        EXPECT_EQ(saveManager->AnythingChanged(), c.expected > 0);
        // With target 2 the second call completes the quest; the third must not add another entry.
        EXPECT_EQ(listener.completed, c.expected == 2 ? std::vector<const QuestSO*>{quest}
                                                      : std::vector<const QuestSO*>{});
    }
}

TEST_F(QuestManagerTest, UndiscoveredQuestsCountNothingAndHaveNoRecord) {
    const QuestSO* quest = Quest(1, 1, QuestTypes::Collect, 3.0f, log);
    Story(1, {quest});
    UseStories();
    // The item fits the quest and 2 lies below the target of 3, so only the missing discovery
    // keeps the count at 0.
    quests->ItemCollected(log, 2);
    EXPECT_EQ(quests->GetQuestQuantity(quest), 0);
    EXPECT_FALSE(quests->IsQuestDiscovered(quest));
    EXPECT_TRUE(player->PlayerQuestData().Quests().empty());
    EXPECT_TRUE(listener.completed.empty());
}

// Claiming pays the quest's bundle once; the next quest of the story is then
// discovered, and after the story's last one the story is completed and paid
// once and the next story's first quest is discovered.
TEST_F(QuestManagerTest, RewardsArePaidOnceAndClaimsLeadToTheNextQuest) {
    QuestSO* first = Quest(1, 1, QuestTypes::Collect, 1.0f, log);
    QuestSO* second = Quest(2, 1, QuestTypes::Collect, 1.0f, rope);
    QuestSO* nextStory = Quest(3, 2, QuestTypes::Collect, 1.0f, rope);
    // The amounts 10, 1 and 100 differ so that the stock of coins shows which of the rewards were
    // paid.
    first->m_reward = ShopRewardInfo(ChestRewardType::Wood, {}, {Reward(coin, 10)});
    second->m_reward = ShopRewardInfo(ChestRewardType::Wood, {}, {Reward(coin, 1)});
    StorySO* story = Story(1, {first, second});
    story->m_reward = ShopRewardInfo(ChestRewardType::Wood, {}, {Reward(coin, 100)});
    Story(2, {nextStory});
    UseStories();
    // Later checks compare against this amount, so they hold whatever coins the player starts
    // with.
    const int coins = Stock(coin);
    // A claim asks the ad SDK whether an interstitial is ready, only to log it.
    platform::GameObject::Create("Ads")->AddComponent<AdsManager>();
    platform::LogCapture shown;
    // Counts the entries whose whole text equals the "not ready" message; other log output does
    // not disturb the count.
    const auto readinessLogs = [&shown] {
        return std::count_if(
            shown.Entries().begin(), shown.Entries().end(), [](const platform::LogEntry& e) {
                return e.message == std::string(AdsManager::INTERSTITIAL_READY_LOG) + "False";
            });
    };

    // Without a dialog the quest is discovered within the call.
    quests->DiscoverQuest(first, nullptr);
    EXPECT_FALSE(quests->ClaimQuestReward(first));  // not completed yet
    quests->ItemCollected(log, 1);
    EXPECT_TRUE(quests->ClaimQuestReward(first));
    EXPECT_FALSE(quests->ClaimQuestReward(first));
    // Three claims were tried and one paid. A single entry shows that the two refused ones return
    // before they ask about the ad.
    EXPECT_EQ(readinessLogs(), 1) << "the one claim paid";
    EXPECT_EQ(Stock(coin), coins + 10);
    EXPECT_TRUE(Saved(first)->IsRewardClaimed());
    // The test discovered only the first quest; the second entry comes from the claim.
    EXPECT_EQ(listener.discovered, (std::vector<const QuestSO*>{first, second}));
    // One of the story's two quests is done: 1 / 2 = 0.5.
    EXPECT_FLOAT_EQ(quests->GetStoryProgress(story), 0.5f);
    EXPECT_TRUE(player->PlayerQuestData().CompletedStories().empty());

    // Two quests ask for rope, but the one in the next story is not discovered yet, so this
    // completes only the second.
    quests->ItemCollected(rope, 1);
    EXPECT_TRUE(quests->ClaimQuestReward(second));
    EXPECT_FALSE(quests->ClaimQuestReward(second));
    // The last claim pays twice in one call: 1 for the quest and 100 for the story. The refused
    // repeat adds nothing, which leaves 111 above the start.
    EXPECT_EQ(Stock(coin), coins + 10 + 1 + 100);
    EXPECT_TRUE(quests->IsStoryCompleted(story));
    EXPECT_EQ(player->PlayerQuestData().CompletedStories(),
              std::vector<StoryIds>{StoryIds::Story1ANewHome});
    EXPECT_EQ(listener.discovered, (std::vector<const QuestSO*>{first, second, nextStory}));
    EXPECT_TRUE(quests->HasQuestsToAttend());  // the next story's quest waits
}

TEST_F(QuestManagerTest, ADialogDiscoversItsQuestsWhenItEndsAndRefusesAnotherMeanwhile) {
    const QuestSO* quest = Quest(1, 1, QuestTypes::Kill, 1.0f);
    const QuestSO* other = Quest(2, 1, QuestTypes::Kill, 1.0f);
    Story(1, {quest, other});
    UseStories();
    // The test never passes this manager to the quests, yet DiscoverQuest starts its dialog here,
    // so it must exist and be initialized by then.
    auto* dialogs = platform::GameObject::Create("Dialogs")->AddComponent<GeneralDialogManager>();
    dialogs->Initialize(player);
    DialogSO dialog;
    dialog.m_lines = {DialogData(false, DialogMode::Speech, "Help me.", 1.0f),
                      DialogData(false, DialogMode::Speech, "Please.", 1.0f)};
    DialogSO second;
    second.m_lines = {DialogData(false, DialogMode::Thought, "Hm.", 1.0f)};

    // With a dialog the discovery is put off until the last line has ended.
    quests->DiscoverQuest(quest, &dialog);
    EXPECT_TRUE(dialogs->IsDialogActive());
    EXPECT_FALSE(quests->IsQuestDiscovered(quest));
    // The refusal leaves the running dialog alone and drops the quests passed with it: `other` is
    // still undiscovered after the first dialog has ended.
    EXPECT_FALSE(dialogs->ActiveDialog(&second, {other}));
    EXPECT_EQ(dialogs->ActiveDialogDefinition(), &dialog);

    Frames(30, 0.05f);  // 1.5 s: the second line shows
    ASSERT_NE(dialogs->CurrentLine(), nullptr);
    EXPECT_EQ(dialogs->CurrentLine()->m_text, "Please.");
    EXPECT_FALSE(quests->IsQuestDiscovered(quest));
    // Brings the total to 50 frames or 2.5 s, past the two lines of 1 s each, so the dialog ends
    // by itself.
    Frames(20, 0.05f);
    EXPECT_FALSE(dialogs->IsDialogActive());
    EXPECT_TRUE(quests->IsQuestDiscovered(quest));
    EXPECT_FALSE(quests->IsQuestDiscovered(other));
    EXPECT_EQ(listener.discovered, std::vector<const QuestSO*>{quest});

    // Once it ended another may start, and tapping through ends it at once.
    EXPECT_TRUE(dialogs->ActiveDialog(&second, {other}));
    // The dialog has one line, so a single tap ends it, and the quest is discovered in the same
    // call without another frame.
    dialogs->Next();
    EXPECT_TRUE(quests->IsQuestDiscovered(other));
}

// A quest's level object stays only while its quest is discovered (when it
// needs the discovery) and unfinished (when finishing disables it); one that
// goes is switched off and has the mini map clean up.
TEST_F(QuestManagerTest, QuestLevelObjectsLeaveWhenUndiscoveredOrFinished) {
    QuestSO* quest = Quest(1, 1, QuestTypes::Collect, 1.0f, log);
    Story(1, {quest});
    UseStories();
    // The first two flags set up the quest's state, the next two configure the object, and the
    // last is the expected outcome.
    struct Case {
        const char* name;
        bool discover;
        bool finish;
        bool needDiscovery;
        bool disableWhenFinished;
        bool stays;
    };
    const Case cases[] = {
        {"undiscovered", false, false, true, true, false},
        {"undiscovered, no discovery needed", false, false, false, true, true},
        {"discovered", true, false, true, true, true},
        {"finished", true, true, true, true, false},
        {"finished, kept", true, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same quest serves all the cases, so its discovery and count are wiped before each.
        player->PlayerQuestData() = PlayerQuestsData();
        if (c.discover)
            quests->DiscoverQuest(quest, nullptr);
        // An undiscovered quest counts nothing, so the rows that finish the quest also discover
        // it.
        if (c.finish)
            quests->ItemCollected(log, 1);
        // The flag is static and an earlier row may have raised it; it is cleared here so that
        // only this object can set it.
        MiniMap::SetCleanUpNextFrame(false);
        auto* object =
            platform::GameObject::Create("Quest Object")->AddComponent<QuestLevelObject>();
        // The quest and both settings must be in place before Initialize, which decides whether
        // the object stays.
        object->SetQuest(quest);
        object->SetNeedDiscovery(c.needDiscovery);
        object->SetDisableWhenFinished(c.disableWhenFinished);
        EXPECT_EQ(object->Initialize(), c.stays);
        EXPECT_EQ(object->gameObject()->activeSelf(), c.stays);
        EXPECT_EQ(MiniMap::CleanUpNextFrame(), !c.stays);
    }
    MiniMap::SetCleanUpNextFrame(false);
}

// Quests read from content: the analytics name them by story and number,
// the discovery time is stored until completion, and the hard coins of the
// reward name the quest as their source.
TEST_F(QuestManagerTest, ContentQuestsReportTheirUnlockCompletionAndCollection) {
    // The id 7 and the number 2 in the name differ on purpose of the checks: the stored start time
    // uses the id, the analytics use the number from the name.
    WriteFile("definitions/quests/Story1Quest2.json", R"({
        "type": "QuestSO", "m_questId": 7, "m_storyId": 1, "m_questType": "KeyLock",
        "m_targetQuantity": 1 })");
    WriteFile("definitions/quests/Story1.json", R"({
        "type": "StorySO", "m_storyId": 1, "m_quests": ["quests/Story1Quest2"] })");
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    const auto* quest = platform::AssetDatabase::Load<QuestSO>("quests/Story1Quest2");
    ASSERT_NE(quest, nullptr);
    RepairKeyLockDefinitionSO lock;
    // Load gives out a const pointer. The cast lets the test add the lock and the reward that the
    // JSON leaves out, before the quest is discovered.
    const_cast<QuestSO*>(quest)->m_missionUnlockDefinition = &lock;
    const_cast<QuestSO*>(quest)->m_reward =
        ShopRewardInfo(ChestRewardType::Wood, {}, {Reward(coin, 5)});
    quests->Initialize();  // the stories of the "quests" folder
    // The folder holds a quest file as well; only the story may be counted.
    ASSERT_EQ(quests->Stories().size(), 1u);

    quests->DiscoverQuest(quest, nullptr);
    EXPECT_TRUE(platform::PlayerPrefs::HasKey("quest_start_time_7"));
    EXPECT_EQ(platform::PlayerPrefs::GetInt(QuestManager::TOOLTIP_QUEST_KEY, 0), 1);
    quests->KeyLockCompleted(&lock);
    EXPECT_FALSE(platform::PlayerPrefs::HasKey("quest_start_time_7"));
    quests->ClaimQuestReward(quest);

    const AnalyticsFields questFields{{"story_id", int32_t{1}}, {"quest_id", int32_t{2}}};
    const AnalyticsFields storyFields{{"story_id", int32_t{1}}};
    EXPECT_EQ(tracker.FieldsOf("unlock_story"), std::vector<AnalyticsFields>{storyFields});
    EXPECT_EQ(tracker.FieldsOf("unlock_quest"), std::vector<AnalyticsFields>{questFields});
    ASSERT_EQ(tracker.FieldsOf("complete_quest").size(), 1u);
    EXPECT_EQ(tracker.FieldsOf("collect_quest"), std::vector<AnalyticsFields>{questFields});
    ASSERT_EQ(tracker.FieldsOf("earn_virtual_currency").size(), 1u);
    // The source is the last field and joins story and quest number: story 1, quest 2 gives
    // "reward_1_2".
    EXPECT_EQ(tracker.FieldsOf("earn_virtual_currency")[0].back().second,
              AnalyticsValue(std::string("reward_1_2")));
    // The story has a single quest, so claiming it completes the story too.
    EXPECT_EQ(tracker.FieldsOf("complete_story").size(), 1u);
    // The loaded quest points to the local lock, so it must not stay in the database after this
    // test.
    platform::AssetDatabase::Reset();
}

class TestBuildingSO : public BuildingSO {
public:
    explicit TestBuildingSO(ItemIds id) { m_id = id; }
};

// A quest for a key lock repaired before it came, or for a building the city
// has, can never count again: it is done once discovered. One asking for
// what is not there yet waits for it.
TEST_F(QuestManagerTest, AQuestForWhatStandsAlreadyIsDoneOnceDiscovered) {
    MissionConfig mission;
    // A lock counts as repaired when its mission's node index and its unlock type are both among
    // the player's unlocks, here 3 and Open1.
    mission.m_worldMapNodeIndex = 3;
    RepairKeyLockDefinitionSO repaired;
    repaired.m_addUnlockToMission = &mission;
    repaired.m_missionUnlockType = MissionUnlockTypes::Open1;
    // The same mission with another type, so a check of the node index alone would wrongly take
    // this lock for repaired.
    RepairKeyLockDefinitionSO broken = repaired;
    broken.m_missionUnlockType = MissionUnlockTypes::Open2;
    player->UserUnlockData().AddUnlockInLevel(3, MissionUnlockTypes::Open1);
    const TestBuildingSO storage(ItemIds::StorageLevel1);
    const TestBuildingSO workshop(ItemIds::WoodworkingLevel1);
    // Puts the storage building into the city; the workshop is left out, so its quest has to wait.
    player->CityData().AddBuildingData(std::make_unique<BuildingData>(
        "storage", 10, 10, &storage, false, std::vector<std::unique_ptr<CityItemData>>{}, nullptr));

    QuestSO* lockDone = Quest(1, 1, QuestTypes::KeyLock, 1);
    lockDone->m_missionUnlockDefinition = &repaired;
    QuestSO* lockToDo = Quest(2, 1, QuestTypes::KeyLock, 1);
    lockToDo->m_missionUnlockDefinition = &broken;
    QuestSO* built = Quest(3, 1, QuestTypes::Build, 1, &storage);
    QuestSO* toBuild = Quest(4, 1, QuestTypes::Build, 1, &workshop);
    Story(1, {lockDone, lockToDo, built, toBuild});
    UseStories();
    for (const QuestSO* quest : {lockDone, lockToDo, built, toBuild})
        quests->DiscoverQuest(quest, nullptr);

    // No repair or build was reported to the manager, so the completion can only come from the
    // discovery.
    EXPECT_TRUE(quests->IsQuestCompleted(lockDone));
    EXPECT_TRUE(quests->IsQuestCompleted(built));
    EXPECT_FALSE(quests->IsQuestCompleted(lockToDo));
    EXPECT_FALSE(quests->IsQuestCompleted(toBuild));
    // Listeners hear of these completions as well, in the order of discovery.
    EXPECT_EQ(listener.completed, (std::vector<const QuestSO*>{lockDone, built}));
    EXPECT_TRUE(quests->ClaimQuestReward(lockDone));
}

TEST_F(QuestManagerTest, BrokenQuestDefinitionsAreReportedWithTheirField) {
    // `body` holds the JSON fields after the type, and `field` is the field the first error must
    // name; it is empty when the error concerns the asset's name.
    struct Case {
        const char* file;
        const char* body;
        const char* field;
    };
    // Each row breaks one rule: id 39 is one above the highest, "Fly" is no quest type, a target
    // of 0 is too low, the name says story 2 while the field says 1, and "Gold" is no item
    // category.
    const Case cases[] = {
        {"Story1Quest1", R"("m_questId": 39, "m_storyId": 1, "m_questType": "Kill",
           "m_targetQuantity": 1)",
         "m_questId"},
        {"Story1Quest1", R"("m_questId": 1, "m_storyId": 1, "m_questType": "Fly",
           "m_targetQuantity": 1)",
         "m_questType"},
        {"Story1Quest1", R"("m_questId": 1, "m_storyId": 1, "m_questType": "Kill",
           "m_targetQuantity": 0)",
         "m_targetQuantity"},
        {"Story2Quest1", R"("m_questId": 1, "m_storyId": 1, "m_questType": "Kill",
           "m_targetQuantity": 1)",
         ""},
        {"Story1Quest1", R"("m_questId": 1, "m_storyId": 1, "m_questType": "Collect",
           "m_targetQuantity": 1, "m_itemCategories": ["Gold"])",
         "m_itemCategories"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Several rows reuse the key Story1Quest1, so the database is emptied for each row to read
        // its own file.
        platform::AssetDatabase::Reset();
        WriteFile(std::string("definitions/quests/") + c.file + ".json",
                  std::string(R"({ "type": "QuestSO", )") + c.body + "}");
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        platform::ContentErrors errors;
        EXPECT_EQ(platform::AssetDatabase::Load<QuestSO>(std::string("quests/") + c.file, &errors),
                  nullptr);
        // Stops here when nothing was reported, because the lines below read the first error.
        ASSERT_FALSE(errors.Empty());
        EXPECT_NE(errors[0].file.find(c.file), std::string::npos) << errors[0].ToString();
        EXPECT_EQ(errors[0].field, c.field) << errors[0].ToString();
        // Leaves the next row with no file but its own.
        std::filesystem::remove_all(Root() / "definitions");
    }
    platform::AssetDatabase::Reset();
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The stories the tutorial and the first missions use load without a
// reported field, each quest once, in an order that starts with the quest
// the city's tutorial discovers.
TEST(ShippedQuestsTest, StoriesLoadCleanlyAndStartWithTheTutorialsQuest) {
    platform::AssetDatabase::SetDefinitionsFolder(std::string(SURVIVOR_ASSETS_DIR) +
                                                  "/definitions");
    platform::ContentErrors errors;
    std::vector<const StorySO*> stories;
    for (const std::string& key : platform::AssetDatabase::Keys(QuestManager::STORIES_KIND)) {
        // The folder mixes quests and stories. Everything is loaded so that errors in either are
        // collected, and the cast then keeps the stories.
        const platform::ScriptableObject* asset = platform::AssetDatabase::LoadAny(key, &errors);
        if (const auto* story = dynamic_cast<const StorySO*>(asset))
            stories.push_back(story);
    }
    for (const std::string& key : platform::AssetDatabase::Keys("dialogs"))
        EXPECT_NE(platform::AssetDatabase::Load<DialogSO>(key, &errors), nullptr) << key;
    for (const auto& error : errors)
        ADD_FAILURE() << error.ToString();
    // The search for the first story below dereferences its result, which needs at least one
    // story.
    ASSERT_FALSE(stories.empty());
    // One set spans all stories, so a quest listed twice fails whether it repeats within a story
    // or across two.
    std::set<int> ids;
    for (const StorySO* story : stories)
        for (const QuestSO* quest : story->m_quests)
            EXPECT_TRUE(ids.insert(quest->QuestIdValue()).second) << quest->QuestIdName();
    // Picks the lowest story id instead of relying on the order in which the keys come.
    const StorySO* first = *std::min_element(
        stories.begin(), stories.end(),
        [](const StorySO* a, const StorySO* b) { return a->m_storyId < b->m_storyId; });
    EXPECT_EQ(first->m_storyId, 1);
    EXPECT_EQ(first->m_quests.front()->QuestIdName(), "Story1Quest1");
    platform::AssetDatabase::Reset();
}

}  // namespace
}  // namespace game
