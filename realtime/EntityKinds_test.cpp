// The entity kinds' record fields and payloads, written on one device and
// read on another.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "combat/ZombieDamageTarget.h"
#include "creatures/EnemyDifficultyLevelModule.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "needs/LootableInventory.h"
#include "platform/codec/Base64.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "realtime/AliveEntity.h"
#include "realtime/DestroyableEntity.h"
#include "realtime/GameEventEntity.h"
#include "realtime/IDestroyableEntityBehaviour.h"
#include "realtime/LootableEntity.h"
#include "realtime/NpcEntity.h"
#include "realtime/ServerEntities.h"
#include "realtime/StaticEntity.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogType;

// Opens a kind's writers to the test.
template <class Kind>
class Open : public Kind {
public:
    using Kind::WriteBytesForLocal;
    using Kind::WriteBytesForServer;
    // Gives back the payload bytes alone; what the writer puts into the record and the delta
    // reaches the test through the references. A test can thus tell a value carried in the record
    // from one carried as bytes.
    std::vector<uint8_t> Server(MatchEntityData& record, MatchEntityDelta& delta,
                                ServerEntityModificationTypes type) {
        platform::BinaryWriter writer;
        this->WriteBytesForServer(record, delta, type, writer);
        return writer.TakeData();
    }
    std::vector<uint8_t> Local(MatchEntityData& record) {
        platform::BinaryWriter writer;
        this->WriteBytesForLocal(record, writer);
        return writer.TakeData();
    }
};

class MemoryStorage : public ILocalEntityStorage {
public:
    void CreateOrUpdateEntity(const MatchEntityData& entity) override {
        records[entity.localId] = entity;
    }
    bool GetEntity(std::string_view localId, MatchEntityData& entity) const override {
        const auto it = records.find(std::string(localId));
        if (it == records.end())
            return false;
        entity = it->second;
        return true;
    }
    void RemoveEntity(std::string_view localId) override { records.erase(std::string(localId)); }
    std::map<std::string, MatchEntityData> records;
};

// A destroyable with its health in plain fields. The received list holds the values handed in from
// a record, which keeps them apart from a health the test sets itself.
class Barrel : public platform::Component, public IDestroyableEntityBehaviour {
public:
    bool StateHasChanged() const override { return changed; }
    float GetHealth() const override { return health; }
    void SetHealthFromDataSource(float value) override {
        health = value;
        received.push_back(value);
    }
    float GetMaxHealth() const override { return 40.0f; }
    bool changed = false;
    float health = 40.0f;
    std::vector<float> received;
};

class LootItem : public InventoryItemSO {
public:
    explicit LootItem(ItemIds id) {
        m_id = id;
        m_maxStackPerSlot = 50;
    }
};

class EntityKindsTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The entity registry is static and outlives a test, so it is emptied on both sides: an id
        // left by an earlier test could otherwise be found here.
        ServerEntities::ResetAll();
        m_health.m_actorStatType = ActorStatTypes::Health;
        m_health.m_maxValue = 100000.0f;
    }
    void TearDown() override {
        ServerEntities::ResetAll();
        EngineTest::TearDown();
    }
    // A zombie at (1, 2, 3) facing `heading`; with a Health stat of 120
    // unless `withStats` is off.
    template <class Kind = Open<AliveEntity>>
    Kind* MakeZombie(const std::string& name, bool withStats = true, float heading = 90.0f) {
        GameObject* zombie = GameObject::Create(name);
        zombie->transform()->SetPosition(platform::Vector3(1.0f, 2.0f, 3.0f));
        // A turn about the vertical axis alone, in degrees, so the heading in the record can be
        // compared with the number passed in.
        zombie->transform()->SetRotation(platform::Quaternion::Euler(0.0f, heading, 0.0f));
        if (withStats) {
            const std::vector<SerializableActorStats> base = {{&m_health, 120.0f}};
            zombie->AddComponent<ActorStatModule>()->Initialize(&base, nullptr);
        }
        zombie->AddComponent<ZombieDamageTarget>();
        return zombie->AddComponent<Kind>();
    }
    ActorStatSO m_health;
};

// The modification type decides what the record gets. Creation takes the target's current health,
// 75; Register takes the stat's total, 120, whatever the target has left; without the stat the
// health stays at -1; a Modification writes neither health nor heading.
TEST_F(EntityKindsTest, AliveServerWriterFillsTheRecordByModificationType) {
    struct Case {
        const char* name;
        ServerEntityModificationTypes type;
        bool withStats;
        float heading;
        float expectedHealth;  // -1: left as it was
        float expectedHeading;
    };
    // A heading of -90 is expected back as 270: the record holds a turn as positive degrees, which
    // keeps it apart from the -1 of a heading never written.
    const Case cases[] = {
        {"match creation: current health", ServerEntityModificationTypes::MatchCreation, true,
         90.0f, 75.0f, 90.0f},
        {"register: the stat's total", ServerEntityModificationTypes::Register, true, -90.0f,
         120.0f, 270.0f},
        {"register without a health stat", ServerEntityModificationTypes::Register, false, 0.0f,
         -1.0f, 0.0f},
        {"modification leaves the record", ServerEntityModificationTypes::Modification, true, 90.0f,
         -1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* zombie = MakeZombie(c.name, c.withStats, c.heading);
        auto* target = zombie->template GetComponent<ZombieDamageTarget>();
        // Full health is set first and then lowered, so the current health (75) and the total
        // (120) differ and a row proves which of them was written.
        target->Initialize(120.0f);
        target->OverrideHealth(75.0f, true);
        MatchEntityData record;
        MatchEntityDelta delta;
        zombie->Server(record, delta, c.type);
        EXPECT_FLOAT_EQ(record.health, c.expectedHealth);
        EXPECT_NEAR(record.th, c.expectedHeading, 0.01f);
        if (c.type != ServerEntityModificationTypes::Modification) {
            EXPECT_FLOAT_EQ(record.x, 1.0f);
            EXPECT_FLOAT_EQ(record.z, 3.0f);
        }
    }
}

// Immunity is 1 or 0 in the record's state. The writer puts it into the delta only when it differs
// from what the record has: immune against 1 sends nothing, immune against -1 (unknown) sends 1,
// and vulnerable against 1 sends 0.
TEST_F(EntityKindsTest, AliveImmunityTravelsInTheStateBothWays) {
    struct Case {
        bool immune;
        int recordState;
        bool expectSet;
        int expectedState;
    };
    const Case cases[] = {
        {true, -1, true, 1}, {true, 1, false, 0}, {false, 1, true, 0}, {false, 0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.immune) + " " + std::to_string(c.recordState));
        auto* writer = MakeZombie("Writer");
        writer->template GetComponent<ZombieDamageTarget>()->_SetInvulnerableWithoutServerSync(
            c.immune);
        MatchEntityData record;
        record.state = c.recordState;
        MatchEntityDelta delta;
        writer->Server(record, delta, ServerEntityModificationTypes::Modification);
        EXPECT_EQ(delta.m_setState, c.expectSet);
        if (c.expectSet) {
            EXPECT_EQ(delta.State(), c.expectedState);
        }
    }

    // The reader: a later record's state turns the immunity on and off.
    auto* reader = MakeZombie("Reader");
    auto* target = reader->template GetComponent<ZombieDamageTarget>();
    // Registered under a local id first and then bound to server id 3, the id the faked updates
    // carry; by that id they find this entity.
    ASSERT_TRUE(reader->RegisterInClient("reader"));
    reader->BindWithServer(3, MatchEntityData{});
    MatchEntityData update(3);
    update.state = 1;
    ServerEntities::FakeEntityModification(update);
    EXPECT_TRUE(target->IsInvulnerable());
    update.state = 0;
    ServerEntities::FakeEntityModification(update);
    EXPECT_FALSE(target->IsInvulnerable());
    // The update now names no state, only a health, while the target is made immune without the
    // record knowing. The merged record still holds 0 from the update before, and applying it
    // takes the immunity away again.
    update.state = MatchEntityData::DEFAULT_STATE;
    target->_SetInvulnerableWithoutServerSync(true);
    update.health = 50.0f;
    ServerEntities::FakeEntityModification(update);
    EXPECT_FALSE(target->IsInvulnerable())
        << "the last known state (0) still holds: the record carried none";
}

// A stored health of -1 means none was saved and yields the full 120. The stored values are taken
// as they are, so 150 stays above the maximum; a destroyable entity clamps instead.
TEST_F(EntityKindsTest, AliveBindingTakesTheRecordsHealthUnclamped) {
    struct Case {
        const char* name;
        float stored;
        float expected;
    };
    const Case cases[] = {{"none stored: full", -1.0f, 120.0f},
                          {"damaged", 45.0f, 45.0f},
                          {"above the maximum stays", 150.0f, 150.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* zombie = MakeZombie(c.name);
        MatchEntityData record;
        record.health = c.stored;
        zombie->BindWithServer(9, record);
        auto* target = zombie->template GetComponent<ZombieDamageTarget>();
        EXPECT_FLOAT_EQ(target->GetMaxHealth(), 120.0f);
        EXPECT_FLOAT_EQ(target->GetHealth(), c.expected);
        // The next row binds a new zombie to the same server id 9, so this one has to leave the
        // registry first.
        ServerEntities::ResetAll();
    }
}

// Three actors in turn: alive, dead with nothing on it, dead with loot. The first writes nothing,
// the second health and place, the third an inventory payload as well. That payload is in the
// layout a LootableEntity reads, so changing the layout on one side breaks the other.
TEST_F(EntityKindsTest, OnlyADeadActorWritesItsLocalRecordAndItsLootComesBackInTheBag) {
    LootItem meat{ItemIds::RawMeat};
    auto* database = GameObject::Create("Database")->AddComponent<ItemDatabase>();
    database->SetItems({&meat});
    database->Init();

    // Alive: the record stays as it was.
    auto* living = MakeZombie("Living");
    living->template GetComponent<ZombieDamageTarget>()->Initialize(120.0f);
    MatchEntityData record;
    EXPECT_TRUE(living->Local(record).empty());
    EXPECT_FLOAT_EQ(record.health, MatchEntityData::DEFAULT_HEALTH);

    // Dead without loot: health 0, where it lies, no payload.
    auto* bare = MakeZombie("Bare");
    auto* bareTarget = bare->template GetComponent<ZombieDamageTarget>();
    bareTarget->Initialize(120.0f);
    bareTarget->OverrideHealth(0.0f, false);
    // With an empty inventory attached, the missing payload comes from having nothing to loot and
    // not from lacking the component.
    bare->gameObject()->template AddComponent<LootableInventory>();
    record = MatchEntityData{};
    EXPECT_TRUE(bare->Local(record).empty());
    EXPECT_FLOAT_EQ(record.health, 0.0f);
    EXPECT_FLOAT_EQ(record.y, 2.0f);

    // Dead with loot: its inventory, which a loot bag of the same id takes.
    auto* looted = MakeZombie("Looted");
    auto* lootedTarget = looted->template GetComponent<ZombieDamageTarget>();
    lootedTarget->Initialize(120.0f);
    lootedTarget->OverrideHealth(0.0f, false);
    auto* body = looted->gameObject()->template AddComponent<LootableInventory>();
    Inventory contents(InventoryTypes{}, 2, "Body", 0);
    // One stack of 3 pieces: the bag is later expected to report 1, since filled slots are counted
    // and not pieces.
    contents.AddItem(1,
                     InventorySlot(InventorySlotType::All, &meat, 3, Rarity::None, 1.0f, nullptr));
    body->SetInventory(contents);
    record = MatchEntityData{};
    const std::vector<uint8_t> payload = looted->Local(record);
    ASSERT_FALSE(payload.empty());

    GameObject* bagObject = GameObject::Create("Bag");
    auto* bagLoot = bagObject->AddComponent<LootableInventory>();
    auto* bag = bagObject->AddComponent<LootableEntity>();
    platform::BinaryReader reader(payload);
    EXPECT_TRUE(bag->ReadBytesFromLocal(record, &reader));
    EXPECT_EQ(bagLoot->m_inventory.GetFilledSlotCount(), 1);

    // A payload that is no inventory leaves the bag's contents.
    const std::vector<uint8_t> garbage = {0xFF, 0xFF, 0xFF};
    // Three bytes that form no inventory. The read reports false and the meat from the read before
    // is still there: a failed read must not replace or empty the contents.
    platform::BinaryReader bad(garbage);
    platform::LogCapture log;
    EXPECT_FALSE(bag->ReadBytesFromLocal(record, &bad));
    EXPECT_EQ(bagLoot->m_inventory.GetFilledSlotCount(), 1);
}

// To the match a container sends no bytes on Register. To the level state it writes even an empty
// inventory, since an empty payload could not be told from a container that was never saved.
TEST_F(EntityKindsTest, LootableWritesOnlyForTheLevelStateAndOnlyWhatItHolds) {
    GameObject* chest = GameObject::Create("Chest");
    chest->AddComponent<LootableInventory>();
    auto* entity = chest->AddComponent<Open<LootableEntity>>();
    MatchEntityData record;
    MatchEntityDelta delta;
    EXPECT_TRUE(entity->Server(record, delta, ServerEntityModificationTypes::Register).empty());
    EXPECT_FALSE(entity->Local(record).empty()) << "an emptied container stays empty";

    platform::LogCapture log;
    auto* orphan = GameObject::Create("Orphan")->AddComponent<Open<LootableEntity>>();
    EXPECT_TRUE(orphan->Local(record).empty());
    EXPECT_TRUE(
        log.Contains(LogType::Error,
                     "[ERROR] The LootableEntity Orphan needs a LootableInventory component "
                     "attached"));
}

// The payload is the base's sequence block, one byte when empty, followed by three bytes of the
// NPC's own: 1 + 3 = 4. The reader refuses a payload that ends before the third of them.
TEST_F(EntityKindsTest, NpcAppendsItsDifficultyAndARemoteCopyNeedsAllThreeBytes) {
    auto* host = MakeZombie<Open<NpcEntity>>("Host");
    host->SetIsManagedLocally(true);
    auto* difficulty = host->gameObject()->template AddComponent<EnemyDifficultyLevelModule>();
    platform::LogCapture log;
    MatchEntityData record;
    MatchEntityDelta delta;
    std::vector<uint8_t> bytes =
        host->Server(record, delta, ServerEntityModificationTypes::Register);
    EXPECT_TRUE(log.Contains(
        LogType::Error,
        "[ERROR] Difficulty must be set before writing data to the server. We will sent 0"));
    ASSERT_EQ(bytes.size(), 4u) << "the empty sequence block, then three bytes";
    EXPECT_EQ(bytes[1], 255) << "the unset level, as it stands";

    difficulty->Initialize(3, 2);
    bytes = host->Server(record, delta, ServerEntityModificationTypes::Modification);
    ASSERT_EQ(bytes.size(), 4u);
    // Skips the sequence block at index 0. After Initialize(3, 2) the bytes that follow are 3, 2
    // and 0, and a Modification carries them just as Register does.
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 1, bytes.end())),
              (std::vector<uint8_t>{3, 2, 0}));

    auto* remote = MakeZombie<Open<NpcEntity>>("Remote");
    // The 0 is the empty sequence block and the 3 is the first of the three bytes, so two are
    // lacking.
    const std::vector<uint8_t> shortPayload = {0, 3};
    platform::BinaryReader reader(shortPayload);
    EXPECT_FALSE(remote->ReadBytesFromServer(record, true, &reader));
}

// Two records with different rules: the match gets the maximum on Register, while the level state
// gets the current health, and only once the behaviour reports a change. On the way back, a health
// from the binding goes to the target, and one from an update or the level state reaches the
// behaviour.
TEST_F(EntityKindsTest, DestroyableHealthInTheMatchAndTheLevelState) {
    GameObject* object = GameObject::Create("Barrel");
    auto* barrel = object->AddComponent<Barrel>();
    auto* target = object->AddComponent<ZombieDamageTarget>();
    auto* entity = object->AddComponent<Open<DestroyableEntity>>();

    MatchEntityData record;
    MatchEntityDelta delta;
    EXPECT_TRUE(entity->Server(record, delta, ServerEntityModificationTypes::Register).empty());
    EXPECT_FLOAT_EQ(record.health, 40.0f) << "the match knows the maximum";

    MatchEntityData local;
    entity->Local(local);
    EXPECT_FLOAT_EQ(local.health, MatchEntityData::DEFAULT_HEALTH) << "unchanged: nothing saved";
    barrel->changed = true;
    barrel->health = 12.0f;
    entity->Local(local);
    EXPECT_FLOAT_EQ(local.health, 12.0f);

    ASSERT_TRUE(entity->RegisterInClient("barrel"));
    MatchEntityData bound;
    bound.health = 90.0f;
    entity->BindWithServer(4, bound);
    EXPECT_FLOAT_EQ(target->GetHealth(), 40.0f) << "clamped to the behaviour's maximum";
    MatchEntityData update(4);
    update.health = 7.0f;
    ServerEntities::FakeEntityModification(update);
    // The list holds the 7 alone, so the binding above did not go through SetHealthFromDataSource.
    EXPECT_EQ(barrel->received, (std::vector<float>{7.0f}));

    // The reader may be null here: health travels in the record, 12 from the write above, and no
    // bytes are needed.
    EXPECT_TRUE(entity->ReadBytesFromLocal(local, nullptr));
    EXPECT_EQ(barrel->received.back(), 12.0f);

    platform::LogCapture log;
    // The lacking behaviour is reported when the entity component is added, with no further call.
    GameObject::Create("Plain")->AddComponent<DestroyableEntity>();
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] A DestroyableEntity require a component which implement: "
                             "IDestroyableEntityBehaviour"));
}

// Sending and raising follow different rules. A local SetState that changes nothing does neither;
// an arriving record raises its state even when unchanged. Listeners must therefore cope with
// being told the same state twice.
TEST_F(EntityKindsTest, GameEventStateSendsOnlyChangesAndEveryRecordRaisesIt) {
    auto* event = GameObject::Create("Horde")->AddComponent<Open<GameEventEntity>>();
    event->SetIsManagedLocally(true);
    event->SetServerId(6);
    std::vector<int32_t> raised;
    std::vector<EntityModification> sent;
    event->OnStateChange.Subscribe(event, [&raised](int32_t s) { raised.push_back(s); });
    event->ModificationSent.Subscribe(event,
                                      [&sent](const EntityModification& m) { sent.push_back(m); });

    event->SetState(2);
    event->SetState(2);
    EXPECT_EQ(raised, (std::vector<int32_t>{2}));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].Record.empty());
    EXPECT_EQ(event->EntityDelta().State(), 2);

    MatchEntityData local;
    event->Local(local);
    EXPECT_EQ(local.state, 2);
    local.state = 5;
    EXPECT_TRUE(event->ReadBytesFromLocal(local, nullptr));
    ASSERT_TRUE(event->RegisterInClient("horde"));
    MatchEntityData same(6);
    same.state = 5;
    ServerEntities::FakeEntityModification(same);
    // 2 from SetState, 5 from the level state, then 5 again from the match record.
    EXPECT_EQ(raised, (std::vector<int32_t>{2, 5, 5})) << "raised also when unchanged";
    EXPECT_EQ(event->State(), 5);
}

TEST_F(EntityKindsTest, StaticEntityCarriesNothing) {
    auto* entity = GameObject::Create("Sign")->AddComponent<Open<StaticEntity>>();
    MatchEntityData record;
    MatchEntityDelta delta;
    EXPECT_TRUE(entity->Server(record, delta, ServerEntityModificationTypes::Register).empty());
    EXPECT_TRUE(entity->Local(record).empty());
    // Comparing the printed form with that of an untouched record checks the fields it prints at
    // once, with no list here to keep up to date.
    EXPECT_EQ(record.ToString(), MatchEntityData{}.ToString());
}

}  // namespace
}  // namespace game
