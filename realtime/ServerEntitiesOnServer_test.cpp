// The entity registry in a private match on survivor-devserver (loopback),
// with two devices: the game's session and a bare game-server client. The
// level's entities, bound to local ids while offline, rebind to the match's
// ids; their changes reach the other device; what the other device changes
// and registers comes back to the registry.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "flow/GameInitBootstrap.h"
#include "online/NakamaSessionManager.h"
#include "platform/gameserver/GameServerClient.h"
#include "platform/gameserver/GameServerSocket.h"
#include "platform/io/BinaryStream.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"
#include "services/FeatureConfig.h"

namespace game {
namespace {

constexpr const char* SERVER_KEY = "entities-server-key";
constexpr const char* HTTP_KEY = "entities-http-key";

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

class ServerEntitiesOnServerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ServerEntities::ResetAll();
        FeatureConfig::SetServerEnabled(true);
        namespace fs = std::filesystem;
        const fs::path modules = Root() / "modules";
        fs::create_directories(modules);
        for (const auto& entry : fs::directory_iterator(SURVIVOR_SERVER_DIR))
            if (entry.path().extension() == ".lua")
                fs::copy_file(entry.path(), modules / entry.path().filename());
        devserver::DevServerOptions o;
        o.port = 0;
        o.serverKey = SERVER_KEY;
        o.httpKey = HTTP_KEY;
        o.sessionKey = "entities-session-key";
        o.refreshKey = "entities-refresh-key";
        o.tokenExpirySeconds = 600;
        o.refreshExpirySeconds = 600;
        o.database = (Root() / "server.db").string();
        o.moduleDir = modules.string();
        o.quiet = true;
        m_server = std::make_unique<devserver::DevServer>(o);
        std::string error;
        ASSERT_TRUE(m_server->Start(error)) << error;
        m_thread = std::thread([this] { m_server->Run(); });
    }
    void TearDown() override {
        m_peerSocket.reset();
        m_peerClient.reset();
        platform::Engine::Reset();
        ServerEntities::ResetAll();
        if (m_server)
            m_server->Stop();
        if (m_thread.joinable())
            m_thread.join();
        m_server.reset();
        EngineTest::TearDown();
    }

    // Frames (and the other device's callbacks) until done() holds, for at
    // most `seconds` of wall time.
    bool Pump(const std::function<bool()>& done, double seconds = 15.0) {
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            platform::Engine::RunFrame(0.02f);
            if (m_peerClient)
                m_peerClient->DispatchCallbacks();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    NakamaSessionManager* SignedInSession() {
        NakamaSessionManager::SetUniqueId("entities-device-01");
        platform::GameObject* go = platform::GameObject::Create("Session");
        go->SetActive(false);
        auto* session = go->AddComponent<NakamaSessionManager>();
        session->SetHosts("127.0.0.1", "127.0.0.1");
        session->SetPort(m_server->Port());
        session->Settings().m_serverKey = SERVER_KEY;
        session->Settings().m_httpKey = HTTP_KEY;
        session->Settings().m_joinSystemChat = false;
        go->SetActive(true);
        EXPECT_TRUE(Pump([session] {
            return NakamaSessionManager::IsReady() &&
                   session->GetRTState() == RTState::SocketConnected;
        }));
        return session;
    }

    // The other device, signed in and in the match.
    void PeerJoins(const std::string& matchId) {
        platform::GameServerConfig config;
        config.port = static_cast<uint16_t>(m_server->Port());
        config.serverKey = SERVER_KEY;
        config.httpKey = HTTP_KEY;
        m_peerClient = std::make_unique<platform::GameServerClient>(config);
        bool done = false;
        m_peerClient->AuthenticateCustom(
            "entities-peer-0002", "peer", true,
            [&](const platform::GameServerError& e, const platform::GameSession& s) {
                EXPECT_TRUE(e.Ok()) << e.message;
                m_peerSession = s;
                done = true;
            });
        ASSERT_TRUE(Pump([&] { return done; }));
        m_peerSocket = m_peerClient->CreateSocket();
        m_peerSocket->OnMatchData.Subscribe(this, [this](const platform::MatchData& d) {
            if (d.opCode != -1)
                return;
            const nlohmann::json message =
                nlohmann::json::parse(std::string(d.data.begin(), d.data.end()));
            for (const char* key : {"entities", "modified"})
                if (message.contains(key))
                    for (const nlohmann::json& record : message[key])
                        m_peerRecords.push_back(record);
        });
        done = false;
        m_peerSocket->Connect(m_peerSession, true, 10.0, [&](const platform::GameServerError& e) {
            EXPECT_TRUE(e.Ok()) << e.message;
            done = true;
        });
        ASSERT_TRUE(Pump([&] { return done; }));
        done = false;
        m_peerSocket->JoinMatch(matchId, {},
                                [&](const platform::GameServerError& e, const platform::Match&) {
                                    EXPECT_TRUE(e.Ok()) << e.message;
                                    done = true;
                                });
        ASSERT_TRUE(Pump([&] { return done; }));
    }
    void PeerSends(int64_t opCode, const nlohmann::json& list) {
        const std::string text = list.dump();
        m_peerSocket->SendMatchData(
            m_matchId, opCode,
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
    // The last record the other device received of that local id, or null.
    const nlohmann::json* PeerRecord(const std::string& localId) const {
        for (auto it = m_peerRecords.rbegin(); it != m_peerRecords.rend(); ++it)
            if (it->value("localId", std::string()) == localId)
                return &*it;
        return nullptr;
    }

    static ByteEntity* MakeEntity(const std::string& localId) {
        auto* entity = platform::GameObject::Create(localId)->AddComponent<ByteEntity>();
        entity->SetLocalId(localId);
        entity->SetType(ItemIds::Cloth);
        entity->SetIsManagedLocally(true);
        return entity;
    }

    std::unique_ptr<devserver::DevServer> m_server;
    std::thread m_thread;
    std::unique_ptr<platform::GameServerClient> m_peerClient;
    std::unique_ptr<platform::GameServerSocket> m_peerSocket;
    platform::GameSession m_peerSession;
    std::string m_matchId;
    std::vector<nlohmann::json> m_peerRecords;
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
    m_matchId = session->ActiveMatch()->matchId;
    ASSERT_TRUE(Pump([&] {
        for (ByteEntity* entity : entities)
            if (!entity->IsLinkedWithServer() || entity->TryingToRegisterInServer())
                return false;
        return true;
    })) << "every entity binds to the match";

    // The other device joins and knows them under the same ids.
    PeerJoins(m_matchId);
    ASSERT_TRUE(Pump([&] { return PeerRecord("chest") != nullptr; }));
    for (ByteEntity* entity : entities) {
        const nlohmann::json* seen = PeerRecord(entity->LocalId());
        ASSERT_NE(seen, nullptr) << entity->LocalId();
        int id = -1;
        ASSERT_TRUE(entity->TryToGetServerId(id));
        EXPECT_EQ(seen->value("id", -2), id) << entity->LocalId();
    }

    // A change of the door reaches the other device as a modification.
    m_peerRecords.clear();
    entities[0]->value = 7;
    entities[0]->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
    ASSERT_TRUE(Pump([&] {
        const nlohmann::json* door = PeerRecord("door");
        return door != nullptr && door->value("base64", std::string()) == "Bw==";
    }));

    // The other device changes the crate: the registry applies it as an update.
    int crateId = -1;
    ASSERT_TRUE(entities[1]->TryToGetServerId(crateId));
    PeerSends(-5, nlohmann::json::array({{{"id", crateId}, {"b64", "CQ=="}, {"st", 3}}}));
    ASSERT_TRUE(Pump([&] { return !entities[1]->readValues.empty(); }));
    EXPECT_EQ(entities[1]->readValues.back(), 9);
    EXPECT_EQ(entities[1]->ServerEntityData().state, 3);

    // Creatures the other device registers and this one lacks are kept
    // pending (outside a scene nothing is created), a dead one as well.
    PeerSends(-3, nlohmann::json::array(
                      {{{"id", -1}, {"localId", "wolf-1"}, {"type", "Wolf"}, {"health", 40}},
                       {{"id", -1}, {"localId", "wolf-2"}, {"type", "Wolf"}, {"health", 0}}}));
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
    PeerSends(-3, nlohmann::json::array({{{"id", -1}, {"localId", "player-2"}, {"state", 4}}}));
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

}  // namespace
}  // namespace game
