#include "realtime/ServerEntity.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "realtime/AliveEntity.h"
#include "realtime/IEntitySequenceState.h"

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

}  // namespace
}  // namespace game
