// The entity registry in a private match on survivor-devserver (loopback),
// with two devices: the game's session and a bare game-server client. The
// level's entities, bound to local ids while offline, rebind to the match's
// ids; their changes reach the other device; what the other device changes
// and registers comes back to the registry. In the shipped "Mission1" level,
// a creature the other device registers comes alive here from the game's own
// template, and the match's records of spawn points' creatures tell whether
// they were killed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/NPCDamageTarget.h"
#include "creatures/NPCSpawnPoint.h"
#include "creatures/NpcInitBootstrap.h"
#include "flow/GameInitBootstrap.h"
#include "flow/LevelConfigData.h"
#include "flow/LevelInitBootstrap.h"
#include "items/definitions/GameItemSO.h"
#include "online/NakamaSessionManager.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Engine.h"
#include "realtime/MatchOnServerTestKit.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace game {
namespace {

// An entity kind with one byte of its own: written into every record and
// read back from every record received.
class ByteEntity : public ServerEntity {
public:
    uint8_t value = 0;
    std::vector<uint8_t> readValues;

    bool ReadBytesFromServer(const MatchEntityData& record, bool isUpdate,
                             platform::BinaryReader* reader) override {
        if (!ServerEntity::ReadBytesFromServer(record, isUpdate, reader))
            return false;
        if (isUpdate && reader != nullptr)
            readValues.push_back(reader->ReadByte());
        return true;
    }

protected:
    void WriteBytesForServer(MatchEntityData& /*record*/, MatchEntityDelta& /*delta*/,
                             ServerEntityModificationTypes /*modificationType*/,
                             platform::BinaryWriter& writer) override {
        writer.Write(value);
    }
};

class ServerEntitiesOnServerTest : public testing::MatchOnServerTest {
protected:
    static ByteEntity* MakeEntity(const std::string& localId) {
        auto* entity = platform::GameObject::Create(localId)->AddComponent<ByteEntity>();
        entity->SetLocalId(localId);
        entity->SetType(ItemIds::Cloth);
        entity->SetIsManagedLocally(true);
        return entity;
    }
};

TEST_F(ServerEntitiesOnServerTest, LevelEntitiesRebindToTheMatchAndSyncWithTheOtherDevice) {
    NakamaSessionManager* session = SignedInSession();
    ASSERT_EQ(session->GetRTState(), RTState::SocketConnected);
    // Requests go out only once the game's start-up has finished.
    platform::GameObject::Create("Init")->AddComponent<GameInitBootstrap>()->FinishInitBootstrap();

    // Offline the level's entities bind to local ids 1, 2, 3, again from 1
    // after a reset.
    const std::vector<std::string> ids = {"door", "crate", "chest"};
    std::vector<ByteEntity*> entities;
    for (int pass = 0; pass < 2; ++pass) {
        for (ByteEntity* entity : entities)
            platform::Object::DestroyImmediate(entity->gameObject());
        entities.clear();
        ServerEntities::ResetAll();
        for (size_t i = 0; i < ids.size(); ++i) {
            entities.push_back(MakeEntity(ids[i]));
            entities.back()->RegisterInServer("", false);
            int id = -1;
            ASSERT_TRUE(entities.back()->TryToGetServerId(id));
            EXPECT_EQ(id, static_cast<int>(i) + 1);
        }
    }

    // The device creates a private match from its level: the entities unbind
    // and rebind to the ids the match gives them.
    entities[0]->value = 5;
    const std::vector<MatchEntityData> records = ServerEntities::PrepareEntitiesForMatchCreation();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].base64, "BQ==") << "the kind's match-creation payload";
    for (ByteEntity* entity : entities)
        EXPECT_FALSE(entity->IsLinkedWithServer());
    bool created = false;
    session->CreatePrivateMatch("", "", &records, [&created](bool ok) { created = ok; });
    ASSERT_TRUE(Pump([&] { return created; }));
    ASSERT_EQ(session->GetRTState(), RTState::InMatch);
    const std::string matchId = session->ActiveMatch()->matchId;
    ASSERT_TRUE(Pump([&] {
        for (ByteEntity* entity : entities)
            if (!entity->IsLinkedWithServer() || entity->TryingToRegisterInServer())
                return false;
        return true;
    })) << "every entity binds to the match";

    // The other device joins and knows them under the same ids.
    testing::OtherDevice& peer = ConnectDevice("peer-device-0002");
    Join(peer, matchId);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Pump([&] { return peer.Record("chest") != nullptr; }));
    for (ByteEntity* entity : entities) {
        const nlohmann::json* seen = peer.Record(entity->LocalId());
        ASSERT_NE(seen, nullptr) << entity->LocalId();
        int id = -1;
        ASSERT_TRUE(entity->TryToGetServerId(id));
        EXPECT_EQ(seen->value("id", -2), id) << entity->LocalId();
    }

    // A change of the door reaches the other device as a modification.
    peer.records.clear();
    entities[0]->value = 7;
    entities[0]->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
    ASSERT_TRUE(Pump([&] {
        const nlohmann::json* door = peer.Record("door");
        return door != nullptr && door->value("base64", std::string()) == "Bw==";
    }));

    // The other device changes the crate: the registry applies it as an update.
    int crateId = -1;
    ASSERT_TRUE(entities[1]->TryToGetServerId(crateId));
    peer.Send(-5, nlohmann::json::array({{{"id", crateId}, {"b64", "CQ=="}, {"st", 3}}}).dump());
    ASSERT_TRUE(Pump([&] { return !entities[1]->readValues.empty(); }));
    EXPECT_EQ(entities[1]->readValues.back(), 9);
    EXPECT_EQ(entities[1]->ServerEntityData().state, 3);

    // Creatures the other device registers and this one lacks are kept
    // pending (outside a scene nothing is created), a dead one as well.
    peer.Send(-3, nlohmann::json::array(
                      {{{"id", -1}, {"localId", "wolf-1"}, {"type", "Wolf"}, {"health", 40}},
                       {{"id", -1}, {"localId", "wolf-2"}, {"type", "Wolf"}, {"health", 0}}})
                      .dump());
    MatchEntityData wolf;
    ASSERT_TRUE(
        Pump([&] { return ServerEntities::GetPendingEntityDataByLocalId("wolf-2", wolf); }));
    EXPECT_EQ(wolf.health, 0.0f);
    EXPECT_EQ(wolf.type, ItemIds::Wolf);
    ASSERT_TRUE(ServerEntities::GetPendingEntityDataByLocalId("wolf-1", wolf));
    EXPECT_GT(wolf.id, 0);
    // Its object registers here later and binds to the match's record.
    auto* late = platform::GameObject::Create("Wolf")->AddComponent<ByteEntity>();
    late->SetType(ItemIds::Wolf);
    ASSERT_TRUE(late->RegisterInClient("wolf-1"));
    int id = -1;
    ASSERT_TRUE(late->TryToGetServerId(id));
    EXPECT_EQ(id, wolf.id);
    EXPECT_FALSE(ServerEntities::GetPendingEntityDataByLocalId("wolf-1", wolf));

    // Another player's survivor skips the pending record and asks the match
    // for its record, which binds it.
    peer.Send(-3,
              nlohmann::json::array({{{"id", -1}, {"localId", "player-2"}, {"state", 4}}}).dump());
    ASSERT_TRUE(
        Pump([&] { return ServerEntities::GetPendingEntityDataByLocalId("player-2", wolf); }));
    auto* player = platform::GameObject::Create("Player 2")->AddComponent<ByteEntity>();
    player->SetSkipPendingEntityData(true);
    ASSERT_TRUE(player->RegisterInClient("player-2"));
    EXPECT_FALSE(player->IsLinkedWithServer());
    player->RequestDataFromServer("");
    EXPECT_TRUE(player->GetDataRequestSent());
    ASSERT_TRUE(Pump([&] { return player->IsLinkedWithServer(); }));
    ASSERT_TRUE(player->TryToGetServerId(id));
    EXPECT_EQ(id, wolf.id);
    EXPECT_EQ(player->ServerEntityData().state, 4);
    EXPECT_FALSE(player->GetDataRequestSent());
    EXPECT_FALSE(player->TryingToGetDataFromServer());
}

// The same two devices, with the shipped "Mission1" level built on this one
// as the loading screen builds it: the gameplay root with its managers, the
// scene, then the level from its configuration. No survivor stands in it, so
// its spawn points stay idle.
class ServerEntitiesInLevelOnServerTest : public testing::MissionOnServerTest {
protected:
    // The level's creature spawn points, each with its local id.
    static std::vector<NPCSpawnPoint*> CreaturePoints() {
        std::vector<NPCSpawnPoint*> points;
        for (platform::GameObject* root :
             platform::SceneManager::GetActiveScene().GetRootGameObjects())
            for (NPCSpawnPoint* point : root->GetComponentsInChildren<NPCSpawnPoint>(true))
                if (point->ItemToSpawn() != nullptr && !point->GetLocalId().empty())
                    points.push_back(point);
        return points;
    }

    // The creature bootstraps in the scene that run under `localId`.
    static int CreaturesNamed(const std::string& localId) {
        int count = 0;
        for (platform::GameObject* root :
             platform::SceneManager::GetActiveScene().GetRootGameObjects())
            for (NpcInitBootstrap* npc : root->GetComponentsInChildren<NpcInitBootstrap>(false))
                count += npc->LocalId() == localId ? 1 : 0;
        return count;
    }
};

TEST_F(ServerEntitiesInLevelOnServerTest, ACreatureTheOtherDeviceRegistersComesAliveInTheLevel) {
    NakamaSessionManager* session = SignedInSession();
    ASSERT_EQ(session->GetRTState(), RTState::SocketConnected);
    platform::GameObject::Create("Init")->AddComponent<GameInitBootstrap>()->FinishInitBootstrap();
    LevelInitBootstrap* level = nullptr;
    {
        platform::LogCapture quiet;
        level = BuildMission1();
    }
    ASSERT_NE(level, nullptr);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<NPCSpawnPoint*> points = CreaturePoints();
    ASSERT_GE(points.size(), 2u) << "the level's spawn areas place creature points";
    NPCSpawnPoint* savedDead = points[0];
    NPCSpawnPoint* matchDead = points[1];
    const std::string savedDeadId = savedDead->GetLocalId();
    const std::string matchDeadId = matchDead->GetLocalId();

    // Offline the level's saved state tells a killed creature.
    MatchEntityData killed;
    killed.localId = savedDeadId;
    killed.type = savedDead->ItemToSpawn()->Id();
    killed.health = 0.0f;
    level->LevelData()->CreateOrUpdateEntity(killed);
    EXPECT_TRUE(savedDead->IsKilled(level->LevelData()));
    EXPECT_FALSE(matchDead->IsKilled(level->LevelData()));

    // This device creates a private match from its level and the other joins.
    const std::vector<MatchEntityData> records = ServerEntities::PrepareEntitiesForMatchCreation();
    bool created = false;
    session->CreatePrivateMatch("", "", &records, [&created](bool ok) { created = ok; });
    ASSERT_TRUE(Pump([&] { return created; }));
    ASSERT_EQ(session->GetRTState(), RTState::InMatch);
    testing::OtherDevice& peer = ConnectDevice("peer-device-0002");
    Join(peer, session->ActiveMatch()->matchId);
    ASSERT_FALSE(HasFatalFailure());

    // The other device registers a living zombie this one has never seen,
    // the killed creature of one spawn point and the living one of another.
    const std::string zombieId = "peer-zombie-1";
    peer.Send(
        -3, nlohmann::json::array({{{"id", -1},
                                    {"localId", zombieId},
                                    {"type", "ZombieMale0"},
                                    {"health", 20},
                                    {"x", 3.0},
                                    {"y", 0.0},
                                    {"z", -7.0},
                                    {"th", 90.0}},
                                   {{"id", -1},
                                    {"localId", matchDeadId},
                                    {"type", std::string(ToString(matchDead->ItemToSpawn()->Id()))},
                                    {"health", 0}},
                                   {{"id", -1},
                                    {"localId", savedDeadId},
                                    {"type", std::string(ToString(savedDead->ItemToSpawn()->Id()))},
                                    {"health", 30}}})
                .dump());

    // The zombie is made here from the game's template through the creature
    // bootstrap, where the other device placed it, and binds to the match's id.
    ServerEntity* entity = nullptr;
    ASSERT_TRUE(Pump([&] {
        return ServerEntities::GetEntityByLocalId(zombieId, entity) && entity->IsLinkedWithServer();
    })) << "the living zombie comes alive on this device";
    platform::GameObject* zombie = entity->gameObject();
    EXPECT_TRUE(zombie->activeInHierarchy());
    const platform::Vector3 at = zombie->transform()->position();
    EXPECT_NEAR(at.x, 3.0f, 0.05f);
    EXPECT_NEAR(at.z, -7.0f, 0.05f);
    EXPECT_NEAR(zombie->transform()->rotation().eulerAngles().y, 90.0f, 0.5f);
    const auto* bootstrap = zombie->GetComponent<NpcInitBootstrap>();
    ASSERT_NE(bootstrap, nullptr);
    EXPECT_EQ(bootstrap->LocalId(), zombieId);
    const auto* target = zombie->GetComponent<NPCDamageTarget>();
    ASSERT_NE(target, nullptr) << "the shipped zombie's damage target";
    // The match's host (this device) sets the creature up with its full
    // health; the record's health does not kill or weaken it here.
    EXPECT_TRUE(target->Initialized());
    EXPECT_GT(target->GetMaxHealth(), 0.0f);
    EXPECT_FLOAT_EQ(target->GetHealth(), target->GetMaxHealth());
    EXPECT_FALSE(target->IsDead());
    EXPECT_TRUE(entity->IsManagedLocally()) << "the host runs the creatures";
    ASSERT_TRUE(Pump([&] { return peer.Record(zombieId) != nullptr; }));
    int id = -1;
    ASSERT_TRUE(entity->TryToGetServerId(id));
    EXPECT_EQ(id, peer.Record(zombieId)->value("id", -2));
    EXPECT_EQ(entity->ServerEntityData().type, ItemIds::ZombieMale0);
    MatchEntityData pending;
    EXPECT_FALSE(ServerEntities::GetPendingEntityDataByLocalId(zombieId, pending));

    // The killed one stays a pending record and nothing is made for it; the
    // match's records now tell the spawn points' creatures apart, before the
    // level's saved state.
    platform::Engine::RunFrames(20, 0.02f);
    ASSERT_TRUE(ServerEntities::GetPendingEntityDataByLocalId(matchDeadId, pending));
    EXPECT_EQ(pending.health, 0.0f);
    EXPECT_GT(pending.id, 0);
    EXPECT_FALSE(ServerEntities::GetEntityByLocalId(matchDeadId, entity));
    EXPECT_EQ(CreaturesNamed(matchDeadId), 0);
    EXPECT_TRUE(matchDead->IsKilled(level->LevelData()))
        << "the match's record says killed; the level holds nothing of it";
    ASSERT_TRUE(ServerEntities::GetPendingEntityDataByLocalId(savedDeadId, pending));
    EXPECT_FALSE(savedDead->IsKilled(level->LevelData()))
        << "the match's living record decides over the level's saved death";
    EXPECT_EQ(CreaturesNamed(savedDeadId), 0)
        << "the level's saved death still keeps its creature from being made again";
    EXPECT_TRUE(zombie->activeInHierarchy());
}

}  // namespace
}  // namespace game
