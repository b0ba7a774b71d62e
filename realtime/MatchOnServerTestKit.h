// The fixtures of the realtime tests that play a match against
// survivor-devserver on loopback: the server started for each test, frames
// pumped until a condition holds, this device's game session signed in
// against it, and other devices as bare game-server clients that keep what
// the match sends them. A second fixture adds the shipped content and builds
// the first mission's level.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/data/GenericDataContainer.h"
#include "devserver/LoopbackServer.h"
#include "flow/GameController.h"
#include "flow/LevelInitBootstrap.h"
#include "online/NakamaSessionManager.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/gameserver/GameServerClient.h"
#include "platform/gameserver/GameServerSocket.h"
#include "platform/io/Application.h"
#include "platform/object/GameObject.h"
#include "platform/physics/LayerSettings.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"
#include "realtime/ServerEntities.h"
#include "save/ProgressRecords.h"
#include "services/FeatureConfig.h"
#include "world_map/MissionDirectory.h"

namespace game::testing {

// Another device: its own account and socket, and what the match sent it.
struct OtherDevice {
    std::unique_ptr<platform::GameServerClient> client;
    std::unique_ptr<platform::GameServerSocket> socket;
    platform::GameSession session;
    std::string matchId;  // the match it joined
    // Everything the match sent it, in order.
    std::vector<platform::MatchData> received;
    // The entity records of the registrations and modifications it heard of,
    // in order; a test may clear them to wait for a later one.
    std::vector<nlohmann::json> records;

    void Send(int64_t opCode, std::span<const uint8_t> bytes) const {
        socket->SendMatchData(matchId, opCode, bytes);
    }
    void Send(int64_t opCode, const std::string& text) const {
        Send(opCode,
             std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
    // The last record it heard of that local id, or null.
    const nlohmann::json* Record(const std::string& localId) const {
        for (auto it = records.rbegin(); it != records.rend(); ++it)
            if (it->value("localId", std::string()) == localId)
                return &*it;
        return nullptr;
    }
};

class MatchOnServerTest : public platform::testkit::EngineTest {
protected:
    static constexpr const char* SERVER_KEY = "match-server-key";
    static constexpr const char* HTTP_KEY = "match-http-key";

    void SetUp() override {
        EngineTest::SetUp();
        ServerEntities::ResetAll();
        FeatureConfig::SetServerEnabled(true);
        std::string error;
        ASSERT_TRUE(m_server.Start(Root(), SERVER_KEY, HTTP_KEY, error)) << error;
    }
    void TearDown() override {
        m_devices.clear();
        platform::Engine::Reset();
        ServerEntities::ResetAll();
        m_server.Stop();
        platform::Time::SetTimeScale(1.0f);
        EngineTest::TearDown();
    }

    // Frames, and the other devices' callbacks, until done() holds, for at
    // most `seconds` of wall time.
    bool Pump(const std::function<bool()>& done, double seconds = 15.0) {
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            platform::Engine::RunFrame(0.02f);
            for (auto& device : m_devices)
                device->client->DispatchCallbacks();
            AfterFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        AfterFrame();
        return true;
    }
    // Thirty frames, for what should not happen to have had its chance.
    void Settle() {
        int frames = 0;
        Pump([&] { return ++frames > 30; });
    }
    // Called after every pumped frame and once more when the condition holds.
    virtual void AfterFrame() {}

    // The game's session, signed in with its socket open.
    NakamaSessionManager* SignedInSession() {
        NakamaSessionManager::SetUniqueId("this-device-0001");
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

    // Another device signed in under `customId` (its user name too) with its
    // socket open; it lives until the test ends.
    OtherDevice& ConnectDevice(const std::string& customId) {
        auto device = std::make_unique<OtherDevice>();
        platform::GameServerConfig config;
        config.port = static_cast<uint16_t>(m_server.Port());
        config.serverKey = SERVER_KEY;
        config.httpKey = HTTP_KEY;
        device->client = std::make_unique<platform::GameServerClient>(config);
        OtherDevice& d = *device;
        m_devices.push_back(std::move(device));
        bool done = false;
        d.client->AuthenticateCustom(
            customId, customId, true,
            [&](const platform::GameServerError& e, const platform::GameSession& s) {
                EXPECT_TRUE(e.Ok()) << e.message;
                d.session = s;
                done = true;
            });
        EXPECT_TRUE(Pump([&] { return done; }));
        d.socket = d.client->CreateSocket();
        d.socket->OnMatchData.Subscribe(&d, [&d](const platform::MatchData& data) {
            d.received.push_back(data);
            if (data.opCode != -1)
                return;
            const nlohmann::json message =
                nlohmann::json::parse(data.data.begin(), data.data.end(), nullptr, false);
            if (!message.is_object())
                return;
            for (const char* key : {"entities", "modified"})
                if (message.contains(key) && message[key].is_array())
                    for (const nlohmann::json& record : message[key])
                        d.records.push_back(record);
        });
        done = false;
        d.socket->Connect(d.session, true, 10.0, [&](const platform::GameServerError& e) {
            EXPECT_TRUE(e.Ok()) << e.message;
            done = true;
        });
        EXPECT_TRUE(Pump([&] { return done; }));
        return d;
    }
    void Join(OtherDevice& d, const std::string& matchId) {
        bool done = false;
        d.socket->JoinMatch(matchId, {},
                            [&](const platform::GameServerError& e, const platform::Match& m) {
                                EXPECT_TRUE(e.Ok()) << e.message;
                                d.matchId = m.matchId;
                                done = true;
                            });
        ASSERT_TRUE(Pump([&] { return done; }));
    }
    // The device creates a private match with no mission, with its name and
    // player blob, and joins it.
    void CreateMatch(OtherDevice& d, const std::string& name, const std::string& blob) {
        const nlohmann::json payload = {{"name", name},
                                        {"playerConfig64", blob},
                                        {"missionConfig64", "AAE="},
                                        {"tick_rate", 10}};
        std::string id;
        bool done = false;
        d.client->Rpc(
            d.session, "private_match", payload.dump(),
            [&](const platform::GameServerError& e, const platform::RpcResult& r) {
                EXPECT_TRUE(e.Ok()) << e.message;
                id = nlohmann::json::parse(r.payload, nullptr, false).value("id", std::string());
                done = true;
            });
        ASSERT_TRUE(Pump([&] { return done; }));
        ASSERT_FALSE(id.empty());
        Join(d, id);
    }

    devserver::testkit::LoopbackServer m_server;
    std::vector<std::unique_ptr<OtherDevice>> m_devices;
};

// With the shipped content, for the tests that build the first mission's
// level on this device as the loading screen builds it: the gameplay root
// with its managers, the scene, then the level from its configuration.
class MissionOnServerTest : public MatchOnServerTest {
protected:
    void SetUp() override {
        MatchOnServerTest::SetUp();
        const std::filesystem::path assets = SURVIVOR_ASSETS_DIR;
        platform::SceneManager::SetScenesFolder(assets / "scenes");
        platform::ObjectTemplate::SetTemplatesFolder(assets / "templates");
        platform::AssetDatabase::SetDefinitionsFolder(assets / "definitions");
        platform::AnimatorController::SetFolder(assets / "controllers");
        platform::LayerSettings::Load(assets / "config" / "Layers.json");
        platform::Application::SetDataPath(assets);
        platform::Application::SetPersistentDataPath(Root() / "data");
        platform::PlayerPrefs::DeleteAll();
        MissionDirectory::Initialize();
    }
    void TearDown() override {
        // The level goes before the content it was built from.
        m_devices.clear();
        platform::Engine::Reset();
        MissionDirectory::Reset();
        platform::PlayerPrefs::DeleteAll();
        platform::Application::SetPersistentDataPath({});
        platform::AnimatorController::SetFolder("assets/controllers");
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        MatchOnServerTest::TearDown();
    }

    LevelInitBootstrap* BuildMission1() {
        platform::GameObject::Create("Game Controller")->AddComponent<GameController>();
        EXPECT_NE(platform::Instantiate("Master Gameplay"), nullptr);
        platform::Engine::RunFrame(0.02f);
        EXPECT_TRUE(platform::SceneManager::LoadScene("Mission1"));
        platform::Engine::RunFrame(0.02f);
        LevelInitBootstrap* level = LevelInitBootstrap::Active();
        if (level == nullptr) {
            ADD_FAILURE() << "Mission1 has no level bootstrap";
            return nullptr;
        }
        auto mission = std::make_shared<MissionData>();
        mission->SetMissionId("Mission1");
        const GenericDataContainer data =
            LevelInitBootstrap::PrepareDataForLoading("Mission1", false, mission);
        EXPECT_TRUE(level->SetupContextFromLoadingData(&data));
        bool built = false;
        level->StartInit([&built](bool ok, InitBootstrap*) { built = ok; });
        EXPECT_TRUE(Pump([level] { return level->HasFinished(); }));
        EXPECT_TRUE(built) << level->InitErrors().ToString();
        return level;
    }
};

}  // namespace game::testing
