/*
 * Runs entities through sending, registering, recycling and saving, and checks the records and log
 * messages that come out. The fixtures build on an engine test base: one pairs an entity with a
 * fake state switcher and collects what it sends, another resets the static ServerEntities
 * registry around each test, and a third extends that one with a level as local storage. A
 * modification leaves an entity only once it is managed locally, has a server id and holds no live
 * lock, so the tests set these up before calling ModifyEntity. Offline registration binds the
 * entity before the call returns, so ids, payload reads and health can be checked at once.
 */
#include "realtime/ServerEntity.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "combat/HealthComponent.h"
#include "combat/ZombieDamageTarget.h"
#include "flow/LevelConfigData.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "realtime/AliveEntity.h"
#include "realtime/IEntitySequenceState.h"
#include "realtime/ServerEntities.h"

namespace game {
namespace {

using platform::LogType;

// Stands in for the actor's state switcher: writes a fixed block and records
// what it was asked to read.
class FakeSequenceState : public platform::Component, public IEntitySequenceState {
public:
    // Writes the bytes one by one with no length or marker in front, so the sent record can be
    // compared with the block as it is.
    void WriteSequenceState(platform::BinaryWriter& writer) override {
        for (uint8_t b : block)
            writer.Write(b);
    }
    // Takes everything left in the reader even when accept is false, so a refused block is still
    // recorded. The returned flag is what the entity should hand back to its own caller.
    bool ReadSequenceState(platform::BinaryReader& reader) override {
        ++reads;
        read = reader.ReadBytes(reader.Remaining());
        return accept;
    }
    std::vector<uint8_t> block;
    std::vector<uint8_t> read;
    // Tells "never asked" from "asked with an empty payload", since read is empty in both cases.
    int reads = 0;
    bool accept = true;
};

class ServerEntityTest : public platform::testkit::EngineTest {
protected:
    // The entity is added before the switcher, so it cannot rely on finding the switcher at the
    // moment of its own creation.
    void SetUp() override {
        EngineTest::SetUp();
        actor = platform::GameObject::Create("Zombie");
        entity = actor->AddComponent<AliveEntity>();
        state = actor->AddComponent<FakeSequenceState>();
        // The handler keeps a copy of each modification, so a test can inspect the records after
        // ModifyEntity has returned.
        entity->ModificationSent.Subscribe(
            this, [this](const EntityModification& m) { sent.push_back(m); });
    }
    platform::GameObject* actor = nullptr;
    AliveEntity* entity = nullptr;
    FakeSequenceState* state = nullptr;
    std::vector<EntityModification> sent;
};

// Opens one gate at a time on the same entity, so the size of sent shows which gate held. It goes
// 0 while not managed, 0 without an id, 1 when sent, 1 while locked, 2 after unlocking and 2 after
// the oversized payload.
TEST_F(ServerEntityTest, ModifyEntitySendsTheRecordOnlyWhenManagedLocallyLinkedAndUnlocked) {
    platform::LogCapture log;
    // The zeros inside and at the end must survive, so the record's length has to come from the
    // number of bytes written and not from trimming the buffer.
    state->block = {7, 0, 0xFF, 0};

    // Nothing has set the authority yet, so this also shows that an entity starts out as not
    // managed locally.
    entity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Zombie can't be modified because it isn't locally managed: "
                             "IsManagedLocally= False"));

    entity->SetIsManagedLocally(true);
    // The log is emptied so that the check below proves silence: a missing server id skips the
    // send without a message, while missing authority is logged as an error.
    log.Clear();
    entity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
    EXPECT_TRUE(sent.empty()) << "no server id yet";
    EXPECT_TRUE(log.Entries().empty());

    entity->SetServerId(12);
    // The second argument must come out unchanged as SourceId, so this call passes 3 where the
    // others pass -1.
    entity->ModifyEntity(ServerEntityModificationTypes::Modification, 3);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].ServerId, 12);
    EXPECT_EQ(sent[0].SourceId, 3);
    EXPECT_EQ(sent[0].ModificationType, ServerEntityModificationTypes::Modification);
    EXPECT_EQ(sent[0].Record, (std::vector<uint8_t>{7, 0, 0xFF, 0}));

    platform::GameObject* owner = platform::GameObject::Create("Switcher");
    entity->LockEntityModificationsSend(owner);
    // A locked send is dropped with an ordinary log entry, not an error.
    entity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_TRUE(log.Contains(LogType::Log, "MODIFY ENTITY: Zombie LOCKED"));

    entity->UnlockEntityModificationsSend(owner);
    // The count rises from 1 to 2 and not to 3, so the modification attempted under the lock was
    // not kept and replayed on unlocking.
    entity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
    EXPECT_EQ(sent.size(), 2u);

    // A payload past the entity's buffer is refused whole.
    state->block.assign(ServerEntity::BUFFER_SIZE + 1, 1);
    // The message gives the buffer as 512 bytes, so 513 is the smallest payload that must fail.
    // The count staying at 2 shows that no shortened record goes out.
    log.Clear();
    entity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] The buffer size 512 bytes for the packet Zombie is to small. "
                             "Current size packet size: 513"));
}

// Locks do not nest or count: there is one owner at a time, and another object can neither take
// over the lock nor release it.
TEST_F(ServerEntityTest, ALockBelongsToTheObjectThatSetIt) {
    platform::LogCapture log;
    entity->SetIsManagedLocally(true);
    entity->SetServerId(1);
    platform::GameObject* first = platform::GameObject::Create("First");
    platform::GameObject* second = platform::GameObject::Create("Second");

    entity->LockEntityModificationsSend(first);
    // The second lock is discarded and not queued, so releasing the first one later leaves the
    // entity fully unlocked.
    entity->LockEntityModificationsSend(second);
    EXPECT_TRUE(
        log.Contains(LogType::Error,
                     "[ERROR] Can't LOCK entity modifications in: Zombie because there is a "
                     "lock: First. The new lock: Second will be discarted"));
    entity->UnlockEntityModificationsSend(second);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Can't UNLOCK entity modifications in: Zombie because there "
                             "is a lock: First. The new lock: Second will be discarted"));
    // This send has to come before the rightful unlock below; it proves that neither call made
    // with the second object changed the lock.
    entity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
    EXPECT_TRUE(sent.empty()) << "the first lock stays";

    entity->UnlockEntityModificationsSend(first);
    log.Clear();
    // Unlocking twice is an error and not a silent no-op. No owner is left to name, so the message
    // shows "Null Lock", and the entity stays unlocked.
    entity->UnlockEntityModificationsSend(first);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Can't UNLOCK entity modifications in: Zombie because there "
                             "is a lock: Null Lock. The new lock: First will be discarted"));
    entity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
    EXPECT_EQ(sent.size(), 1u);
}

// Only the owner may unlock, so a lock that outlived its owner would block the entity for good. No
// unlock is called here: the owner's destruction alone must be enough.
TEST_F(ServerEntityTest, ALockWhoseOwnerIsDestroyedNoLongerHoldsSendsBack) {
    entity->SetIsManagedLocally(true);
    entity->SetServerId(1);
    platform::GameObject* owner = platform::GameObject::Create("Gone");
    entity->LockEntityModificationsSend(owner);
    platform::Object::DestroyImmediate(owner);
    entity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(ServerEntityTest, AliveEntityWritesTheSequenceBlockOrASingleZeroWithoutSwitcher) {
    entity->SetIsManagedLocally(true);
    entity->SetServerId(4);
    state->block = {19, 1, 0, 1, 0xAA};
    entity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Record, (std::vector<uint8_t>{19, 1, 0, 1, 0xAA}));

    // This object has no switcher, so the entity itself must supply the payload. One zero byte
    // keeps the record from being empty.
    platform::GameObject* bare = platform::GameObject::Create("Crow");
    auto* bareEntity = bare->AddComponent<AliveEntity>();
    bareEntity->SetIsManagedLocally(true);
    bareEntity->SetServerId(5);
    std::vector<uint8_t> record;
    // The fixture's handler listens to its own entity only, so this one needs a separate
    // subscription.
    bareEntity->ModificationSent.Subscribe(
        this, [&record](const EntityModification& m) { record = m.Record; });
    bareEntity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
    EXPECT_EQ(record, (std::vector<uint8_t>{0}));
}

// The device that manages an entity is the source of its sequence state, so a block coming back
// from the match must not be applied over it.
TEST_F(ServerEntityTest, AliveEntityAppliesReceivedBlocksOnlyOnOtherDevices) {
    const std::vector<uint8_t> block = {5, 2, 1, 1};
    {
        // The result is true although the switcher is never asked: skipping the block counts as
        // success, not as a refusal.
        entity->SetIsManagedLocally(true);
        platform::BinaryReader reader(block);
        EXPECT_TRUE(entity->ReadBytesFromServer(entity->ServerEntityData(), true, &reader));
        EXPECT_EQ(state->reads, 0);
    }
    {
        entity->SetIsManagedLocally(false);
        // Each case builds its own reader, because the fake switcher reads to the end and would
        // leave nothing for the next one.
        platform::BinaryReader reader(block);
        EXPECT_TRUE(entity->ReadBytesFromServer(entity->ServerEntityData(), true, &reader));
        EXPECT_EQ(state->reads, 1);
        EXPECT_EQ(state->read, block);
    }
    {
        // The entity is still not managed locally from the case before, so the block does reach
        // the switcher and the false comes from there.
        state->accept = false;
        platform::BinaryReader reader(block);
        EXPECT_FALSE(entity->ReadBytesFromServer(entity->ServerEntityData(), true, &reader))
            << "the refusal is passed on";
    }
}

// Authority is left at its default of false, the state in which received blocks are applied. With
// nobody to apply this one, the entity logs its name and returns false.
TEST_F(ServerEntityTest, AliveEntityWithoutSwitcherRefusesAReceivedBlock) {
    platform::LogCapture log;
    platform::GameObject* bare = platform::GameObject::Create("Crow");
    auto* bareEntity = bare->AddComponent<AliveEntity>();
    const std::vector<uint8_t> block = {5, 0, 0xFF, 0};
    platform::BinaryReader reader(block);
    EXPECT_FALSE(bareEntity->ReadBytesFromServer(bareEntity->ServerEntityData(), true, &reader));
    EXPECT_TRUE(log.Contains(
        LogType::Error, "[ERROR] Entity Crow received a sequence state but has no state switcher"));
}

// The registry is static and hands out ids in order, so tests that expect exact ids such as 1 and
// 2 need it reset each time.
class ServerEntityRegistrationTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ServerEntities::ResetAll();
    }
    // The registry is reset after the base tear-down, so anything that step still changes in it is
    // wiped as well.
    void TearDown() override {
        EngineTest::TearDown();
        ServerEntities::ResetAll();
    }
    // Sets up an entity but does not register it, so a test can choose the moment, the local id
    // argument and whether to force it. It adds no switcher, so the entity's payload is the single
    // zero byte.
    static AliveEntity* Make(const std::string& name, const std::string& localId,
                             bool managedLocally) {
        auto* made = platform::GameObject::Create(name)->AddComponent<AliveEntity>();
        made->SetLocalId(localId);
        made->SetType(ItemIds::ZombieMale0);
        made->SetIsManagedLocally(managedLocally);
        return made;
    }
};

TEST_F(ServerEntityRegistrationTest, OfflineEntitiesBindToLocallyGeneratedIdsInOrder) {
    AliveEntity* first = Make("Zombie A", "spawn-a", true);
    AliveEntity* second = Make("Zombie B", "spawn-b", true);

    // An empty local id argument means that the id set earlier is used, which is why the record
    // below holds "spawn-a".
    first->RegisterInServer(std::string_view(), false);
    second->RegisterInServer(std::string_view(), false);

    int id = -1;
    ASSERT_TRUE(first->TryToGetServerId(id));
    EXPECT_EQ(id, 1);
    ASSERT_TRUE(second->TryToGetServerId(id));
    EXPECT_EQ(id, 2);
    EXPECT_TRUE(first->RegisteredInClient()) << "registration with the match implies the client";
    EXPECT_FALSE(first->TryingToRegisterInServer());
    EXPECT_EQ(first->ServerEntityData().id, 1);
    EXPECT_EQ(first->ServerEntityData().localId, "spawn-a");
    EXPECT_EQ(first->ServerEntityData().type, ItemIds::ZombieMale0);
    // "AA==" is Base64 for one zero byte, the payload of an entity without a switcher.
    EXPECT_EQ(first->ServerEntityData().base64, "AA==") << "the kind's registration payload";

    ServerEntity* found = nullptr;
    ASSERT_TRUE(ServerEntities::GetEntityByServerId(2, found));
    EXPECT_EQ(found, second);

    // Two ids have been given out by now, so without the reset the third entity would get 3.
    ServerEntities::ResetAll();
    AliveEntity* third = Make("Zombie C", "spawn-c", true);
    third->RegisterInServer("spawn-c", false);
    ASSERT_TRUE(third->TryToGetServerId(id));
    EXPECT_EQ(id, ServerEntities::INITIAL_SERVER_ID) << "ids start again after ResetAll";
}

TEST_F(ServerEntityRegistrationTest, RegistrationRefusalsLeaveTheEntityAsItWas) {
    platform::LogCapture log;
    AliveEntity* remote = Make("Remote", "remote", false);
    remote->RegisterInServer(std::string_view(), false);
    EXPECT_FALSE(remote->IsLinkedWithServer());
    EXPECT_FALSE(remote->TryingToRegisterInServer());
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] The Entity Remote, LocalId: remote, ServerId: -1 can't be "
                             "registered because it isn't locally managed: "
                             "m_isManagedLocally=False"));
    // The second argument overrides the authority check. This entity takes id 1, which is why the
    // messages further down show 2 for the next one.
    remote->RegisterInServer(std::string_view(), true);
    EXPECT_TRUE(remote->IsLinkedWithServer()) << "forced";

    AliveEntity* local = Make("Local", "local", true);
    local->RegisterInServer(std::string_view(), false);
    int id = -1;
    local->TryToGetServerId(id);
    log.Clear();
    // Registering twice is only a warning, and the entity keeps the id it has.
    local->RegisterInServer(std::string_view(), false);
    int again = -1;
    local->TryToGetServerId(again);
    EXPECT_EQ(again, id);
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "[WARNING] Entity Local, LocalId: local, ServerId: 2 is already "
                             "registered in the server. Can't be registered twice."));

    log.Clear();
    // Binding directly must not replace an id either: the entity stays at 2 and does not become 9.
    local->BindWithServer(9, MatchEntityData{});
    local->TryToGetServerId(again);
    EXPECT_EQ(again, id);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Entity is already registered and has an id: 2. Recycle the "
                             "entity first if you want to reuse it."));

    // Neither the entity nor the argument gives a local id. Client registration needs one and
    // comes before the link with the server, so no server id is assigned.
    AliveEntity* unnamed = Make("Unnamed", "", true);
    unnamed->RegisterInServer(std::string_view(), false);
    EXPECT_FALSE(unnamed->IsLinkedWithServer()) << "no local id, no client registration";
}

// The new id is 2: recycling the entity does not put its old id 1 back into use.
TEST_F(ServerEntityRegistrationTest, ARecycledEntityRegistersAgainUnderANewId) {
    AliveEntity* zombie = Make("Zombie", "spawn-a", true);
    zombie->RegisterInServer(std::string_view(), false);
    zombie->Recycle(false);
    EXPECT_FALSE(zombie->IsLinkedWithServer());
    EXPECT_EQ(zombie->ServerEntityData().id, -1);
    // The kind and the authority go back to what the object had when it was
    // made (here, before Make set them); its next owner sets them again.
    EXPECT_EQ(zombie->Type(), ItemIds::None);
    EXPECT_FALSE(zombie->IsManagedLocally());
    // Recycling cleared the authority, so without setting it again the unforced registration below
    // would be refused.
    zombie->SetType(ItemIds::ZombieMale0);
    zombie->SetIsManagedLocally(true);
    // A local id passed here becomes the entity's own, so LocalId returns "spawn-b" without a call
    // to SetLocalId.
    zombie->RegisterInServer("spawn-b", false);
    int id = -1;
    ASSERT_TRUE(zombie->TryToGetServerId(id));
    EXPECT_EQ(id, 2);
    EXPECT_EQ(zombie->LocalId(), "spawn-b");
}

// A creature that a level spawns gets its health from its binding: without
// it the damage target stays uninitialised, reads 0 health and never dies.
TEST_F(ServerEntityRegistrationTest, ACreatureBindsWithItsHealthStatAsItsHealth) {
    // The definition must be on disk and the folder set before Load is called. Load takes the path
    // inside that folder without its extension, here "stats/Health".
    WriteFile("definitions/stats/Health.json",
              R"({ "type": "ActorStatSO", "m_actorStatType": "Health", "m_maxValue": 100000 })");
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    struct Case {
        const char* name;
        float stored;  // the record's health; below 0 when none was stored
        float expected;
    };
    // A record below 0 gives full health from the stat, 120. A stored 30 is kept as the current
    // health, while the maximum remains 120.
    const Case cases[] = {{"fresh", -1.0f, 120.0f}, {"stored", 30.0f, 30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::GameObject* zombie = platform::GameObject::Create(c.name);
        auto* stats = zombie->AddComponent<ActorStatModule>();
        const std::vector<SerializableActorStats> base = {
            {platform::AssetDatabase::Load<ActorStatSO>("stats/Health"), 120.0f}};
        // The stats must hold their values before the binding, because the target takes its
        // maximum health from them at that point.
        stats->Initialize(&base, nullptr);
        auto* target = zombie->AddComponent<ZombieDamageTarget>();
        auto* made = zombie->AddComponent<AliveEntity>();
        made->SetLocalId(c.name);
        made->SetIsManagedLocally(true);
        // Proves that the binding below initialises the target, and not the adding of the
        // components.
        ASSERT_FALSE(target->Initialized());

        MatchEntityData record;
        record.health = c.stored;
        record.base64 = "AA==";
        // Binding directly lets the test choose the stored health, which registering would not,
        // since that makes its own record.
        made->BindWithServer(7, record);
        EXPECT_TRUE(target->Initialized());
        EXPECT_FLOAT_EQ(target->GetMaxHealth(), 120.0f);
        EXPECT_FLOAT_EQ(target->GetHealth(), c.expected);
        EXPECT_FALSE(target->IsDead());
    }
    {
        // Offline registration makes its own record: full health.
        platform::GameObject* zombie = platform::GameObject::Create("Offline");
        auto* stats = zombie->AddComponent<ActorStatModule>();
        const std::vector<SerializableActorStats> base = {
            {platform::AssetDatabase::Load<ActorStatSO>("stats/Health"), 80.0f}};
        stats->Initialize(&base, nullptr);
        auto* target = zombie->AddComponent<ZombieDamageTarget>();
        auto* made = zombie->AddComponent<AliveEntity>();
        made->SetLocalId("offline");
        made->SetIsManagedLocally(true);
        made->RegisterInServer(std::string_view(), false);
        EXPECT_TRUE(made->IsLinkedWithServer());
        EXPECT_FLOAT_EQ(target->GetHealth(), 80.0f);
        // The test adds no HealthComponent itself, yet one must be on the object by now with the
        // same maximum as the stat.
        EXPECT_FLOAT_EQ(zombie->GetComponent<HealthComponent>()->MaxHealth(), 80);
    }
    // The asset database is static, so the test's own folder and loaded definitions would
    // otherwise carry over into later tests.
    platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
    platform::AssetDatabase::Reset();
}

// An entity kind with payloads of its own: a state and bytes for the level
// state, bytes for the match, and what it was given to read (nullopt for no
// payload).
class PayloadEntity : public ServerEntity {
public:
    std::vector<uint8_t> localBytes;
    std::vector<uint8_t> serverBytes;
    // One entry is added per call, so the size counts the reads, and nullopt stays distinct from a
    // payload of zero bytes.
    std::vector<std::optional<std::vector<uint8_t>>> localReads;
    std::vector<std::optional<std::vector<uint8_t>>> serverReads;
    bool refuseLocal = false;

    bool ReadBytesFromServer(const MatchEntityData& /*record*/, bool /*isUpdate*/,
                             platform::BinaryReader* reader) override {
        serverReads.push_back(Take(reader));
        return true;
    }
    // The payload is recorded before the refusal, so a test can see the read even when this
    // returns false.
    bool ReadBytesFromLocal(const MatchEntityData& /*record*/,
                            platform::BinaryReader* reader) override {
        localReads.push_back(Take(reader));
        return !refuseLocal;
    }

protected:
    void WriteBytesForServer(MatchEntityData& /*record*/, MatchEntityDelta& /*delta*/,
                             ServerEntityModificationTypes /*modificationType*/,
                             platform::BinaryWriter& writer) override {
        for (uint8_t b : serverBytes)
            writer.Write(b);
    }
    // Sets a field of the record besides writing bytes, which lets a test check that both parts
    // are saved and come back. The value differs from the -1 of a fresh record.
    void WriteBytesForLocal(MatchEntityData& record, platform::BinaryWriter& writer) override {
        record.state = 7;
        for (uint8_t b : localBytes)
            writer.Write(b);
    }

private:
    // A null reader stands for a record without a usable payload, so it must be checked before
    // anything is read.
    static std::optional<std::vector<uint8_t>> Take(platform::BinaryReader* reader) {
        if (reader == nullptr)
            return std::nullopt;
        return reader->ReadBytes(reader->Remaining());
    }
};

// Adds local storage to the registration fixture, so that client registration can find records
// saved under the same local id.
class ServerEntityPayloadTest : public ServerEntityRegistrationTest {
protected:
    void SetUp() override {
        ServerEntityRegistrationTest::SetUp();
        ServerEntities::SetLocalEntityStorage(&level);
    }
    void TearDown() override {
        // The registry holds a pointer to a member of this fixture, so it must be cleared before
        // the fixture goes away.
        ServerEntities::SetLocalEntityStorage(nullptr);
        ServerEntityRegistrationTest::TearDown();
    }
    // Leaves the local id unset, so a test can name the entity through registration, through
    // SetLocalId or not at all.
    PayloadEntity* MakeWolf(const std::string& name) {
        auto* made = platform::GameObject::Create(name)->AddComponent<PayloadEntity>();
        made->SetType(ItemIds::Wolf);
        made->SetIsManagedLocally(true);
        return made;
    }
    LevelConfigData level;
};

TEST_F(ServerEntityPayloadTest, TheLevelStateKeepsTheKindsLocalPayloadAndGivesItBack) {
    platform::LogCapture log;
    PayloadEntity* wolf = MakeWolf("Wolf");
    ASSERT_TRUE(wolf->RegisterInClient("wolf-1"));
    EXPECT_TRUE(wolf->localReads.empty()) << "nothing saved yet: a fresh record";
    wolf->localBytes = {1, 2, 3};
    wolf->SaveLocalEntityState(&level);
    MatchEntityData saved;
    ASSERT_TRUE(level.GetEntity("wolf-1", saved));
    EXPECT_EQ(saved.base64, "AQID");
    EXPECT_EQ(saved.state, 7) << "the kind's record fields";
    EXPECT_EQ(saved.type, ItemIds::Wolf);

    // The same wolf on the level's next load reads what it saved.
    wolf->Recycle(false);
    // A new object takes over the local id after the first was recycled, so what it reads can only
    // come from the level and not from the old entity.
    PayloadEntity* again = MakeWolf("Wolf again");
    ASSERT_TRUE(again->RegisterInClient("wolf-1"));
    ASSERT_EQ(again->localReads.size(), 1u);
    EXPECT_EQ(again->localReads[0], (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(again->LocalEntityData().state, 7);

    // A payload past the buffer is not saved: the level keeps the last one.
    again->localBytes.assign(ServerEntity::BUFFER_SIZE + 1, 9);
    again->SaveLocalEntityState(&level);
    // Fetches the record again, so the comparison is with what the level holds now and not with
    // the copy from before.
    ASSERT_TRUE(level.GetEntity("wolf-1", saved));
    EXPECT_EQ(saved.base64, "AQID");
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] The buffer size 512 bytes for the packet Wolf again is to "
                             "small. Current size packet size: 513"));

    // A record its kind cannot read leaves a fresh local record, logged, and
    // the saved one stays in the level until the entity saves over it.
    again->Recycle(false);
    PayloadEntity* refusing = MakeWolf("Refusing");
    refusing->refuseLocal = true;
    log.Clear();
    // Registration succeeds even though the kind refuses the saved record: unreadable data costs
    // the entity its old state, not its place in the client. State -1 and an empty payload mark
    // the fresh record.
    ASSERT_TRUE(refusing->RegisterInClient("wolf-1"));
    EXPECT_EQ(refusing->LocalEntityData().state, -1);
    EXPECT_TRUE(refusing->LocalEntityData().base64.empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] Error reading data: @"));
    ASSERT_TRUE(level.GetEntity("wolf-1", saved));
    EXPECT_EQ(saved.base64, "AQID");
}

TEST_F(ServerEntityPayloadTest, RecordsReachTheKindWithTheirPayloadOrWithNone) {
    PayloadEntity* wolf = MakeWolf("Wolf");
    // The bytes must be set before registering, because the payload is written into the
    // registration record and then read back when that record binds the entity.
    wolf->serverBytes = {5};
    wolf->RegisterInServer("wolf-1", false);
    int id = -1;
    ASSERT_TRUE(wolf->TryToGetServerId(id));
    ASSERT_EQ(wolf->serverReads.size(), 1u) << "its own registration record binds it";
    EXPECT_EQ(wolf->serverReads[0], (std::vector<uint8_t>{5}));

    struct Case {
        const char* base64;
        std::optional<std::vector<uint8_t>> read;
    };
    // Text that does not decode is treated like no payload, and the kind is still called once.
    // "AQ==AQ==" has a valid length of eight, but its padding comes before the end, so it is
    // refused whole and does not yield its first byte.
    const Case cases[] = {
        {"AQID", std::vector<uint8_t>{1, 2, 3}},
        {"", std::nullopt},
        {"AQI", std::nullopt},   // not a multiple of four
        {"A@==", std::nullopt},  // not a Base64 letter
        {"AQ==AQ==", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base64);
        // Drops the read from registration or from the previous case, so a size of 1 below belongs
        // to this record.
        wolf->serverReads.clear();
        MatchEntityData record;
        // The record must carry the wolf's bound id, as the registry uses it to find the entity.
        record.id = id;
        record.base64 = c.base64;
        ServerEntities::FakeEntityModification(record);
        ASSERT_EQ(wolf->serverReads.size(), 1u);
        EXPECT_EQ(wolf->serverReads[0], c.read);
    }

    // With receiving switched off, the match's records are not applied.
    wolf->ToggleDevReceiveModifications(false);
    wolf->serverReads.clear();
    MatchEntityData record;
    record.id = id;
    record.health = 3.0f;
    ServerEntities::FakeEntityModification(record);
    EXPECT_TRUE(wolf->serverReads.empty());
    EXPECT_NE(wolf->ServerEntityData().health, 3.0f);
    wolf->ToggleDevReceiveModifications(true);
    // The same record now gets through, so switching off had not unlinked the entity. The wolf is
    // managed locally and still takes the health from the record.
    ServerEntities::FakeEntityModification(record);
    EXPECT_EQ(wolf->ServerEntityData().health, 3.0f);
}

// Compares three entities over the same frame: one named, one without a name, and one named but
// with its client registration on start switched off.
TEST_F(ServerEntityPayloadTest, TheDeferredStartRegistersANamedEntityOneFrameAfterEnabling) {
    platform::LogCapture log;
    PayloadEntity* door = MakeWolf("Door");
    door->SetLocalId("door-1");
    // Set after the component was added and still in time, because the deferred start runs only in
    // the next frame.
    door->SetRegisterInServerOnStart(true);
    PayloadEntity* unnamed = MakeWolf("Unnamed");
    PayloadEntity* owned = MakeWolf("Owned");
    owned->SetRegisterInClientOnStart(false);
    owned->SetLocalId("owned-1");
    EXPECT_FALSE(door->RegisteredInClient()) << "not before the next frame";

    Frames(1);
    EXPECT_TRUE(door->RegisteredInClient());
    EXPECT_TRUE(door->IsLinkedWithServer()) << "offline: a locally generated id";
    EXPECT_FALSE(owned->RegisteredInClient()) << "its owner registers it";
    // Not named yet: it waits for its owner instead of failing.
    EXPECT_FALSE(unnamed->RegisteredInClient());
    EXPECT_TRUE(unnamed->gameObject()->activeSelf());
    EXPECT_TRUE(log.Entries().empty());

    // Pooled again and named anew: the next enabling registers it again.
    door->Recycle(false);
    // Switching the object off and on is what schedules the start again. The recycling comes first
    // so that the entity counts as unregistered, and the new name is set before the next frame
    // needs it.
    door->gameObject()->SetActive(false);
    door->SetLocalId("door-2");
    door->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_TRUE(door->RegisteredInClient());
    EXPECT_EQ(door->LocalId(), "door-2");
}

}  // namespace
}  // namespace game
