#include "realtime/ServerEntity.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "combat/HealthComponent.h"
#include "combat/ZombieDamageTarget.h"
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
    void WriteSequenceState(platform::BinaryWriter& writer) override {
        for (uint8_t b : block)
            writer.Write(b);
    }
    bool ReadSequenceState(platform::BinaryReader& reader) override {
        ++reads;
        read = reader.ReadBytes(reader.Remaining());
        return accept;
    }
    std::vector<uint8_t> block;
    std::vector<uint8_t> read;
    int reads = 0;
    bool accept = true;
};

class ServerEntityTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        actor = platform::GameObject::Create("Zombie");
        entity = actor->AddComponent<AliveEntity>();
        state = actor->AddComponent<FakeSequenceState>();
        entity->ModificationSent.Subscribe(
            this, [this](const EntityModification& m) { sent.push_back(m); });
    }
    platform::GameObject* actor = nullptr;
    AliveEntity* entity = nullptr;
    FakeSequenceState* state = nullptr;
    std::vector<EntityModification> sent;
};

TEST_F(ServerEntityTest, ModifyEntitySendsTheRecordOnlyWhenManagedLocallyLinkedAndUnlocked) {
    platform::LogCapture log;
    state->block = {7, 0, 0xFF, 0};

    entity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Zombie can't be modified because it isn't locally managed: "
                             "IsManagedLocally= False"));

    entity->SetIsManagedLocally(true);
    log.Clear();
    entity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
    EXPECT_TRUE(sent.empty()) << "no server id yet";
    EXPECT_TRUE(log.Entries().empty());

    entity->SetServerId(12);
    entity->ModifyEntity(ServerEntityModificationTypes::Modification, 3);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].ServerId, 12);
    EXPECT_EQ(sent[0].SourceId, 3);
    EXPECT_EQ(sent[0].ModificationType, ServerEntityModificationTypes::Modification);
    EXPECT_EQ(sent[0].Record, (std::vector<uint8_t>{7, 0, 0xFF, 0}));

    platform::GameObject* owner = platform::GameObject::Create("Switcher");
    entity->LockEntityModificationsSend(owner);
    entity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_TRUE(log.Contains(LogType::Log, "MODIFY ENTITY: Zombie LOCKED"));

    entity->UnlockEntityModificationsSend(owner);
    entity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(ServerEntityTest, ALockBelongsToTheObjectThatSetIt) {
    platform::LogCapture log;
    entity->SetIsManagedLocally(true);
    entity->SetServerId(1);
    platform::GameObject* first = platform::GameObject::Create("First");
    platform::GameObject* second = platform::GameObject::Create("Second");

    entity->LockEntityModificationsSend(first);
    entity->LockEntityModificationsSend(second);
    EXPECT_TRUE(
        log.Contains(LogType::Error,
                     "[ERROR] Can't LOCK entity modifications in: Zombie because there is a "
                     "lock: First. The new lock: Second will be discarted"));
    entity->UnlockEntityModificationsSend(second);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Can't UNLOCK entity modifications in: Zombie because there "
                             "is a lock: First. The new lock: Second will be discarted"));
    entity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
    EXPECT_TRUE(sent.empty()) << "the first lock stays";

    entity->UnlockEntityModificationsSend(first);
    log.Clear();
    entity->UnlockEntityModificationsSend(first);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Can't UNLOCK entity modifications in: Zombie because there "
                             "is a lock: Null Lock. The new lock: First will be discarted"));
    entity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
    EXPECT_EQ(sent.size(), 1u);
}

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

    platform::GameObject* bare = platform::GameObject::Create("Crow");
    auto* bareEntity = bare->AddComponent<AliveEntity>();
    bareEntity->SetIsManagedLocally(true);
    bareEntity->SetServerId(5);
    std::vector<uint8_t> record;
    bareEntity->ModificationSent.Subscribe(
        this, [&record](const EntityModification& m) { record = m.Record; });
    bareEntity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
    EXPECT_EQ(record, (std::vector<uint8_t>{0}));
}

TEST_F(ServerEntityTest, AliveEntityAppliesReceivedBlocksOnlyOnOtherDevices) {
    const std::vector<uint8_t> block = {5, 2, 1, 1};
    {
        entity->SetIsManagedLocally(true);
        platform::BinaryReader reader(block);
        EXPECT_TRUE(entity->ReadBytesFromServer(true, reader));
        EXPECT_EQ(state->reads, 0);
    }
    {
        entity->SetIsManagedLocally(false);
        platform::BinaryReader reader(block);
        EXPECT_TRUE(entity->ReadBytesFromServer(true, reader));
        EXPECT_EQ(state->reads, 1);
        EXPECT_EQ(state->read, block);
    }
    {
        state->accept = false;
        platform::BinaryReader reader(block);
        EXPECT_FALSE(entity->ReadBytesFromServer(true, reader)) << "the refusal is passed on";
    }
}

TEST_F(ServerEntityTest, AliveEntityWithoutSwitcherRefusesAReceivedBlock) {
    platform::LogCapture log;
    platform::GameObject* bare = platform::GameObject::Create("Crow");
    auto* bareEntity = bare->AddComponent<AliveEntity>();
    const std::vector<uint8_t> block = {5, 0, 0xFF, 0};
    platform::BinaryReader reader(block);
    EXPECT_FALSE(bareEntity->ReadBytesFromServer(true, reader));
    EXPECT_TRUE(log.Contains(
        LogType::Error, "[ERROR] Entity Crow received a sequence state but has no state switcher"));
}

class ServerEntityRegistrationTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ServerEntities::ResetAll();
    }
    void TearDown() override {
        EngineTest::TearDown();
        ServerEntities::ResetAll();
    }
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
    EXPECT_EQ(first->ServerEntityData().base64, "AA==") << "the kind's registration payload";

    ServerEntity* found = nullptr;
    ASSERT_TRUE(ServerEntities::GetEntityByServerId(2, found));
    EXPECT_EQ(found, second);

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
    remote->RegisterInServer(std::string_view(), true);
    EXPECT_TRUE(remote->IsLinkedWithServer()) << "forced";

    AliveEntity* local = Make("Local", "local", true);
    local->RegisterInServer(std::string_view(), false);
    int id = -1;
    local->TryToGetServerId(id);
    log.Clear();
    local->RegisterInServer(std::string_view(), false);
    int again = -1;
    local->TryToGetServerId(again);
    EXPECT_EQ(again, id);
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "[WARNING] Entity Local, LocalId: local, ServerId: 2 is already "
                             "registered in the server. Can't be registered twice."));

    log.Clear();
    local->BindWithServer(9, MatchEntityData{});
    local->TryToGetServerId(again);
    EXPECT_EQ(again, id);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Entity is already registered and has an id: 2. Recycle the "
                             "entity first if you want to reuse it."));

    AliveEntity* unnamed = Make("Unnamed", "", true);
    unnamed->RegisterInServer(std::string_view(), false);
    EXPECT_FALSE(unnamed->IsLinkedWithServer()) << "no local id, no client registration";
}

TEST_F(ServerEntityRegistrationTest, ARecycledEntityRegistersAgainUnderANewId) {
    AliveEntity* zombie = Make("Zombie", "spawn-a", true);
    zombie->RegisterInServer(std::string_view(), false);
    zombie->Recycle(false);
    EXPECT_FALSE(zombie->IsLinkedWithServer());
    EXPECT_EQ(zombie->ServerEntityData().id, -1);
    zombie->RegisterInServer("spawn-b", false);
    int id = -1;
    ASSERT_TRUE(zombie->TryToGetServerId(id));
    EXPECT_EQ(id, 2);
    EXPECT_EQ(zombie->LocalId(), "spawn-b");
}

// A creature that a level spawns gets its health from its binding: without
// it the damage target stays uninitialised, reads 0 health and never dies.
TEST_F(ServerEntityRegistrationTest, ACreatureBindsWithItsHealthStatAsItsHealth) {
    WriteFile("definitions/stats/Health.json",
              R"({ "type": "ActorStatSO", "m_actorStatType": "Health", "m_maxValue": 100000 })");
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    struct Case {
        const char* name;
        float stored;  // the record's health; below 0 when none was stored
        float expected;
    };
    const Case cases[] = {{"fresh", -1.0f, 120.0f}, {"stored", 30.0f, 30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::GameObject* zombie = platform::GameObject::Create(c.name);
        auto* stats = zombie->AddComponent<ActorStatModule>();
        const std::vector<SerializableActorStats> base = {
            {platform::AssetDatabase::Load<ActorStatSO>("stats/Health"), 120.0f}};
        stats->Initialize(&base, nullptr);
        auto* target = zombie->AddComponent<ZombieDamageTarget>();
        auto* made = zombie->AddComponent<AliveEntity>();
        made->SetLocalId(c.name);
        made->SetIsManagedLocally(true);
        ASSERT_FALSE(target->Initialized());

        MatchEntityData record;
        record.health = c.stored;
        record.base64 = "AA==";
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
        EXPECT_FLOAT_EQ(zombie->GetComponent<HealthComponent>()->MaxHealth(), 80);
    }
    platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
    platform::AssetDatabase::Reset();
}

}  // namespace
}  // namespace game
