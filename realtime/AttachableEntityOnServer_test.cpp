// Placed traps in a private match on survivor-devserver (loopback), with two
// devices: the game's session and a bare game-server client. A trap's record
// carries its placement bytes, so the match names who picks it up apart from
// them; every device credits that survivor, not the trap's owner.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/LoopbackServer.h"
#include "flow/GameInitBootstrap.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/Base64.h"
#include "platform/gameserver/GameServerClient.h"
#include "platform/gameserver/GameServerSocket.h"
#include "platform/io/BinaryStream.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "realtime/AttachableEntity.h"
#include "realtime/RTClock.h"
#include "realtime/RTPacketManager.h"
#include "realtime/ServerEntities.h"
#include "services/FeatureConfig.h"

namespace game {
namespace {

constexpr const char* SERVER_KEY = "attachable-server-key";
constexpr const char* HTTP_KEY = "attachable-http-key";

using Result = InteractiveEntity::InteractionResult;
using States = InteractionStates;

class TrapResults : public platform::Component {
public:
    void OnResult(Result result, int clientUser, int serverUser) {
        results.push_back(result);
        lastClient = clientUser;
        lastServer = serverUser;
    }
    std::vector<Result> results;
    int lastClient = -1;
    int lastServer = -1;
};

class AttachableEntityOnServerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ServerEntities::ResetAll();
        FeatureConfig::SetServerEnabled(true);
        std::string error;
        ASSERT_TRUE(m_server.Start(Root(), SERVER_KEY, HTTP_KEY, error)) << error;
    }
    void TearDown() override {
        m_peerSocket.reset();
        m_peerClient.reset();
        platform::Engine::Reset();
        ServerEntities::ResetAll();
        m_server.Stop();
        EngineTest::TearDown();
    }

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
        NakamaSessionManager::SetUniqueId("attachable-device-01");
        platform::GameObject* go = platform::GameObject::Create("Session");
        go->SetActive(false);
        auto* session = go->AddComponent<NakamaSessionManager>();
        session->SetHosts("127.0.0.1", "127.0.0.1");
        session->SetPort(m_server.Port());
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

    // The other device, signed in and in the match, keeping every record it
    // hears of.
    void PeerJoins(const std::string& matchId) {
        platform::GameServerConfig config;
        config.port = static_cast<uint16_t>(m_server.Port());
        config.serverKey = SERVER_KEY;
        config.httpKey = HTTP_KEY;
        m_peerClient = std::make_unique<platform::GameServerClient>(config);
        bool done = false;
        m_peerClient->AuthenticateCustom(
            "attachable-peer-0002", "peer", true,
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
        m_matchId = matchId;
    }
    void PeerSends(int64_t opCode, const nlohmann::json& message) {
        const std::string text = message.dump();
        m_peerSocket->SendMatchData(
            m_matchId, opCode,
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
    const nlohmann::json* PeerRecord(const std::string& localId) const {
        for (auto it = m_peerRecords.rbegin(); it != m_peerRecords.rend(); ++it)
            if (it->value("localId", std::string()) == localId)
                return &*it;
        return nullptr;
    }

    // A trap's entity on this device, its results heard.
    static AttachableEntity* MakeTrap(const std::string& name, TrapResults*& heard) {
        platform::GameObject* object = platform::GameObject::Create(name);
        auto* trap = object->AddComponent<AttachableEntity>();
        trap->SetRegisterInClientOnStart(false);
        trap->SetType(ItemIds::AntipersonnelMine);
        heard = object->AddComponent<TrapResults>();
        trap->AddInteractionResultCallback(heard, &TrapResults::OnResult);
        return trap;
    }
    // Placement bytes of a trap standing free at `at`, as Base64.
    static std::string PlacementAt(const platform::Vector3& at) {
        platform::GameObject* object = platform::GameObject::Create("Placement");
        auto* trap = object->AddComponent<AttachableEntity>();
        trap->SetRegisterInClientOnStart(false);
        object->transform()->SetPosition(at);
        std::vector<uint8_t> bytes;
        platform::BinaryWriter writer(bytes);
        trap->WriteBytes(writer);
        platform::Object::DestroyImmediate(object);
        return platform::Base64::Encode(std::string(bytes.begin(), bytes.end()));
    }

    devserver::testkit::LoopbackServer m_server;
    std::unique_ptr<platform::GameServerClient> m_peerClient;
    std::unique_ptr<platform::GameServerSocket> m_peerSocket;
    platform::GameSession m_peerSession;
    std::string m_matchId;
    std::vector<nlohmann::json> m_peerRecords;
};

// Each survivor picks up the other's trap: the picker's own device lets it
// complete, and the trap's owner's device hears that the other survivor
// took it.
TEST_F(AttachableEntityOnServerTest, APickupIsCreditedToThePickerOnEveryDevice) {
    platform::GameObject::Create("Clock")->AddComponent<RTClock>();
    NakamaSessionManager* session = SignedInSession();
    platform::GameObject::Create("Packets")->AddComponent<RTPacketManager>();
    platform::GameObject::Create("Init")->AddComponent<GameInitBootstrap>()->FinishInitBootstrap();

    // This device's survivor and its trap go into the match it creates; the
    // survivor as the player's own entity.
    auto* survivor = platform::GameObject::Create("Survivor")->AddComponent<ServerEntity>();
    survivor->SetRegisterInClientOnStart(false);
    survivor->SetLocalId("player-g");
    survivor->SetIsManagedLocally(true);
    survivor->RegisterInServer("", false);
    TrapResults* onOwnTrap = nullptr;
    AttachableEntity* ownTrap = MakeTrap("Own trap", onOwnTrap);
    ownTrap->SetLocalId("player-g:tr1");
    ownTrap->SetIsManagedLocally(true);
    ownTrap->RegisterInServer("", false);
    std::vector<MatchEntityData> records = ServerEntities::PrepareEntitiesForMatchCreation();
    for (MatchEntityData& record : records)
        record.overrideData = record.localId == "player-g";
    bool created = false;
    session->CreatePrivateMatch("", "", &records, [&created](bool ok) { created = ok; });
    ASSERT_TRUE(Pump([&] { return created; }));
    ASSERT_TRUE(
        Pump([&] { return survivor->IsLinkedWithServer() && ownTrap->IsLinkedWithServer(); }));
    int survivorId = -1;
    int ownTrapId = -1;
    ASSERT_TRUE(survivor->TryToGetServerId(survivorId));
    ASSERT_TRUE(ownTrap->TryToGetServerId(ownTrapId));

    // The other device registers its survivor and places a trap.
    PeerJoins(session->ActiveMatch()->matchId);
    PeerSends(-3, nlohmann::json::array(
                      {{{"localId", "player-p"}, {"health", 100}, {"overrideData", true}},
                       {{"localId", "player-p:tr2"},
                        {"type", "AntipersonnelMine"},
                        {"state", 0},
                        {"base64", PlacementAt(platform::Vector3(12.0f, 0.5f, 30.0f))}}}));
    MatchEntityData pending;
    ASSERT_TRUE(Pump([&] {
        return PeerRecord("player-p") != nullptr &&
               ServerEntities::GetPendingEntityDataByLocalId("player-p:tr2", pending);
    }));
    const int peerSurvivorId = PeerRecord("player-p")->value("id", -1);
    TrapResults* onTheirTrap = nullptr;
    AttachableEntity* theirTrap = MakeTrap("Their trap", onTheirTrap);
    ASSERT_TRUE(theirTrap->RegisterInClient("player-p:tr2"));
    ASSERT_TRUE(theirTrap->IsLinkedWithServer());
    EXPECT_NEAR(theirTrap->SpawnPos().x, 12.0f, 0.01f);

    // This device's survivor picks up the other's trap: the grant names it,
    // not the trap's owner, so the pickup completes here.
    ASSERT_TRUE(theirTrap->SetClientInteraction(States::Interacting, survivor));
    ASSERT_TRUE(Pump([&] { return theirTrap->ServerState() == States::Interacting; }));
    EXPECT_EQ(theirTrap->ServerUser(), survivorId);
    EXPECT_TRUE(onTheirTrap->results.empty());
    ASSERT_TRUE(theirTrap->SetClientInteraction(States::InteractionCompleted, survivor));
    ASSERT_TRUE(Pump([&] { return theirTrap->ServerState() == States::InteractionCompleted; }));
    EXPECT_EQ(onTheirTrap->results,
              (std::vector<Result>{Result::LocalPlayerCanInteract,
                                   Result::LocalPlayerCanCompleteInteraction}));
    EXPECT_EQ(onTheirTrap->lastServer, survivorId);
    // The other device hears who took it, with the placement bytes kept. Its
    // copy of the record may still be on the way when this device has its
    // answer.
    ASSERT_TRUE(Pump([&] {
        const nlohmann::json* record = PeerRecord("player-p:tr2");
        return record != nullptr && record->value("state", -1) == 2;
    }));
    const nlohmann::json* taken = PeerRecord("player-p:tr2");
    EXPECT_EQ(taken->value("user", -1), survivorId);
    EXPECT_EQ(taken->value("base64", std::string()), pending.base64);

    // The other device's survivor picks up this device's trap: heard here as
    // taken by that survivor.
    for (int state : {1, 2})
        PeerSends(
            4,
            {{"id", ownTrapId}, {"lid", "player-g:tr1"}, {"uid", peerSurvivorId}, {"st", state}});
    ASSERT_TRUE(Pump([&] { return !onOwnTrap->results.empty(); }));
    EXPECT_EQ(onOwnTrap->results, std::vector<Result>{Result::RemotePlayerCompletedInteraction});
    EXPECT_EQ(onOwnTrap->lastServer, peerSurvivorId);
}

}  // namespace
}  // namespace game
