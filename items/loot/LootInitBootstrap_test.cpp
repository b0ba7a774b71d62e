/*
 * Runs loot generation in a simulated engine and checks what it leaves behind: inventory content,
 * entity state, the level's saved state, event chest files, logs and callbacks. The fixture
 * prepares two items, a table holding both, options with three rolls and a player; tests that need
 * a level, an event scene or a survivor with a loot bonus add them before generating. Most tests
 * build a chest, give it options, start the generation and read the reported outcome, while others
 * call the static fill, bonus and level functions directly. Entity registry and reward history are
 * static, so they are reset around each test. Random results are pinned by a scoped seed or
 * checked by bounds wide enough for chance.
 */
#include "items/loot/LootInitBootstrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "core/data/EncryptionUtility.h"
#include "core/grid/GridEntity.h"
#include "core/pools/AssetLoader.h"
#include "core/pools/PoolManager.h"
#include "core/pools/Prefabs.h"
#include "flow/GameInitBootstrap.h"
#include "flow/LevelInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/loot/LootSaveSystem.h"
#include "items/loot/LootTableSO.h"
#include "needs/LootableInventory.h"
#include "platform/io/Application.h"
#include "platform/io/File.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/AliveEntity.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogType;
using Contents = std::map<ItemIds, int>;

// An item built in memory: the constructor writes the inherited fields itself, so no item asset
// has to be loaded.
class LootItemSO : public InventoryItemSO {
public:
    LootItemSO(ItemIds id, game::Rarity rarity) {
        m_id = id;
        m_rarity = rarity;
        // 50 lies above what any test puts into one inventory (at most 8 items), so the stack
        // limit never cuts a fill short.
        m_maxStackPerSlot = 50;
    }
};

// Gives 0 for an item that is absent, so counts can be added up without first checking that each
// item was rolled.
int CountOf(const Contents& contents, ItemIds id) {
    const auto it = contents.find(id);
    return it != contents.end() ? it->second : 0;
}

// Sums quantities by item id, which makes two inventories equal when they hold the same items,
// however these are spread over slots. Empty slots leave no entry, so an inventory without items
// gives an empty map.
Contents ContentsOf(const Inventory& inventory) {
    Contents contents;
    for (const auto& slot : inventory.GetSlots()) {
        if (!slot->IsEmpty())
            contents[slot->InventoryItem()->Id()] += slot->Quantity();
    }
    return contents;
}

// The same sum for slots read back from an event file. Null entries are passed over here, as the
// list does not come from an inventory.
Contents ContentsOf(const std::vector<std::unique_ptr<InventorySlot>>& slots) {
    Contents contents;
    for (const auto& slot : slots) {
        if (slot != nullptr && !slot->IsEmpty())
            contents[slot->InventoryItem()->Id()] += slot->Quantity();
    }
    return contents;
}

// A pool of one lootable chest under the asset id of its template.
class ChestPoolInfo : public ICreatePoolInfo {
public:
    // Must equal the asset id the pool test puts in its AssetReference, because that id is what
    // leads a request to this pool.
    std::string GetPoolId() const override { return "templates/LootChest"; }
    std::string ReadableName() const override { return "LootChest"; }
    // With one instance and a policy of returning null when full, a second request can only be
    // served by recycling the first chest. That is what lets the pool test compare pointers.
    int GetPoolSize() const override { return 1; }
    PoolFullPolicies GetFullPolicy() const override { return PoolFullPolicies::ReturnNull; }
    // Reports before it returns and hands over the prefab's own component, whatever the
    // instantiate flag says. A missing prefab, or one without the component, is reported as
    // (false, null).
    void LoadInstance(InstanceLoaded instanceLoaded, bool /*instantiate*/) const override {
        platform::GameObject* prefab = Prefabs::Get("LootChest");
        auto* instance = prefab != nullptr ? prefab->GetComponent<LootInitBootstrap>() : nullptr;
        instanceLoaded(instance != nullptr, instance);
    }
};

// The template leaves m_autoGenerateLootOnStart out, so it keeps its default of false and a
// generation starts only when the creating call asks for one.
constexpr const char* kChestTemplate = R"({ "name": "LootChest", "components": [
    { "type": "ServerEntity" }, { "type": "LootableInventory" },
    { "type": "LootInitBootstrap", "m_useForPool": true } ] })";

// What the callback of one generation reported.
struct Outcome {
    // A count instead of a flag, so that a callback run twice fails a test just as one that never
    // came.
    int calls = 0;
    bool success = false;
};

// Tests without MakeLevel run with no level, so their chests have no default loot to fall back on
// and need SetLootOptions.
class LootInitBootstrapTest : public platform::testkit::EngineTest {
protected:
    // The base set-up comes first, since the scene objects and the data path below build on it.
    void SetUp() override {
        EngineTest::SetUp();
        ServerEntities::ResetAll();
        LootTableSO::RunOnStart();
        // Event chest files are written below the fixture's root, not in the user's real data
        // folder.
        platform::Application::SetPersistentDataPath(Root() / "data");

        auto* database = GameObject::Create("Database")->AddComponent<ItemDatabase>();
        database->SetItems({&m_cloth, &m_rope});
        database->Init();

        // Both entries override their quantity with 1, so one successful roll yields one item and
        // the total in an inventory equals the number of rolls: 3 rolls give cloth + rope = 3.
        m_table.m_type = LootTableType::Fixed;
        const GameItemSO* items[] = {&m_cloth, &m_rope};
        for (const GameItemSO* item : items) {
            LootTableItem entry;
            entry.m_entry = item;
            entry.m_overrideQuantity = true;
            entry.m_quantity = 1;
            m_table.m_fixedItems.push_back(entry);
        }
        m_options = TableOptions(3);

        m_player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        // The 4 is the player's level; the loot level test expects it back from UsePlayerLevel.
        m_player->SetupPlayer(true, 0, "Player", "", 4, 0.0f, Teams::None);
    }
    // The statics are cleared after the base teardown, so that entries left or made while the
    // scene goes away do not reach the next test.
    void TearDown() override {
        EngineTest::TearDown();
        ServerEntities::ResetAll();
        LootTableSO::RunOnStart();
        platform::Application::SetPersistentDataPath({});
    }

    // The options keep a pointer to m_table, so they are valid only as long as the fixture. A
    // single weighted entry leaves nothing to chance: its number of rolls is always the one
    // picked. The loot level is fixed at 0.
    LootOptions TableOptions(int rolls) {
        LootOptions options;
        options.SetLootTable(&m_table);
        options.SetWeightedRolls({LootOptions::RollsWeightedData(rolls, 1.0f)});
        options.LootLevel() = {AdaptableLevelModes::UseFixedLevel, 0};
        return options;
    }

    // The entity type is a parameter so that a test can build a creature that is its own body
    // (AliveEntity) with otherwise the same components.
    template <class Entity = ServerEntity>
    LootInitBootstrap* MakeChest(const std::string& localId, bool eventChest = false,
                                 bool deadBody = false) {
        GameObject* go = GameObject::Create("Chest " + localId);
        // The object stays inactive until its id, kind and flags are set. Switched on earlier, its
        // components could wake with an empty id or without the event or body flag.
        go->SetActive(false);
        auto* entity = go->AddComponent<Entity>();
        entity->SetLocalId(localId);
        // The level store keeps only entities of a known kind.
        entity->SetType(ItemIds::Tier1Chest);
        go->AddComponent<GridEntity>();
        auto* lootable = go->AddComponent<LootableInventory>();
        // Together with the icon below this makes emptiness visible from outside: the grid entity
        // shows EmptyChest for an empty inventory and Chest for a filled one.
        lootable->m_disableModes = LootableInventory::DisableModes::DisableIfEmpty;
        lootable->m_emptyIconType = EntityIconType::EmptyChest;
        auto* loot = go->AddComponent<LootInitBootstrap>();
        loot->SetEventChest(eventChest);
        loot->m_deadBodyLoot = deadBody;
        go->SetActive(true);
        return loot;
    }
    static ServerEntity* EntityOf(const LootInitBootstrap* loot) {
        return loot->GetComponent<ServerEntity>();
    }

    // The level points at m_config and does not copy it, so a test can still change the
    // configuration and later reads see the change. It also supplies the default loot for chests
    // without options of their own.
    LevelInitBootstrap* MakeLevel() {
        auto* level = GameObject::Create("Level")->AddComponent<LevelInitBootstrap>();
        level->m_loadedLevelConfig = &m_config;
        return level;
    }

    // With nothing to wait for, the generation ends inside this call and the outcome can be read
    // at once. If the game is not ready, calls is still 0 on return and the test has to run
    // frames.
    std::shared_ptr<Outcome> Generate(LootInitBootstrap* loot) {
        // Shared with the callback, which may run frames later, so the result stays valid no
        // matter which side lets go of it first.
        auto outcome = std::make_shared<Outcome>();
        loot->GenerateLoot(m_player, [outcome](bool success, InitBootstrap*) {
            ++outcome->calls;
            outcome->success = success;
        });
        return outcome;
    }

    // The active scene's name serves as the event id: chest-7 filled here is stored under EventA
    // and chest-7.
    void MakeEventScene() {
        platform::SceneManager::SetActiveScene(platform::SceneManager::CreateScene("EventA"));
    }

    // A survivor for the player whose LootBonusChance is `chance`.
    void GiveBonusChance(float chance) {
        // The stat's range is 0 to 1, so a chance of 1 makes the bonus certain and 0 rules it out.
        // Each call makes a new survivor and puts it in place of the player's previous one, so a
        // test may change the chance midway.
        m_bonusStat.m_actorStatType = ActorStatTypes::LootBonusChance;
        m_bonusStat.m_minValue = 0.0f;
        m_bonusStat.m_maxValue = 1.0f;
        GameObject* go = GameObject::Create("Survivor");
        auto* stats = go->AddComponent<ActorStatModule>();
        const std::vector<SerializableActorStats> list = {{&m_bonusStat, chance}};
        stats->Initialize(&list, nullptr);
        m_player->SetSurvivor(go->AddComponent<Survivor>());
    }

    // The rarities differ on purpose: a query for R1 alone matches cloth and not rope, so rope in
    // such a fill shows that a bonus raised the rarity.
    LootItemSO m_cloth{ItemIds::Cloth, Rarity::R1};
    LootItemSO m_rope{ItemIds::Rope, Rarity::R2};
    // Declared after the items and before the options: members are destroyed in reverse order, so
    // neither the options nor the table outlive what they point to.
    LootTableSO m_table;
    LevelConfigAsset m_config;
    LootOptions m_options;
    ActorStatSO m_bonusStat;
    SurvivorPlayer* m_player = nullptr;
};

// The chest gets no options, so its three items come from the level's default chest loot.
TEST_F(LootInitBootstrapTest, FillsOnceMarksItsEntityFilledAndAReloadedLevelDoesNotFillAgain) {
    m_config.m_defaultChestLoot = TableOptions(3);
    LevelInitBootstrap* level = MakeLevel();
    LootInitBootstrap* chest = MakeChest("chest-1");

    const auto outcome = Generate(chest);
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_TRUE(outcome->success);
    EXPECT_TRUE(chest->HasFinished());
    const Contents filled = ContentsOf(*chest->GetInventory());
    EXPECT_EQ(CountOf(filled, ItemIds::Cloth) + CountOf(filled, ItemIds::Rope), 3);
    // The mark has to be in both places: on the live entity, and in the level's saved record
    // below, which is the one that outlasts the object.
    EXPECT_EQ(EntityOf(chest)->LocalEntityData().state, LootInitBootstrap::FILLED_STATE);
    MatchEntityData saved;
    ASSERT_TRUE(level->m_levelData.GetEntity("chest-1", saved));
    EXPECT_EQ(saved.state, LootInitBootstrap::FILLED_STATE);
    EXPECT_EQ(chest->GetComponent<GridEntity>()->Icon(), EntityIconType::Chest);

    {
        LogCapture log;
        // A finished chest refuses a second generation with an error; comparing the content shows
        // that the refusal neither adds nor removes items.
        chest->GenerateLoot(m_player, nullptr);
        EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] Can't generate loot in: Chest chest-1"));
        EXPECT_EQ(ContentsOf(*chest->GetInventory()), filled);
    }

    // The level is left and entered again: its saved state comes back, the
    // chest is made anew.
    const LevelConfigData savedState = level->m_levelData;
    // savedState is a copy, so destroying the level does not touch it.
    platform::Object::DestroyImmediate(chest->gameObject());
    platform::Object::DestroyImmediate(level->gameObject());
    level = MakeLevel();
    // The state goes back before the chest is made, so the new entity can find the record that
    // says it is filled.
    level->m_levelData = savedState;
    chest = MakeChest("chest-1");
    LogCapture log;
    const auto reloaded = Generate(chest);
    EXPECT_EQ(reloaded->calls, 1);
    EXPECT_TRUE(reloaded->success);
    // Finding the chest already filled counts as success, but its old content does not come back:
    // only event chests keep theirs, in their file.
    EXPECT_TRUE(chest->GetInventory()->IsEmpty());
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    EXPECT_EQ(chest->GetComponent<GridEntity>()->Icon(), EntityIconType::EmptyChest);
}

TEST_F(LootInitBootstrapTest, ABodyIsFilledButLeftOutOfTheLevelState) {
    // Only the chest defaults are set, which is enough for a body to be filled as well.
    m_config.m_defaultChestLoot = TableOptions(2);
    LevelInitBootstrap* level = MakeLevel();
    LootInitBootstrap* body = MakeChest("body-1", false, true);
    EXPECT_TRUE(Generate(body)->success);
    EXPECT_FALSE(body->GetInventory()->IsEmpty());
    MatchEntityData saved;
    EXPECT_FALSE(level->m_levelData.GetEntity("body-1", saved));

    // Pooled and set up again: recycling lets an entity save, the body's
    // set-up takes that back.
    ServerEntity* entity = EntityOf(body);
    // The loot component's recycle empties the inventory and deactivates the object, so the object
    // is switched on again and the id given anew before the second generation.
    body->Recycle(false);
    entity->Recycle(false);
    EXPECT_TRUE(entity->CanBeSavedLocally());
    body->gameObject()->SetActive(true);
    entity->SetLocalId("body-1");
    EXPECT_TRUE(Generate(body)->success);
    // Even a direct request to save writes no record, because the generation has just withdrawn
    // the permission that recycling had restored.
    entity->SaveLocalEntityState(&level->m_levelData);
    EXPECT_FALSE(level->m_levelData.GetEntity("body-1", saved));
}

// A creature whose own object is its lootable body (the shipped zombie,
// wolf and rabbit): its entity still saves the creature's death, or a killed
// creature would be alive again on the next visit.
TEST_F(LootInitBootstrapTest, ACreatureThatIsItsOwnBodyStillSavesItsDeath) {
    m_config.m_defaultChestLoot = TableOptions(2);
    LevelInitBootstrap* level = MakeLevel();
    // The entity class is the only difference in set-up from the body of the test before. It
    // decides whether the object stands in for a creature or is the creature.
    LootInitBootstrap* body = MakeChest<AliveEntity>("zombie-1", false, true);
    ServerEntity* entity = EntityOf(body);
    EXPECT_TRUE(entity->CanBeSavedLocally());
    EXPECT_TRUE(Generate(body)->success);
    entity->SaveLocalDeath(&level->m_levelData);
    MatchEntityData saved;
    ASSERT_TRUE(level->m_levelData.GetEntity("zombie-1", saved));
    EXPECT_TRUE(saved.DiedInRecord());
}

TEST_F(LootInitBootstrapTest, AnEventChestKeepsTheSameItemsThroughItsFile) {
    MakeEventScene();
    m_options.m_useFixedItems = true;
    // The record's fixed slot of 5 ropes is placed before the 3 rolls, so the chest holds 8 items,
    // of which 5 to 8 are ropes.
    m_options.FixedItems().push_back(std::make_unique<InventorySlot>(
        InventorySlotType::All, &m_rope, 5, Rarity::R2, 0.5f, nullptr));

    LootInitBootstrap* first = MakeChest("chest-7", true);
    first->SetLootOptions(&m_options);
    {
        platform::Random::ScopedSeed seed(1);
        EXPECT_TRUE(Generate(first)->success);
    }
    const Contents filled = ContentsOf(*first->GetInventory());
    EXPECT_GE(CountOf(filled, ItemIds::Rope), 5);
    ASSERT_TRUE(LootSaveSystem::InventoryExists("EventA", "chest-7"));
    std::vector<std::unique_ptr<InventorySlot>> stored;
    ASSERT_TRUE(LootSaveSystem::TryLoadInventory("EventA", "chest-7", stored));
    EXPECT_EQ(ContentsOf(stored), filled);

    // Taking from the chest leaves the options' fixed slot alone.
    first->GetInventory()->GetSlot(0)->SetQuantity(1);
    // Had the chest taken the record's own slot, the 5 would read 1 now and each later chest with
    // these options would start from a used stack.
    EXPECT_EQ(m_options.FixedItems()[0]->Quantity(), 5);

    platform::Object::DestroyImmediate(first->gameObject());
    // Each rolled reward enters this history, so an unchanged size shows that the content came
    // from the file.
    const size_t recentBefore = LootTableSO::RecentRewards().size();
    LootInitBootstrap* again = MakeChest("chest-7", true);
    again->SetLootOptions(&m_options);
    {
        // A seed other than the first one: if the chest rolled again, equal content could not be
        // put down to the same random sequence.
        platform::Random::ScopedSeed seed(2);
        EXPECT_TRUE(Generate(again)->success);
    }
    EXPECT_EQ(ContentsOf(*again->GetInventory()), filled);
    EXPECT_EQ(LootTableSO::RecentRewards().size(), recentBefore);  // nothing was rolled
}

// Copying a fixed slot must also give the stack a new item id. Two chests are filled from one
// record to show that no id is shared between them or with the record.
TEST_F(LootInitBootstrapTest, ChestsFilledFromOneFixedSlotGetStacksOfTheirOwn) {
    m_options.m_useFixedItems = true;
    m_options.FixedItems().push_back(std::make_unique<InventorySlot>(
        InventorySlotType::All, &m_rope, 2, Rarity::R2, 1.0f, nullptr));
    const std::string recordId = m_options.FixedItems()[0]->InventoryItemData()->Id();
    std::vector<std::string> ids;
    platform::LogCapture log;
    for (const char* localId : {"chest-a", "chest-b"}) {
        LootInitBootstrap* chest = MakeChest(localId);
        chest->SetLootOptions(&m_options);
        ASSERT_TRUE(Generate(chest)->success);
        for (const auto& slot : chest->GetInventory()->GetSlots())
            if (!slot->IsEmpty())
                ids.push_back(slot->InventoryItemData()->Id());
    }
    // At least one stack from each chest; with fewer ids the comparison below would prove nothing.
    ASSERT_GE(ids.size(), 2u);
    for (const std::string& id : ids)
        EXPECT_NE(id, recordId);
    // Sorting puts equal ids side by side, where adjacent_find detects a pair.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "no stack is shared";
    EXPECT_FALSE(log.Contains(platform::LogType::Error, "Can't generate a new id"));
}

// An existing file wins even if it holds no items. Treating it like a missing file would refill a
// chest that the player has already emptied.
TEST_F(LootInitBootstrapTest, AnEventChestWhoseFileHoldsOnlyEmptySlotsIsUsedUp) {
    MakeEventScene();
    InventorySlot empty(InventorySlotType::All, nullptr, 0, Rarity::R1, 1.0f, nullptr);
    ASSERT_TRUE(LootSaveSystem::SaveInventory("EventA", "chest-e", {&empty}));
    LootInitBootstrap* chest = MakeChest("chest-e", true);
    chest->SetLootOptions(&m_options);
    auto* lootable = chest->GetComponent<LootableInventory>();
    int emptied = 0;
    // Subscribed before the generation, as the restore that might raise the event happens inside
    // it.
    lootable->m_eventWhenEmpty.Subscribe(this, [&emptied]() { ++emptied; });

    EXPECT_TRUE(Generate(chest)->success);
    EXPECT_TRUE(chest->GetInventory()->IsEmpty());
    // Restored content is no looting: the scene's empty event stays quiet.
    EXPECT_EQ(emptied, 0);
    // The empty history shows that the chest did not roll and then lose the result.
    EXPECT_TRUE(LootTableSO::RecentRewards().empty());
}

TEST_F(LootInitBootstrapTest, ACorruptOrUnreadableEventFileIsReportedAndTheChestRefilled) {
    MakeEventScene();
    // Each case gets one stage further before it fails: decoding, decrypting, parsing, then
    // reading the slots. Four Base64 characters, for example, decode to 3 bytes, which is no whole
    // cipher block.
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"not Base64", "%%% not a cipher text %%%"},
        {"not whole blocks", "AAAA"},
        {"not JSON", EncryptionUtility::Encrypt("{\"InventorySlots\":[")},
        {"wrong shape", EncryptionUtility::Encrypt(R"({"InventorySlots":[{"m_slotType":"x"}]})")},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A chest id for each case, so that no case meets the file its predecessor repaired.
        const std::string chestId = "chest-c" + std::to_string(index++);
        const auto path = LootSaveSystem::GetFilePath("EventA", chestId);
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(platform::File::WriteAtomic(path, c.content));

        LootInitBootstrap* chest = MakeChest(chestId, true);
        chest->SetLootOptions(&m_options);
        LogCapture log;
        const auto outcome = Generate(chest);
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_TRUE(outcome->success);
        // The error names the file by event and chest, for the first case EventA_chest-c0, while
        // the generation itself still reports success.
        EXPECT_TRUE(log.Contains(LogType::Error, "EventA_" + chestId));
        const Contents filled = ContentsOf(*chest->GetInventory());
        EXPECT_FALSE(filled.empty());
        // The refill was written over the broken file.
        std::vector<std::unique_ptr<InventorySlot>> stored;
        EXPECT_TRUE(LootSaveSystem::TryLoadInventory("EventA", chestId, stored));
        EXPECT_EQ(ContentsOf(stored), filled);
    }
}

// Whatever goes wrong, the callback runs once with false and the component counts as finished.
// Otherwise code waiting for the chest would wait forever.
TEST_F(LootInitBootstrapTest, TheBootstrapAlwaysFinishesAndReportsWhatWentWrong) {
    MakeEventScene();
    // Default options have neither fixed items nor a table, so they are refused even though a
    // record was given.
    LootOptions unusable;
    const struct {
        const char* name;
        const char* localId;
        bool eventChest;
        LootOptions* options;
        const char* error;
    } cases[] = {
        {"no options", "chest-a", false, nullptr,
         "no lootOptions hasn't been set in: Chest chest-a"},
        {"unusable options", "chest-b", false, &unusable,
         "there isn't fixed items neither a loot table assigned: Chest chest-b Fixed Items: False "
         "Loot TABLE: False"},
        {"no local id", "", false, &m_options, "Entity failed to be registered in the client"},
        {"event chest without local id", "", true, &m_options,
         "Entity failed to be registered in the client"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LootInitBootstrap* chest = MakeChest(c.localId, c.eventChest);
        // Without this call and without a level there is nowhere to take options from, which is
        // the first case.
        if (c.options != nullptr)
            chest->SetLootOptions(c.options);
        LogCapture log;
        const auto outcome = Generate(chest);
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_FALSE(outcome->success);
        EXPECT_TRUE(chest->HasFinished());
        EXPECT_FALSE(chest->IsRunning());
        EXPECT_TRUE(log.Contains(LogType::Error, c.error));
        // Nothing was made, so nothing is marked made.
        EXPECT_EQ(EntityOf(chest)->LocalEntityData().state, MatchEntityData::DEFAULT_STATE);
        EXPECT_TRUE(chest->GetInventory()->IsEmpty());
        // The cases share one scene, and the last two use the same empty id, so each chest is
        // removed before the next is made.
        platform::Object::DestroyImmediate(chest->gameObject());
    }
}

// An unfinished GameInitBootstrap in the scene makes the chest wait. The other tests have none,
// which is why their generations run at once.
TEST_F(LootInitBootstrapTest, WaitsForTheStartUpAndSurvivesBeingSwitchedOffMeanwhile) {
    auto* startUp = GameObject::Create("Game")->AddComponent<GameInitBootstrap>();
    LootInitBootstrap* chest = MakeChest("chest-w");
    chest->SetLootOptions(&m_options);
    const auto outcome = Generate(chest);
    Frames(3);
    EXPECT_EQ(outcome->calls, 0);
    EXPECT_TRUE(chest->IsRunning());

    // Switching the object off must not lose the pending generation: it stays running, reports
    // nothing in the meantime and goes on once the object is active again.
    chest->gameObject()->SetActive(false);
    Frames(2);
    chest->gameObject()->SetActive(true);
    EXPECT_TRUE(chest->IsRunning());
    EXPECT_EQ(outcome->calls, 0);

    startUp->StartInit(nullptr);
    ASSERT_TRUE(startUp->HasFinished());
    // After the start-up has finished the chest needs no further call; it notices by itself within
    // the next frames and reports exactly once.
    EXPECT_TRUE(platform::Engine::RunUntil([&] { return outcome->calls > 0; }, 5, 0.02f));
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_TRUE(outcome->success);
    EXPECT_FALSE(chest->GetInventory()->IsEmpty());
}

TEST_F(LootInitBootstrapTest, WaitsWhileASceneLoads) {
    WriteFile("scenes/Next.json", R"({"objects": [ {"name": "Here"} ]})");
    GameObject* loaderObject = GameObject::Create("Loader");
    GameObject::DontDestroyOnLoad(loaderObject);
    auto* loader = loaderObject->AddComponent<LoadingInitBootstrap>();
    // What the fill needs stays across the scene change.
    GameObject::DontDestroyOnLoad(ItemDatabase::Instance()->gameObject());
    GameObject::DontDestroyOnLoad(m_player->gameObject());
    loader->SetSceneToLoad("Next");
    // The loader must be running before the chest is asked to generate, or the chest would find
    // nothing to wait for.
    loader->StartInit(nullptr);
    ASSERT_TRUE(loader->IsRunning());

    LootInitBootstrap* chest = MakeChest("chest-l");
    // The chest is kept as well; a normal scene object would be destroyed by the very load it is
    // waiting for.
    GameObject::DontDestroyOnLoad(chest->gameObject());
    chest->SetLootOptions(&m_options);
    const auto outcome = Generate(chest);
    EXPECT_EQ(outcome->calls, 0);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return outcome->calls > 0; }, 20, 0.02f));
    EXPECT_TRUE(loader->HasFinished());
    EXPECT_TRUE(outcome->success);
    EXPECT_FALSE(chest->GetInventory()->IsEmpty());
}

TEST_F(LootInitBootstrapTest, SeededFillsAreReproducible) {
    m_options = TableOptions(8);
    // Recent awards influence later rolls, so the history and both item counters are reset first.
    // With them left over, one seed could give two results.
    auto fill = [&](int seed) {
        // The same history of recent awards for every fill.
        LootTableSO::RunOnStart();
        m_cloth.SetTimesAwardedRecently(0);
        m_rope.SetTimesAwardedRecently(0);
        // A copy for each fill, because GenerateLootLogic changes the record it is given.
        LootOptions options = m_options;
        Inventory inventory(InventoryTypes::None, 0, "Target", 0);
        platform::Random::ScopedSeed scoped(seed);
        LootInitBootstrap::GenerateLootLogic(&options, inventory, m_player, nullptr, false);
        return ContentsOf(inventory);
    };
    const Contents first = fill(5);
    EXPECT_EQ(CountOf(first, ItemIds::Cloth) + CountOf(first, ItemIds::Rope), 8);
    EXPECT_EQ(fill(5), first);
    bool anyDiffers = false;
    // Eight rolls over two items give only nine possible contents, so two seeds may agree by
    // chance. One difference among seeds 6 to 11 is enough.
    for (int seed = 6; seed < 12 && !anyDiffers; ++seed)
        anyDiffers = fill(seed) != first;
    EXPECT_TRUE(anyDiffers);
}

TEST_F(LootInitBootstrapTest, TheLootBonusCanTurnOneRollIntoABetterOne) {
    // The plain rolls ask for R1 only (cloth); a rarity raise reaches the rope.
    m_options.SetItemQuery(ItemQuery(ItemCategories::None, Rarity::R1, false));
    auto fills = [&] {
        int withRope = 0;
        for (int seed = 0; seed < 40; ++seed) {
            Inventory inventory(InventoryTypes::None, 0, "Target", 0);
            platform::Random::ScopedSeed scoped(seed);
            LootInitBootstrap::GenerateLootLogic(&m_options, inventory, m_player, nullptr, false);
            const Contents contents = ContentsOf(inventory);
            const int rope = CountOf(contents, ItemIds::Rope);
            const int cloth = CountOf(contents, ItemIds::Cloth);
            // The bonus replaces one of the three rolls and does not add a fourth.
            EXPECT_EQ(rope + cloth, 3) << "seed " << seed;
            EXPECT_LE(rope, 1) << "only the bonus roll may be better, seed " << seed;
            withRope += rope;
        }
        return withRope;
    };
    GiveBonusChance(0.0f);
    EXPECT_EQ(fills(), 0);
    GiveBonusChance(1.0f);
    const int withRope = fills();
    EXPECT_GT(withRope, 5);
    // Each fill adds 0 or 1, so the number is that of fills with rope, out of 40. About half of
    // the sure bonuses raise the level and leave the query at R1, which can give only cloth, so
    // the number has to stay well below 40.
    EXPECT_LT(withRope, 35);  // the level raises keep the plain query
}

TEST_F(LootInitBootstrapTest, OptionsWithoutRollsStillGetTheBonusRoll) {
    // The heavy entry gives 0 rolls, and the fixed number is 0 too.
    m_options.SetWeightedRolls(
        {LootOptions::RollsWeightedData(0, 1000.0f), LootOptions::RollsWeightedData(5, 1e-6f)});
    // The second entry is picked about once in a billion draws (1e-6 against 1000), so every fill
    // here starts with 0 rolls.
    for (const float chance : {0.0f, 1.0f}) {
        SCOPED_TRACE(chance);
        GiveBonusChance(chance);
        for (int seed = 0; seed < 10; ++seed) {
            Inventory inventory(InventoryTypes::None, 0, "Target", 0);
            platform::Random::ScopedSeed scoped(seed);
            LootInitBootstrap::GenerateLootLogic(&m_options, inventory, m_player, nullptr, false);
            // With rolls the bonus improves one of them; with none it brings its own, so a sure
            // bonus fills exactly one slot.
            EXPECT_EQ(inventory.GetFilledSlotCount(), chance > 0.0f ? 1 : 0) << "seed " << seed;
        }
    }
}

// Calls the bonus step alone and sorts its results into level +1, level +2, rarity +1 and rarity
// +2.
TEST_F(LootInitBootstrapTest, ASureBonusIsALevelOrRarityRaiseAQuarterOfTheTimeEach) {
    GiveBonusChance(1.0f);
    const Survivor* survivor = m_player->GetSurvivor();
    ItemQuery query(ItemCategories::None, Rarity::R1, false);
    query.SetRarityRange(Rarity::R1, Rarity::R2);
    std::map<std::string, int> kinds;
    platform::Random::ScopedSeed seed(3);
    for (int i = 0; i < 400; ++i) {
        // Starts at 10 each time, so level - 10 is the raise of this one call.
        int level = 10;
        bool flexible = false;
        bool adjusted = false;
        const auto raised =
            LootInitBootstrap::ApplyLootBonuses(&query, survivor, level, flexible, adjusted);
        ASSERT_TRUE(adjusted);
        if (raised == nullptr) {
            EXPECT_FALSE(flexible);
            kinds["level +" + std::to_string(level - 10)]++;
            continue;
        }
        EXPECT_TRUE(flexible);
        EXPECT_EQ(level, 10);
        // R1 has the value 1, so the new minimum less 1 is the raise. Both ends move together: a
        // raise of 1 turns R1 to R2 into R2 to R3.
        const int step = static_cast<int>(raised->MinRarity()) - 1;
        EXPECT_EQ(static_cast<int>(raised->MaxRarity()), 2 + step);
        kinds["rarity +" + std::to_string(step)]++;
    }
    EXPECT_EQ(query.MinRarity(), Rarity::R1);  // the caller's query is never changed
    // A raise of any other size would add a fifth key and fail here.
    ASSERT_EQ(kinds.size(), 4u);
    for (const auto& [kind, count] : kinds) {
        SCOPED_TRACE(kind);
        // 400 draws over four equal kinds give about 100 each with a spread of roughly 9, so 60
        // and 140 leave ample room while still catching uneven odds.
        EXPECT_GT(count, 60);
        EXPECT_LT(count, 140);
    }
}

TEST_F(LootInitBootstrapTest, RarityRaisesStopAtR4AndStartFromNothingWithoutAQuery) {
    GiveBonusChance(1.0f);
    const Survivor* survivor = m_player->GetSurvivor();
    ItemQuery top(ItemCategories::None, Rarity::R4, false);
    // The range starts above the cap on purpose: R5 + 1 is cut to R4, so the raised query's upper
    // end is even lower than that of the query given.
    top.SetRarityRange(Rarity::R4, Rarity::R5);
    bool sawTop = false;
    bool sawNew = false;
    platform::Random::ScopedSeed seed(11);
    // About half of the calls raise the level and return null, so the loop runs 60 times and the
    // two flags make sure that the checks inside were reached.
    for (int i = 0; i < 60; ++i) {
        int level = 0;
        bool flexible = false;
        bool adjusted = false;
        if (auto raised =
                LootInitBootstrap::ApplyLootBonuses(&top, survivor, level, flexible, adjusted)) {
            sawTop = true;
            EXPECT_EQ(raised->MinRarity(), Rarity::R4);
            EXPECT_EQ(raised->MaxRarity(), Rarity::R4);
        }
        if (auto made =
                LootInitBootstrap::ApplyLootBonuses(nullptr, survivor, level, flexible, adjusted)) {
            sawNew = true;
            const int step = static_cast<int>(made->MinRarity());
            // Without a query the bonus makes one: a step of 1 gives R1 to R2, a step of 2 gives
            // R2 to R3, and the result may also be nothing.
            EXPECT_TRUE(step == 1 || step == 2);
            EXPECT_EQ(static_cast<int>(made->MaxRarity()), step + 1);
            EXPECT_TRUE(made->IncludeNothing());
        }
    }
    EXPECT_TRUE(sawTop);
    EXPECT_TRUE(sawNew);

    // None counts as 1, so None + 1 = 2. R4 + 2 = 6 is cut to the cap of 4, and R2 - 5 = -3 is
    // lifted to 1.
    const struct {
        Rarity rarity;
        int amount;
        Rarity max;
        int expected;
    } cases[] = {
        {Rarity::None, 1, Rarity::R4, 2}, {Rarity::R1, 2, Rarity::R4, 3},
        {Rarity::R4, 2, Rarity::R4, 4},   {Rarity::R5, 1, Rarity::R4, 4},
        {Rarity::R2, -5, Rarity::R4, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LootInitBootstrap::IncreaseRarity(c.rarity, c.amount, c.max), c.expected);
}

TEST_F(LootInitBootstrapTest, LootLevelRulesSettleWhatTheyCannotUse) {
    // The two records hold different levels, 7 for enemies and 5 for chests, so each result shows
    // which of them was read.
    m_config.m_defaultEnemyLoot.LootLevel() = {AdaptableLevelModes::UsePlayerLevel, 7};
    m_config.m_defaultChestLoot.LootLevel() = {AdaptableLevelModes::UseFixedLevel, 5};
    LootOptions options;
    // The mode is set afresh for each call, since GetLootLevel may rewrite it in the options.
    auto levelOf = [&](AdaptableLevelModes mode, int value, bool body) {
        options.LootLevel() = {mode, value};
        return LootInitBootstrap::GetLootLevel(m_player, options, nullptr, body);
    };
    EXPECT_EQ(levelOf(AdaptableLevelModes::UseFixedLevel, 9, false), 9);
    EXPECT_EQ(levelOf(AdaptableLevelModes::UsePlayerLevel, 9, false), 4);
    // No level exists yet, so the rule falls back to the player's level. MakeLevel must therefore
    // stay below this line.
    EXPECT_EQ(levelOf(AdaptableLevelModes::UseMissionConfig, 9, false), 4);  // no level
    {
        LogCapture log;
        EXPECT_EQ(levelOf(AdaptableLevelModes::None, 9, false), 4);
        EXPECT_EQ(options.LootLevel().m_levelMode, AdaptableLevelModes::UsePlayerLevel);
        EXPECT_TRUE(log.Contains(LogType::Warning, "It will be changed to UsePlayerLevel."));
    }

    MakeLevel();
    EXPECT_EQ(levelOf(AdaptableLevelModes::UseMissionConfig, 9, false), 5);
    // The value is an offset here: 5 from the chest record + 2 = 7. The enemy record would have
    // given 9.
    EXPECT_EQ(levelOf(AdaptableLevelModes::OffsetToMissionConfig, 2, false), 7);
    LogCapture log;
    EXPECT_EQ(levelOf(AdaptableLevelModes::UseMissionConfig, 0, true), 7);
    EXPECT_EQ(levelOf(AdaptableLevelModes::UseMissionConfig, 0, true), 7);
    // The first call rewrote the configuration's mode to UseFixedLevel, so the second finds a
    // usable rule and stays quiet.
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "[WARNING] Unsupported level mode: UsePlayerLevel for LevelConfig: . "
                             "Changed to mode: UseFixedLevel."));
    EXPECT_EQ(m_config.m_defaultEnemyLoot.LootLevel().m_levelMode,
              AdaptableLevelModes::UseFixedLevel);
}

TEST_F(LootInitBootstrapTest, CreatedLootableObjectsArePlacedFilledAndRecycledForReuse) {
    // There is no pool in this test, so the object has to be loaded and instantiated, which needs
    // a loader in the scene.
    GameObject::Create("Loader")->AddComponent<AssetLoader>();
    WriteFile("templates/LootChest.json", kChestTemplate);
    const platform::AssetReference reference("templates/LootChest");
    LootInitBootstrap* created = nullptr;
    int calls = 0;
    LootInitBootstrap::CreateLootableObject(reference, "bag-1", platform::Vector3(3, 0, 4),
                                            platform::Quaternion::identity(), true, &m_options,
                                            [&](bool success, LootInitBootstrap* bootstrap) {
                                                ++calls;
                                                EXPECT_TRUE(success);
                                                created = bootstrap;
                                            });
    // Loading takes frames. The callback writes to locals of this test, so the test must not end
    // before it has run.
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return calls > 0; }, 10, 0.02f));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->transform()->position(), platform::Vector3(3, 0, 4));
    EXPECT_EQ(EntityOf(created)->LocalId(), "bag-1");
    EXPECT_TRUE(created->HasFinished());
    EXPECT_FALSE(created->GetInventory()->IsEmpty());
    EXPECT_TRUE(created->UsePool());

    // Far from every survivor (no grid here) the 2-second check recycles it.
    Frames(120, 0.02f);
    // 120 frames of 0.02 s make 2.4 s, just past the 2.0 s of RECYCLE_CHECK_TIME. Recycling also
    // clears the finished state; without that a reused object would refuse its next generation.
    EXPECT_FALSE(created->gameObject()->activeSelf());
    EXPECT_FALSE(created->HasFinished());
    EXPECT_TRUE(created->GetInventory()->IsEmpty());
    EXPECT_FALSE(EntityOf(created)->RegisteredInClient());

    int missing = 0;
    LogCapture log;
    // A missing asset must still reach the callback, as (false, null), or the caller would wait
    // for an object that never comes.
    LootInitBootstrap::CreateLootableObject(platform::AssetReference("templates/NoSuchChest"),
                                            "bag-2", {}, {}, false, nullptr,
                                            [&](bool success, LootInitBootstrap* bootstrap) {
                                                ++missing;
                                                EXPECT_FALSE(success);
                                                EXPECT_EQ(bootstrap, nullptr);
                                            });
    EXPECT_TRUE(platform::Engine::RunUntil([&] { return missing > 0; }, 10, 0.02f));
}

TEST_F(LootInitBootstrapTest, APooledChestIsHandedOutFilledAndReusedUnderItsNextId) {
    WriteFile("templates/LootChest.json", kChestTemplate);
    // Here a pool holds the ready chest, so requests are served inside the call and no frames have
    // to run before the checks.
    auto* pools = GameObject::Create("Pools")->AddComponent<PoolManager>();
    const ChestPoolInfo info;
    pools->CreatePool(info);
    Frames(1);  // hand-out stamps are real time: above 0 from here on
    const platform::AssetReference reference("templates/LootChest");

    std::vector<LootInitBootstrap*> handedOut;
    auto create = [&](const char* localId) {
        LootInitBootstrap::CreateLootableObject(reference, localId, platform::Vector3(1, 0, 1),
                                                platform::Quaternion::identity(), false, &m_options,
                                                [&](bool success, LootInitBootstrap* bootstrap) {
                                                    EXPECT_TRUE(success);
                                                    handedOut.push_back(bootstrap);
                                                });
    };
    create("bag-1");
    ASSERT_EQ(handedOut.size(), 1u);  // from the pool, at once
    LootInitBootstrap* chest = handedOut[0];
    EXPECT_EQ(EntityOf(chest)->LocalId(), "bag-1");
    EXPECT_FALSE(chest->GetInventory()->IsEmpty());

    // Far from every survivor the chest counts as free, so the next request
    // recycles and refills the same object under the new id.
    chest->GetInventory()->Clear();
    // The inventory was just emptied by hand, so content found after this request can only come
    // from a new fill.
    create("bag-2");
    ASSERT_EQ(handedOut.size(), 2u);
    EXPECT_EQ(handedOut[1], chest);
    EXPECT_EQ(EntityOf(chest)->LocalId(), "bag-2");
    EXPECT_TRUE(EntityOf(chest)->RegisteredInClient());
    EXPECT_TRUE(chest->HasFinished());
    EXPECT_FALSE(chest->GetInventory()->IsEmpty());

    // A locked chest is not free: with no other instance the pool has none.
    chest->SetRecycleLock(1);
    EXPECT_FALSE(chest->CanBeRecycled());
    // Unlocked again, or the request for bag-3 below would find the pool's only instance taken.
    chest->SetRecycleLock(0);

    // Placed without recycling, the chest has lain a while with nothing to
    // check; placed again with recycling, its timed check runs once more.
    Frames(10, 0.02f);
    chest->GetInventory()->Clear();
    // The first two requests passed false for recycle. This one passes true, so the setting has to
    // follow the latest request and not stay as it was when the object was first handed out.
    LootInitBootstrap::CreateLootableObject(
        reference, "bag-3", platform::Vector3(1, 0, 1), platform::Quaternion::identity(), true,
        &m_options, [&](bool, LootInitBootstrap* bootstrap) { handedOut.push_back(bootstrap); });
    ASSERT_EQ(handedOut.size(), 3u);
    EXPECT_EQ(handedOut[2], chest);
    // 2.4 s again, counted from this placement, which is enough for one 2.0 s check to find the
    // chest free.
    Frames(120, 0.02f);
    EXPECT_FALSE(chest->gameObject()->activeSelf());
    EXPECT_TRUE(chest->GetInventory()->IsEmpty());
}

}  // namespace
}  // namespace game
