/*
 * Creates creatures through NpcInitBootstrap::CreateBasicNpc in a running engine and checks how
 * they are set up, restored from records, handed between machines and recycled. The first fixture
 * writes two small templates and fills a pool of walkers; the creation callback stores its outcome
 * in a shared record, which a test reads at once or after stepping frames. A scripted bootstrap
 * feeds in the match's state, and a recording component shows what the set-up called on its
 * neighbours. The second fixture loads the shipped assets and takes a dead zombie's loot through
 * save bytes and back. ServerEntities is static state shared by both fixtures, so each resets it
 * before and after a test.
 */
#include "creatures/NpcInitBootstrap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "combat/BasicDamageTarget.h"
#include "combat/HealthComponent.h"
#include "combat/NPCDamageTarget.h"
#include "core/grid/GridEntity.h"
#include "core/grid/GridManager.h"
#include "core/pools/AssetLoader.h"
#include "core/pools/PoolManager.h"
#include "core/pools/Prefabs.h"
#include "creatures/NPCBrain.h"
#include "creatures/NpcInitBootstrapInterfaces.h"
#include "creatures/RandomSpawnPointGenerator.h"
#include "flow/LevelConfigAsset.h"
#include "flow/LevelInitBootstrap.h"
#include "items/definitions/GameItemSO.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/loot/LootInitBootstrap.h"
#include "needs/ContextualActionManager.h"
#include "needs/ContextualActionSource.h"
#include "needs/LootableInventory.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/AssetReference.h"
#include "platform/codec/Base64.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/LayerSettings.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "realtime/LootableEntity.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace game {

// A bootstrap whose view of the match the test sets, as the game-server
// connection would report it.
class ScriptedMatchNpcInitBootstrap : public NpcInitBootstrap {
public:
    // Stays at its default, which counts as locally managed, until a test assigns another view. To
    // make a creature start as a guest's, assign it in the beforeSetUp hook of Create: a pooled
    // creature has already finished its set-up when Create returns.
    MatchView m_view;

protected:
    // Reads the field afresh on each call, so a view changed between frames takes effect without
    // further wiring.
    MatchView CurrentMatchView() const override { return m_view; }
};
// The walker template names this type by string, so the class has to be registered under exactly
// that name.
REGISTER_COMPONENT(ScriptedMatchNpcInitBootstrap);

// Counts the custom set-ups and remembers the looks' seed.
class RecordingNpcParts : public platform::Component, public ICustomNpcInit, public IVisualAspect {
public:
    void Init() override { ++m_inits; }
    void SetupVisualAspect(int32_t randomSeed) override { m_seeds.push_back(randomSeed); }
    // Not reset when a pooled instance is recycled, so the count runs on across creatures: the
    // first user leaves 1, the next one 2.
    int m_inits = 0;
    // One entry per call. An empty list therefore proves that the set-up never got as far as the
    // looks, which the timeout test relies on.
    std::vector<int32_t> m_seeds;
};
REGISTER_COMPONENT(RecordingNpcParts);

namespace {

using platform::GameObject;
using platform::Vector3;

// The fixed level 3 is the value the first test reads back from CalculateDifficultyLevel. The name
// "Walker" also becomes the first half of each creature's object name, as in "Walker walker-1".
constexpr const char* kWalkerTemplate = R"({ "name": "Walker", "components": [
    { "type": "HealthComponent" },
    { "type": "BasicDamageTarget" },
    { "type": "ServerEntity" },
    { "type": "GridEntity", "m_type": "Enemy" },
    { "type": "NPCBrain" },
    { "type": "ScriptedMatchNpcInitBootstrap", "m_useForPool": true,
      "m_adaptableLevel": { "m_levelMode": "UseFixedLevel", "m_levelValue": 3 } },
    { "type": "RecordingNpcParts" } ] })";

// Holds just enough to tell a bag from a creature: its bootstrap is a LootInitBootstrap, so the
// cast to the scripted creature bootstrap gives null.
constexpr const char* kBagTemplate = R"({ "name": "DeadEnemyBag", "components": [
    { "type": "ServerEntity" }, { "type": "LootableInventory" },
    { "type": "LootInitBootstrap", "m_useForPool": true } ] })";

// A pool of walkers under the asset id of their template.
class WalkerPoolInfo : public ICreatePoolInfo {
public:
    explicit WalkerPoolInfo(int size) : m_size(size) {}
    // Has to equal the path in m_reference. That match is what lets a creation be served from the
    // pool within the call; with the pool destroyed, the same reference is loaded over later
    // frames.
    std::string GetPoolId() const override { return "templates/Walker"; }
    std::string ReadableName() const override { return "Walker"; }
    int GetPoolSize() const override { return m_size; }
    PoolFullPolicies GetFullPolicy() const override { return PoolFullPolicies::ReturnNull; }
    // Passes on the prefab's own component, not a copy, and ignores the instantiate flag. The
    // callback runs before this returns; a missing prefab, or one without a creature bootstrap, is
    // reported as false with a null instance.
    void LoadInstance(InstanceLoaded instanceLoaded, bool /*instantiate*/) const override {
        GameObject* prefab = Prefabs::Get("Walker");
        auto* instance = prefab != nullptr ? prefab->GetComponent<NpcInitBootstrap>() : nullptr;
        instanceLoaded(instance != nullptr, instance);
    }

private:
    int m_size;
};

// The loot bag that takes a dead creature's place.
class BagItem : public GameItemSO {
public:
    // The id is the key under which the bag is looked up when a dead creature left loot. With this
    // item taken out of the database, the creation fails and logs that item 148 was not found.
    BagItem() {
        m_id = ItemIds::ContextualActionLootDeadEnemyBag;
        m_itemTemplate = platform::AssetReference("templates/DeadEnemyBag");
    }
};

// The walker as an item of the database: a common zombie.
class WalkerItem : public GameItemSO {
public:
    // Shares its id with the type in the match's record, which is how a record that arrives from
    // the server leads to the walker template.
    WalkerItem() {
        m_id = ItemIds::ZombieMale0;
        m_itemTemplate = platform::AssetReference("templates/Walker");
        m_category = ItemCategories::CommonZombies;
    }
};

// Outcome of one creation. A calls value of 0 means the callback has not run yet, which is
// different from a failure: that has calls at 1 and success false. The bootstrap has the base type
// because a loot bag may come back in the creature's place, and the pointer owns nothing.
struct Created {
    int calls = 0;
    bool success = false;
    InitBootstrap* bootstrap = nullptr;
};

class NpcInitBootstrapTest : public platform::testkit::EngineTest {
protected:
    // The order matters: the templates have to be on disk before the pool is created, because
    // filling the pool asks for the "Walker" prefab, and the managers have to exist before the
    // first creature is requested.
    void SetUp() override {
        EngineTest::SetUp();
        ServerEntities::ResetAll();
        WriteFile("templates/Walker.json", kWalkerTemplate);
        WriteFile("templates/DeadEnemyBag.json", kBagTemplate);
        GameObject* managers = GameObject::Create("Managers");
        m_pools = managers->AddComponent<PoolManager>();
        managers->AddComponent<AssetLoader>();
        m_grid = managers->AddComponent<GridManager>();
        m_pools->CreatePool(m_poolInfo);
        Frames(1);  // hand-out stamps are real time: above 0 from here on
    }
    void TearDown() override {
        // The registry is cleared after the engine's own teardown, so whatever is written to it
        // while that runs cannot reach the next test.
        EngineTest::TearDown();
        ServerEntities::ResetAll();
    }

    // Creates a walker; `beforeSetUp` runs in the callback, before the set-up.
    std::shared_ptr<Created> Create(
        const std::string& localId, const Vector3& at, bool autoRecycle,
        std::function<void(ScriptedMatchNpcInitBootstrap*)> beforeSetUp = {}) {
        // Shared with the callback, which may run many frames after this function has returned.
        // From the pool the record comes back already filled; on the loading path it comes back
        // with calls still at 0.
        auto created = std::make_shared<Created>();
        NpcInitBootstrap::CreateBasicNpc(
            m_reference, localId, at, platform::Quaternion::identity(), autoRecycle,
            [created, beforeSetUp](bool success, InitBootstrap* bootstrap) {
                // Counted, not just flagged, so a callback that ran twice would show up as 2 where
                // a test expects 1.
                ++created->calls;
                created->success = success;
                created->bootstrap = bootstrap;
                // Null on failure and also when a loot bag was made, so the checks and the hook
                // below run for creatures only.
                auto* npc = dynamic_cast<ScriptedMatchNpcInitBootstrap*>(bootstrap);
                // The set-up has not started when the caller hears of the creature.
                if (npc != nullptr) {
                    EXPECT_FALSE(npc->IsRunning());
                    EXPECT_FALSE(npc->HasFinished());
                }
                // The last chance to change the creature before its set-up begins: tests use it to
                // set the match view, the entity's type, the health or the invulnerability.
                if (npc != nullptr && beforeSetUp)
                    beforeSetUp(npc);
            });
        return created;
    }
    // Null both for a failed creation and for a bag, so assert on the result before using it, or
    // compare it with null to show that no creature was made.
    static ScriptedMatchNpcInitBootstrap* Npc(const Created& created) {
        return dynamic_cast<ScriptedMatchNpcInitBootstrap*>(created.bootstrap);
    }
    static NPCBrain* Brain(const NpcInitBootstrap* npc) { return npc->GetComponent<NPCBrain>(); }
    static ServerEntity* Entity(const NpcInitBootstrap* npc) {
        return npc->GetComponent<ServerEntity>();
    }

    // The level only points at the fixture's config, so a test can still change m_config after
    // this call and the level sees it. Tests that skip this call run with no current level.
    LevelInitBootstrap* MakeLevel() {
        auto* level = GameObject::Create("Level")->AddComponent<LevelInitBootstrap>();
        level->m_loadedLevelConfig = &m_config;
        return level;
    }
    // The position (6, 0, 8) differs from every position the tests ask for, so a result placed
    // there must have taken it from the record. The loot is stored as given, and an empty string
    // stands for a body without loot.
    static MatchEntityData Record(const char* localId, float health, const char* loot) {
        MatchEntityData record;
        record.localId = localId;
        record.type = ItemIds::HordeZombieMale0;
        record.health = health;
        record.x = 6.0f;
        record.z = 8.0f;
        record.base64 = loot;
        return record;
    }

    const platform::AssetReference m_reference{"templates/Walker"};
    // Kept as a member because the same description is needed twice: to create the pool and, in
    // the loading test, to destroy it.
    const WalkerPoolInfo m_poolInfo{2};
    PoolManager* m_pools = nullptr;
    GridManager* m_grid = nullptr;
    LevelConfigAsset m_config;
};

// Follows one pooled instance through two lives: created, set up, recycled and handed out again
// under another id. The component pointers taken in the first life stay valid in the second, since
// recycling deactivates the object and does not destroy it.
TEST_F(NpcInitBootstrapTest, APooledCreatureIsSetUpWithItsIdLevelAndLooksAndGoesBackToThePool) {
    std::shared_ptr<Created> created = Create("walker-1", Vector3(2, 0, 4), false);
    ASSERT_EQ(created->calls, 1);  // from the pool, at once
    ASSERT_TRUE(created->success);
    ScriptedMatchNpcInitBootstrap* npc = Npc(*created);
    ASSERT_NE(npc, nullptr);
    EXPECT_TRUE(npc->HasFinished());
    EXPECT_FALSE(npc->InitErrors().HasErrors()) << npc->InitErrors().ToString();
    EXPECT_TRUE(Brain(npc)->IsReady());
    EXPECT_EQ(npc->transform()->position(), Vector3(2, 0, 4));
    EXPECT_EQ(npc->gameObject()->name(), "Walker walker-1");

    ServerEntity* entity = Entity(npc);
    EXPECT_EQ(entity->LocalId(), "walker-1");
    // The default view describes no running match, so this machine owns the creature and the
    // registration completes without waiting for anyone.
    EXPECT_TRUE(entity->IsManagedLocally());
    int serverId = -1;
    ASSERT_TRUE(entity->TryToGetServerId(serverId));
    EXPECT_TRUE(Brain(npc)->IsThinking());
    const auto* parts = npc->GetComponent<RecordingNpcParts>();
    // Exactly one seed, equal to the server id: the looks were applied once, and only after the
    // registration had supplied that id.
    EXPECT_EQ(parts->m_seeds, (std::vector<int32_t>{serverId}));
    EXPECT_EQ(parts->m_inits, 1);
    EXPECT_EQ(npc->CalculateDifficultyLevel(npc->AdaptableLevel()), 3);
    // The registration has to come before the set-up state, because the looks are seeded with the
    // id it yields. These context names are also what a timeout message quotes.
    const std::vector<std::string> states = {"Start", NpcInitBootstrap::REGISTER_STATE,
                                             NpcInitBootstrap::SETUP_STATE, "Finish"};
    ASSERT_EQ(npc->StateEntries().size(), states.size());
    for (size_t i = 0; i < states.size(); ++i)
        EXPECT_EQ(npc->StateEntries()[i]->Context(), states[i]);

    // Recycling has to release the identity as well as hide the object: the local id becomes empty
    // and the client registration ends, otherwise the instance could not take on "walker-2" below.
    npc->RecycleNow();
    EXPECT_FALSE(npc->gameObject()->activeSelf());
    EXPECT_TRUE(npc->LocalId().empty());
    EXPECT_FALSE(entity->RegisteredInClient());
    EXPECT_TRUE(npc->CanBeRecycled());

    // The free instance is reused under the next id, set up anew.
    std::shared_ptr<Created> again = Create("walker-2", Vector3(0, 0, 0), false);
    ASSERT_TRUE(again->success);
    // Although the pool holds two walkers, the one just freed is handed out again, which is what
    // makes the checks on a second set-up meaningful.
    EXPECT_EQ(Npc(*again), npc);
    EXPECT_EQ(entity->LocalId(), "walker-2");
    EXPECT_TRUE(npc->HasFinished());
    EXPECT_EQ(npc->gameObject()->name(), "Walker walker-2");
    EXPECT_EQ(parts->m_inits, 2);
}

TEST_F(NpcInitBootstrapTest, ACreatureNotInAPoolIsLoadedOnALaterFrame) {
    // Without a pool for the reference, the creation has to go through the asset loader. The
    // callback then cannot run inside Create, hence the 0 calls checked below.
    m_pools->DestroyPool(m_poolInfo);
    std::shared_ptr<Created> created = Create("walker-1", Vector3(1, 0, 1), false);
    EXPECT_EQ(created->calls, 0);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return created->calls > 0; }, 10, 0.02f));
    ASSERT_TRUE(created->success);
    EXPECT_TRUE(Npc(*created)->HasFinished());
    EXPECT_EQ(Entity(Npc(*created))->LocalId(), "walker-1");

    // A template that does not exist must still be answered: the callback runs with false and
    // null, so a caller waiting for it is not left hanging.
    auto failed = std::make_shared<Created>();
    NpcInitBootstrap::CreateBasicNpc(platform::AssetReference("templates/NoSuchCreature"), "x", {},
                                     {}, false, [failed](bool success, InitBootstrap* b) {
                                         ++failed->calls;
                                         failed->success = success;
                                         failed->bootstrap = b;
                                     });
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return failed->calls > 0; }, 10, 0.02f));
    EXPECT_FALSE(failed->success);
    EXPECT_EQ(failed->bootstrap, nullptr);
}

// A dead record stops the creature from being made again. What happens instead depends on its
// loot: with loot a bag takes its place and the creation succeeds, without loot nothing is made
// and the creation reports failure.
TEST_F(NpcInitBootstrapTest, ACreatureThatDiedInTheLevelStateIsNotCreated) {
    BagItem bag;
    auto* database = GameObject::Create("Database")->AddComponent<ItemDatabase>();
    database->SetItems({&bag});
    database->Init();
    LevelInitBootstrap* level = MakeLevel();
    level->m_levelData.CreateOrUpdateEntity(Record("looted", 0.0f, "c29tZSBsb290"));
    level->m_levelData.CreateOrUpdateEntity(Record("bare", 0.0f, ""));
    // Only a health that was written counts: the record's default is no death.
    level->m_levelData.CreateOrUpdateEntity(Record("unknown", MatchEntityData{}.health, ""));

    struct Case {
        const char* localId;
        bool bag;
        bool success;
    };
    const Case cases[] = {{"looted", true, true}, {"bare", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.localId);
        std::shared_ptr<Created> created = Create(c.localId, Vector3(1, 0, 1), false);
        // Waits because the bag has no pool here and is loaded over later frames, while the case
        // without loot may be answered earlier.
        ASSERT_TRUE(platform::Engine::RunUntil([&] { return created->calls > 0; }, 10, 0.02f));
        EXPECT_EQ(created->success, c.success);
        // Null in both cases: neither the bag nor the failure may be mistaken for a living
        // creature, even though "looted" reports success.
        EXPECT_EQ(Npc(*created), nullptr);
        auto* loot = dynamic_cast<LootInitBootstrap*>(created->bootstrap);
        EXPECT_EQ(loot != nullptr, c.bag);
        if (loot != nullptr) {
            // The bag lies where the record says the creature died, (6, 0, 8), not at the (1, 0,
            // 1) asked for. It also takes over the dead creature's local id, so later saves refer
            // to the same entity.
            EXPECT_EQ(loot->transform()->position(), Vector3(6, 0, 8));
            EXPECT_EQ(loot->GetComponent<ServerEntity>()->LocalId(), c.localId);
        }
    }
    // Has a record, but its health is still the default value. Reading that as death would make
    // every creature whose health was never saved disappear.
    std::shared_ptr<Created> alive = Create("unknown", Vector3(1, 0, 1), false);
    EXPECT_TRUE(alive->success);
    EXPECT_NE(Npc(*alive), nullptr);

    // Without the bag's definition the creature is still not re-created.
    database->SetItems({});
    // Init follows each SetItems call, so that lookups by id go by the new, now empty, list.
    database->Init();
    platform::LogCapture log;
    std::shared_ptr<Created> lost = Create("looted", Vector3(1, 0, 1), false);
    EXPECT_EQ(lost->calls, 1);
    EXPECT_FALSE(lost->success);
    EXPECT_TRUE(
        log.Contains(platform::LogType::Error, "[ERROR] Item 148 not found in ItemDatabase"));
}

// Here nobody calls CreateBasicNpc: the match reports entities that have no local counterpart, and
// the creature has to be made from the record alone, with its type choosing the item and so the
// template.
TEST_F(NpcInitBootstrapTest, ACreatureTheMatchKnowsAndThisDeviceLacksIsCreatedFromItsRecord) {
    WalkerItem walker;
    auto* database = GameObject::Create("Database")->AddComponent<ItemDatabase>();
    database->SetItems({&walker});
    database->Init();
    MakeLevel();
    MatchEntityData living;
    living.id = 31;
    living.localId = "walker-31";
    living.type = ItemIds::ZombieMale0;
    living.x = 2.0f;
    living.z = 3.0f;
    // A copy with another id and a health of 0. Since nothing else that matters differs, a
    // different outcome can only come from the health; the living record keeps the default, which
    // counts as alive.
    MatchEntityData dead = living;
    dead.id = 32;
    dead.localId = "walker-32";
    dead.health = 0.0f;

    ServerEntities::EntityModificationReceivedFromServer(living);
    ServerEntities::EntityModificationReceivedFromServer(dead);
    ServerEntity* entity = nullptr;
    // The creature appears some frames after its record arrives, so the test polls the registry by
    // local id for up to 20 frames.
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] { return ServerEntities::GetEntityByLocalId("walker-31", entity); }, 20, 0.02f));
    int id = -1;
    ASSERT_TRUE(entity->TryToGetServerId(id));
    EXPECT_EQ(id, 31) << "the created creature binds to the match's record";
    EXPECT_EQ(entity->transform()->position(), Vector3(2, 0, 3));
    MatchEntityData pending;
    // Once the entity is bound, its record has been used up and must no longer be pending, or it
    // could be applied a second time.
    EXPECT_FALSE(ServerEntities::GetPendingEntityDataByLocalId("walker-31", pending));

    // The dead one is not created and its record stays pending.
    platform::Engine::RunUntil([] { return false; }, 5, 0.02f);
    EXPECT_FALSE(ServerEntities::GetEntityByLocalId("walker-32", entity));
    // Keeping the record matters: the match still knows entity 32, and its data stays available
    // under the local id although no object stands for it.
    ASSERT_TRUE(ServerEntities::GetPendingEntityDataByLocalId("walker-32", pending));
    EXPECT_EQ(pending.id, 32);
}

// The saved health of 40 and the saved invulnerability must not carry over into the new life:
// after the set-up the creature has 100 health and can be hurt.
TEST_F(NpcInitBootstrapTest, ALivingCreatureIsRestoredFromItsRecordWithFullHealthAndVulnerable) {
    LevelInitBootstrap* level = MakeLevel();
    MatchEntityData saved = Record("walker-1", 40.0f, "");
    saved.state = NpcInitBootstrap::INVULNERABLE_STATE;
    level->m_levelData.CreateOrUpdateEntity(saved);

    std::shared_ptr<Created> created =
        Create("walker-1", Vector3(2, 0, 2), false, [](ScriptedMatchNpcInitBootstrap* npc) {
            Entity(npc)->SetType(ItemIds::HordeZombieMale0);
            auto* target = npc->GetComponent<BasicDamageTarget>();
            target->Initialize(100.0f);
            // Brings the creature to 100 - 60 = 40, the health in the record, and the next line
            // makes it invulnerable. Without this wounded start, the full health and vulnerability
            // checked at the end would prove nothing.
            target->GetComponent<HealthComponent>()->ModifyHealth(-60.0f, true, true);
            target->_SetInvulnerableWithoutServerSync(true);
        });
    ASSERT_TRUE(created->success);
    NpcInitBootstrap* npc = Npc(*created);
    ASSERT_TRUE(npc->HasFinished());
    // The state from the record did reach the entity's data. The target below is vulnerable all
    // the same, so the set-up lifted the protection itself and did not merely miss the record.
    EXPECT_EQ(Entity(npc)->LocalEntityData().state, NpcInitBootstrap::INVULNERABLE_STATE);
    const auto* target = npc->GetComponent<BasicDamageTarget>();
    EXPECT_FALSE(target->IsInvulnerable());
    EXPECT_FLOAT_EQ(target->GetComponent<HealthComponent>()->GetCurrentHealth(), 100.0f);
}

TEST_F(NpcInitBootstrapTest, OnlyTheMatchHostSimulatesACreature) {
    struct Case {
        const char* name;
        NpcInitBootstrap::MatchView view;
        bool managedLocally;
    };
    // The view holds, in order, whether the connection is ready, the realtime state and whether
    // this machine is the host. Only a ready connection, in a match, on a machine that is not the
    // host gives the creature away; if one of the three fails, it stays local so that somebody
    // simulates it.
    const Case cases[] = {
        {"no session", {false, RTState::None, false}, true},
        {"socket only", {true, RTState::SocketConnected, false}, true},
        {"match, connection not ready", {false, RTState::InMatch, false}, true},
        {"match host", {true, RTState::InMatch, true}, true},
        {"match guest", {true, RTState::InMatch, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NpcInitBootstrap::ShouldBeManagedLocally(c.view), c.managedLocally);
    }
}

// Takes one creature through both changes of ownership: it starts under a guest's view, becomes
// local when the match ends, and is given up again when another match starts.
TEST_F(NpcInitBootstrapTest, AMatchGuestLeavesTheCreatureToTheHostUntilTheMatchEnds) {
    const NpcInitBootstrap::MatchView guest{true, RTState::InMatch, false};
    std::shared_ptr<Created> created =
        Create("walker-1", Vector3(2, 0, 2), false,
               [guest](ScriptedMatchNpcInitBootstrap* npc) { npc->m_view = guest; });
    auto* npc = Npc(*created);
    ASSERT_NE(npc, nullptr);
    Frames(10);
    // The set-up is still running after ten frames because a guest waits for the host's
    // registration and does not start its own. Until that link exists, the AI is neither ready nor
    // thinking.
    EXPECT_TRUE(npc->IsRunning());
    EXPECT_FALSE(Entity(npc)->IsManagedLocally());
    EXPECT_FALSE(Entity(npc)->IsLinkedWithServer());
    EXPECT_FALSE(Entity(npc)->TryingToRegisterInServer());
    EXPECT_FALSE(Brain(npc)->IsThinking());
    EXPECT_FALSE(Brain(npc)->IsReady());

    // The match ends: the creature is this machine's again, registers, and
    // thinks once linked.
    npc->m_view = {};
    // The new state is the first argument, the previous one the second. The view is changed before
    // the call, because the handler decides by the current view who manages the creature.
    npc->OnRTStateChanged(RTState::SocketConnected, RTState::InMatch);
    // Ownership changes inside the call, with no frame in between, while the registration that
    // follows needs some frames before the set-up can finish.
    EXPECT_TRUE(Entity(npc)->IsManagedLocally());
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return npc->HasFinished(); }, 10, 0.02f));
    EXPECT_TRUE(Entity(npc)->IsLinkedWithServer());
    EXPECT_TRUE(Brain(npc)->IsThinking());
    EXPECT_FALSE(npc->InitErrors().HasErrors()) << npc->InitErrors().ToString();

    // A match that starts with this machine as a guest switches its AI off.
    npc->m_view = guest;
    // Checked without stepping a frame: the AI has to stop within the call, or host and guest
    // would both drive the creature for a moment.
    npc->OnRTStateChanged(RTState::InMatch, RTState::SocketConnected);
    EXPECT_FALSE(Entity(npc)->IsManagedLocally());
    EXPECT_FALSE(Brain(npc)->IsThinking());
}

TEST_F(NpcInitBootstrapTest, AGuestThatIsNeverLinkedTimesOutWithTheRegistrationState) {
    std::shared_ptr<Created> created =
        Create("walker-1", Vector3(2, 0, 2), false, [](ScriptedMatchNpcInitBootstrap* npc) {
            npc->m_view = {true, RTState::InMatch, false};
        });
    auto* npc = Npc(*created);
    platform::LogCapture log;
    // 700 frames of 0.02 s allow up to 14 s, enough for the registration to run out of time. The
    // set-up then counts as finished, but with errors, so HasFinished alone does not mean success.
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return npc->HasFinished(); }, 700, 0.02f));
    EXPECT_TRUE(npc->InitErrors().HasErrors());
    EXPECT_NE(npc->InitErrors().ToString().find(
                  "Timeout in Init Bootstrap. Context: Register NPC In Server"),
              std::string::npos)
        << npc->InitErrors().ToString();
    EXPECT_FALSE(Brain(npc)->IsThinking());
    // The looks need the server id, which never came, so they must not have been applied with a
    // made-up seed.
    EXPECT_TRUE(npc->GetComponent<RecordingNpcParts>()->m_seeds.empty());
}

// Each row changes one condition against the first one, where the creature is recycled. Death
// outweighs having left the cell, while a lock or a nearby player keeps even a creature in its own
// cell.
TEST_F(NpcInitBootstrapTest, AutoRecycleFreesACreatureInItsCellAwayFromEveryPlayer) {
    struct Case {
        const char* name;
        float moveBy;  // metres along x after the set-up (cells are 2 m wide)
        int recycleLock;
        bool killed;
        bool playerNear;
        bool recycled;
    };
    const Case cases[] = {
        {"in its cell", 0.0f, 0, false, false, true},
        {"one cell away", 3.0f, 0, false, false, false},
        {"one cell away, dead", 3.0f, 0, true, false, true},
        {"locked", 0.0f, 1, false, false, false},
        {"a player near", 0.0f, 0, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* player = nullptr;
        if (c.playerNear) {
            player = GameObject::Create("Survivor");
            // At (4, 4) the player is close enough to the creature at the origin to hold it back.
            // The zone is registered before the creature is made, so no recycle check can slip in
            // ahead of it.
            player->transform()->SetPosition(Vector3(4, 0, 4));
            auto* zone = player->AddComponent<GridEntity>();
            zone->SetType(EntityType::Player);
            Frames(1);
            m_grid->RegisterNearZoneOwner(zone);
        }
        std::shared_ptr<Created> created = Create("walker-1", Vector3(0, 0, 0), true);
        NpcInitBootstrap* npc = Npc(*created);
        ASSERT_NE(npc, nullptr);
        ASSERT_TRUE(npc->HasFinished());
        Frames(1);  // filed in the grid
        // Set only after the set-up has finished and the creature is filed in the grid, so the
        // lock affects recycling alone. A value of 1 blocks it and 0 leaves it free.
        npc->SetRecycleLock(c.recycleLock);
        if (c.moveBy != 0.0f) {
            npc->transform()->SetPosition(Vector3(c.moveBy, 0, 0));
            // Setting the position does not by itself tell the grid, so the cell is brought up to
            // date by hand before the recycle check runs.
            npc->GetComponent<GridEntity>()->CheckGridPosition();
        }
        if (c.killed) {
            // A maximum of 10 less 10 leaves 0 health, so the creature is dead when the next check
            // looks at it.
            npc->GetComponent<BasicDamageTarget>()->Initialize(10.0f);
            npc->GetComponent<HealthComponent>()->ModifyHealth(-10.0f, true, true);
        }

        Frames(55, 0.02f);  // 1.1 s
        // A recycled pooled object is only deactivated, so the pointer may still be used here and
        // in the clean-up below.
        EXPECT_EQ(!npc->gameObject()->activeSelf(), c.recycled);

        if (player != nullptr) {
            // The zone leaves the grid before its object is destroyed, so the grid is not left
            // with a pointer to a dead component for the next case.
            m_grid->RemoveNearZoneOwner(player->GetComponent<GridEntity>());
            platform::Object::DestroyImmediate(player);
        }
        // Undoes the case: the lock is lifted first and the creature then recycled, whether or not
        // it already was, so the next row can create "walker-1" again.
        npc->SetRecycleLock(0);
        npc->RecycleNow();
        Frames(1);
    }
}

TEST_F(NpcInitBootstrapTest, WithoutAutoRecycleACreatureStaysAndADelayedRecycleRestartsOnEachCall) {
    std::shared_ptr<Created> created = Create("walker-1", Vector3(0, 0, 0), false);
    NpcInitBootstrap* npc = Npc(*created);
    ASSERT_NE(npc, nullptr);
    // Two seconds, well past the moment at which an auto-recycling creature in its own cell is
    // freed.
    Frames(100, 0.02f);
    EXPECT_TRUE(npc->gameObject()->activeSelf());

    npc->DelayedRecycle(3.0f);
    Frames(25, 0.02f);  // 0.5 s
    // Restarts the wait. At the first check 0.5 + 2.9 = 3.4 s have passed since the first call, so
    // a timer still counting from there would already have fired; ten more frames make 3.1 s since
    // the second call.
    npc->DelayedRecycle(3.0f);
    Frames(145, 0.02f);  // 2.9 s after the second call
    EXPECT_TRUE(npc->gameObject()->activeSelf());
    Frames(10, 0.02f);
    EXPECT_FALSE(npc->gameObject()->activeSelf());
    EXPECT_TRUE(npc->LocalId().empty());
}

// A creature set up without auto-recycle has no per-frame checks left; given
// auto-recycle later, it is freed in its cell as one set up with it.
TEST_F(NpcInitBootstrapTest, AutoRecycleSetLongAfterTheSetUpStillFreesTheCreature) {
    std::shared_ptr<Created> created = Create("walker-1", Vector3(0, 0, 0), false);
    NpcInitBootstrap* npc = Npc(*created);
    ASSERT_NE(npc, nullptr);
    ASSERT_TRUE(npc->HasFinished());
    Frames(100, 0.02f);
    EXPECT_TRUE(npc->gameObject()->activeSelf());

    // Has to start the checks again, not just store the flag, because they ended with the set-up
    // two seconds earlier.
    npc->SetAutoRecycle(true);
    Frames(55, 0.02f);  // 1.1 s: past one recycle check
    EXPECT_FALSE(npc->gameObject()->activeSelf());
    EXPECT_TRUE(npc->LocalId().empty());
}

TEST_F(NpcInitBootstrapTest, DifficultyModesGiveTheLevelAndSettleUnusableOnes) {
    std::shared_ptr<Created> created = Create("walker-1", Vector3(0, 0, 0), false);
    NpcInitBootstrap* npc = Npc(*created);
    ASSERT_NE(npc, nullptr);

    platform::LogCapture log;
    // The setting is passed by reference and corrected in place: None is turned into
    // UseMissionConfig with a warning. As there is no level yet, that mode finds no base either,
    // logs an error and yields 0.
    SerializableAdaptableLevel unset{AdaptableLevelModes::None, 2};
    EXPECT_EQ(npc->CalculateDifficultyLevel(unset), 0);  // no level: base 0
    EXPECT_EQ(unset.m_levelMode, AdaptableLevelModes::UseMissionConfig);
    EXPECT_TRUE(log.Contains(platform::LogType::Warning,
                             "[WARNING] You haven't set the difficulty mode in:"));
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] Can't calculate level difficulty in the current level in "
                             "GameObject: "));

    MakeLevel();
    // A level cannot take its own difficulty from the player's level. The calculation settles this
    // config as a fixed level and keeps the value 5, which is the base for the cases below.
    m_config.DifficultyLevel() = {AdaptableLevelModes::UsePlayerLevel, 5};
    struct Case {
        AdaptableLevelModes mode;
        int value;
        int level;
    };
    // With a base of 5, the mission mode ignores its own 2 and gives 5, while the offset mode
    // gives 5 + 2 = 7. The fixed mode gives its own 4. The player's level and the unknown mode 99
    // both end at 0.
    const Case cases[] = {{AdaptableLevelModes::UseMissionConfig, 2, 5},
                          {AdaptableLevelModes::OffsetToMissionConfig, 2, 7},
                          {AdaptableLevelModes::UseFixedLevel, 4, 4},
                          {AdaptableLevelModes::UsePlayerLevel, 4, 0},
                          {static_cast<AdaptableLevelModes>(99), 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // A fresh copy for each case, since the calculation may rewrite the setting it is given.
        SerializableAdaptableLevel setting{c.mode, c.value};
        EXPECT_EQ(npc->CalculateDifficultyLevel(setting), c.level);
    }
    // The correction is written into the level's config itself, so later calculations find a
    // usable mode there.
    EXPECT_EQ(m_config.DifficultyLevel().m_levelMode, AdaptableLevelModes::UseFixedLevel);
    EXPECT_TRUE(
        log.Contains(platform::LogType::Error,
                     "[ERROR] Unsupported difficulty mode: UsePlayerLevel for LevelConfig:"));
}

// The shipped game: a zombie died with loot in its body, the level state was
// saved and is read back on the next visit. The zombie is not made again;
// its loot lies in the shipped loot bag where it died. An explosion kill
// places only the bag's model beside the body, which keeps its own loot.
class ShippedDeadEnemyBagTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ServerEntities::ResetAll();
        const std::filesystem::path assets = SURVIVOR_ASSETS_DIR;
        // Both folders have to point at the shipped assets before anything is loaded. They are
        // process-wide, as are the caches behind them, which is why TearDown resets the
        // definitions and clears the templates.
        platform::ObjectTemplate::SetTemplatesFolder(assets / "templates");
        platform::AssetDatabase::SetDefinitionsFolder(assets / "definitions");
        platform::LayerSettings::Load(assets / "config" / "Layers.json");
        GameObject* managers = GameObject::Create("Managers");
        // No pool manager is added, so whatever is created here is loaded over several frames, and
        // Revisit has to wait for it.
        managers->AddComponent<AssetLoader>();
        managers->AddComponent<ContextualActionManager>();
        database = managers->AddComponent<ItemDatabase>();
        bag = platform::AssetDatabase::Load<GameItemSO>("items/ContextualActionLootDeadEnemyBag");
        cloth = platform::AssetDatabase::Load<InventoryItemSO>("items/Cloth");
        ASSERT_NE(bag, nullptr);
        ASSERT_NE(cloth, nullptr);
        database->SetItems({bag, cloth});
        database->Init();
    }
    void TearDown() override {
        // The storage pointer refers to data inside the level object, which the engine's teardown
        // destroys, so it is dropped first.
        ServerEntities::SetLocalEntityStorage(nullptr);
        ServerEntities::ResetAll();
        platform::AssetDatabase::Reset();
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        platform::ObjectTemplate::ClearCache();
        EngineTest::TearDown();
    }

    // The level entered again with `saved` as its state, read back from its
    // save bytes, and the zombie "zombie-7" asked for: what was made in its
    // place, null when nothing was.
    LootInitBootstrap* Revisit(const LevelConfigData& saved) {
        // The bytes are written before anything is destroyed, because `saved` may be the current
        // level's own data: the second visit passes exactly that, and the reference is dead once
        // the old level is gone.
        std::vector<uint8_t> bytes;
        platform::BinaryWriter writer(bytes);
        saved.Serialize(writer);
        if (m_level != nullptr)
            platform::Object::DestroyImmediate(m_level->gameObject());
        if (m_bag != nullptr)
            platform::Object::DestroyImmediate(m_bag->gameObject());
        ServerEntities::ResetAll();
        GameObject* levelObject = GameObject::Create("Level");
        levelObject->AddComponent<RandomSpawnPointGenerator>();
        m_level = levelObject->AddComponent<LevelInitBootstrap>();
        platform::BinaryReader reader(bytes);
        // The state has to be read back before the zombie is asked for, since the record in it
        // decides between a creature and a bag.
        m_level->LevelData()->Deserialize(reader, 0, 0);
        // The registry borrows this data and does not own it, so each visit has to point it at the
        // new level.
        ServerEntities::SetLocalEntityStorage(m_level->LevelData());
        bool called = false;
        InitBootstrap* made = nullptr;
        NpcInitBootstrap::CreateBasicNpc(platform::AssetReference("templates/Zombie"), "zombie-7",
                                         Vector3(1, 0, 1), platform::Quaternion::identity(), false,
                                         [&](bool ok, InitBootstrap* bootstrap) {
                                             called = true;
                                             made = ok ? bootstrap : nullptr;
                                         });
        EXPECT_TRUE(platform::Engine::RunUntil([&] { return called; }, 20, 0.02f));
        platform::Engine::RunFrame(0.02f);
        // Null when a zombie was made instead of a bag, so a caller's null check covers both the
        // failure and the wrong kind of object. The pointer is kept so the next visit can remove
        // the old bag.
        m_bag = dynamic_cast<LootInitBootstrap*>(made);
        return m_bag;
    }

    ItemDatabase* database = nullptr;
    const GameItemSO* bag = nullptr;
    const InventoryItemSO* cloth = nullptr;
    LevelInitBootstrap* m_level = nullptr;
    LootInitBootstrap* m_bag = nullptr;
};

TEST_F(ShippedDeadEnemyBagTest, ADeadCreaturesLootComesBackInItsBagAfterAReload) {
    Inventory body(InventoryTypes::Zombie, 2, "Zombie", 0);
    // Three cloths in the first of two slots: enough to take two later and still tell a partly
    // looted bag from a full or an empty one.
    body.AddItem(0, InventorySlot(InventorySlotType::All, cloth, 3, Rarity::None, 1.0f, nullptr));
    std::vector<uint8_t> payload;
    platform::BinaryWriter payloadWriter(payload);
    Inventory::WriteInventory(&body, payloadWriter);
    MatchEntityData dead;
    dead.localId = "zombie-7";
    dead.type = ItemIds::ZombieMale0;
    dead.health = 0.0f;
    dead.x = 12.0f;
    dead.y = 0.5f;
    dead.z = 30.0f;
    // The record carries the loot as text, so the inventory is first written in its binary form
    // and then encoded.
    dead.base64 = platform::Base64::Encode(std::span<const uint8_t>(payload));
    LevelConfigData saved;
    saved.CreateOrUpdateEntity(dead);

    platform::LogCapture log;
    LootInitBootstrap* loot = Revisit(saved);
    ASSERT_NE(loot, nullptr) << "the bag, not the zombie";
    EXPECT_EQ(loot->GetComponent<NpcInitBootstrap>(), nullptr);
    EXPECT_EQ(loot->transform()->position(), Vector3(12.0f, 0.5f, 30.0f));
    const auto* entity = loot->GetComponent<ServerEntity>();
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->LocalId(), "zombie-7");
    // The bag's entity has the bag's type although its local id is the zombie's. The level's
    // record keeps the zombie's type, as the end of the second visit checks, so the two must not
    // be mixed up.
    EXPECT_EQ(entity->Type(), ItemIds::ContextualActionLootDeadEnemyBag);
    auto* contents = loot->GetComponent<LootableInventory>();
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(contents->m_inventory.GetItemCount(ItemIds::Cloth), 3);
    const auto* source = loot->GetComponent<ContextualActionSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Type(), ContextualActionTypes::Loot);

    // Two are taken, and the looting saves the bag as it does at its end:
    // the next visit finds the one left, where the zombie died.
    contents->m_inventory.SubtractItems(ItemIds::Cloth, 2);
    // Writes what is left, 3 - 2 = 1, into the level's data, which the next visit turns into
    // bytes. Without this step the reload would bring back all three.
    dynamic_cast<LootableEntity*>(loot->GetComponent<ServerEntity>())
        ->SaveLootState(m_level->LevelData());
    // Destroys the level and the bag of the first visit, so the contents, entity and source
    // pointers taken above must not be used from here on.
    loot = Revisit(*m_level->LevelData());
    ASSERT_NE(loot, nullptr);
    EXPECT_EQ(loot->transform()->position(), Vector3(12.0f, 0.5f, 30.0f));
    EXPECT_EQ(loot->GetComponent<LootableInventory>()->m_inventory.GetItemCount(ItemIds::Cloth), 1);
    MatchEntityData record;
    ASSERT_TRUE(m_level->LevelData()->GetEntity("zombie-7", record));
    EXPECT_EQ(record.type, ItemIds::ZombieMale0) << "the zombie stays dead";
    // The capture was started before the first visit, so an error or a warning from either one
    // fails the test, even where the loot itself came out right.
    for (const platform::LogEntry& entry : log.Entries())
        EXPECT_TRUE(entry.type != platform::LogType::Error &&
                    entry.type != platform::LogType::Warning)
            << entry.message;

    // The bag's model for an exploded body: no second container, no second
    // source, no entity.
    GameObject* zombie = GameObject::Create("Exploded zombie");
    zombie->transform()->SetPosition(Vector3(4.0f, 0.0f, 5.0f));
    zombie->AddComponent<HealthComponent>();
    zombie->AddComponent<LootableInventory>();
    auto* target = zombie->AddComponent<NPCDamageTarget>();
    // Makes a model only. The body keeps its own container, so a second one on the model would
    // offer the same loot twice, and an entity on it would add something to the match that no
    // record describes.
    GameObject* model = target->CreateLootBag(ItemIds::ContextualActionLootDeadEnemyBag);
    platform::Engine::RunFrame(0.02f);
    ASSERT_NE(model, nullptr);
    // The model stands on its own in the scene at the body's position and is not attached to it,
    // so it does not move or vanish along with the body.
    EXPECT_EQ(model->transform()->parent(), nullptr);
    EXPECT_EQ(model->transform()->position(), Vector3(4.0f, 0.0f, 5.0f));
    EXPECT_TRUE(model->activeInHierarchy());
    EXPECT_EQ(model->GetComponentInChildren<LootableInventory>(true), nullptr);
    EXPECT_EQ(model->GetComponentInChildren<ContextualActionSource>(true), nullptr);
    EXPECT_EQ(model->GetComponentInChildren<ServerEntity>(true), nullptr);
    // The body remembers its model, which leaves a way to find it again from the container that
    // really holds the loot.
    EXPECT_EQ(zombie->GetComponent<LootableInventory>()->LootBagDummy(), model);
}

}  // namespace
}  // namespace game
