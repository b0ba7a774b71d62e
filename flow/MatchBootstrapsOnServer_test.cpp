// The match bootstraps against survivor-devserver over loopback, with two
// clients: the game's session on one side and a bare game-server client on
// the other, so that one device creates a private match and the other joins
// it and loads the creator's mission level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "creatures/RandomSpawnPointGenerator.h"
#include "devserver/DevServer.h"
#include "flow/CreateMatchInitBootstrap.h"
#include "flow/JoinMatchInitBootstrap.h"
#include "flow/LevelInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "flow/LoadingScreen.h"
#include "flow/LoadingTestSupport.h"
#include "online/NakamaSessionManager.h"
#include "platform/gameserver/GameServerClient.h"
#include "platform/gameserver/GameServerSocket.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Clock.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"
#include "player/SurvivorPlayer.h"
#include "presentation/world/DayNightManager.h"
#include "realtime/MultiplayerGameController.h"
#include "save/ProgressRecords.h"
#include "services/FeatureConfig.h"
#include "ui/popups/PopupsTestSupport.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionDirectory.h"

namespace game {
namespace {

using platform::GameObject;
using platform::GameServerError;
using platform::LogCapture;
using platform::LogType;
using platform::SceneManager;

constexpr const char* SERVER_KEY = "match-server-key";
constexpr const char* HTTP_KEY = "match-http-key";

std::string ModuleDir() {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("match_bootstraps_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(SURVIVOR_SERVER_DIR)) {
        if (entry.path().extension() == ".lua")
            fs::copy_file(entry.path(), dir / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    }
    return dir.string();
}

// The other device: signed in, with its socket, in the match it joined.
struct Peer {
    std::unique_ptr<platform::GameServerClient> client;
    std::unique_ptr<platform::GameServerSocket> socket;
    platform::GameSession session;
    std::string matchId;
    std::vector<nlohmann::json> systemMessages;
};

class MatchBootstrapsOnServerTest : public testing::LoadingTest<testing::PopupTest> {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        platform::Application::SetPersistentDataPath(Root() / "data");
        FeatureConfig::SetServerEnabled(true);
        devserver::DevServerOptions o;
        o.port = 0;
        o.serverKey = SERVER_KEY;
        o.httpKey = HTTP_KEY;
        o.sessionKey = "match-session-key";
        o.refreshKey = "match-refresh-key";
        o.tokenExpirySeconds = 600;
        o.refreshExpirySeconds = 600;
        o.database = (Root() / "server.db").string();
        o.moduleDir = ModuleDir();
        o.quiet = true;
        // The server keeps the game's clock, which the test fixes: both sides
        // agree on the time, and no date depends on when the suite runs.
        o.clock = [] { return platform::Clock::UtcNow().ToUnixTimeMilliseconds(); };
        m_server = std::make_unique<devserver::DevServer>(o);
        std::string error;
        ASSERT_TRUE(m_server->Start(error)) << error;
        m_thread = std::thread([this] { m_server->Run(); });
    }
    void TearDown() override {
        m_peer.socket.reset();
        m_peer.client.reset();
        platform::Engine::Reset();
        if (m_server)
            m_server->Stop();
        if (m_thread.joinable())
            m_thread.join();
        m_server.reset();
        platform::Time::SetTimeScale(1.0f);
        platform::Application::SetPersistentDataPath({});
        PopupTest::TearDown();
    }

    // Frames of the game and the other device's dispatch until done() holds.
    bool Pump(const std::function<bool()>& done, double seconds = 15.0) {
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            platform::Engine::RunFrame(0.02f);
            if (m_peer.client)
                m_peer.client->DispatchCallbacks();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The game's session, signed in as its own account with its socket open.
    NakamaSessionManager* GameSession() {
        NakamaSessionManager::SetUniqueId("game-device-0001");
        GameObject* go = GameObject::Create("Session");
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
        })) << "state "
            << static_cast<int>(session->State()) << " rt "
            << static_cast<int>(session->GetRTState());
        return session;
    }

    void SignInPeer() {
        platform::GameServerConfig config;
        config.port = static_cast<uint16_t>(m_server->Port());
        config.serverKey = SERVER_KEY;
        config.httpKey = HTTP_KEY;
        m_peer.client = std::make_unique<platform::GameServerClient>(config);
        bool done = false;
        m_peer.client->AuthenticateCustom(
            "peer-device-0002", "peer", true,
            [&](const GameServerError& e, const platform::GameSession& s) {
                EXPECT_TRUE(e.Ok()) << e.message;
                m_peer.session = s;
                done = true;
            });
        ASSERT_TRUE(Pump([&] { return done; }));
        m_peer.socket = m_peer.client->CreateSocket();
        m_peer.socket->OnMatchData.Subscribe(this, [this](const platform::MatchData& d) {
            if (d.opCode == -1)
                m_peer.systemMessages.push_back(
                    nlohmann::json::parse(std::string(d.data.begin(), d.data.end())));
        });
        done = false;
        m_peer.socket->Connect(m_peer.session, true, 10.0, [&](const GameServerError& e) {
            EXPECT_TRUE(e.Ok()) << e.message;
            done = true;
        });
        ASSERT_TRUE(Pump([&] { return done; }));
    }

    void PeerJoins(const std::string& matchId) {
        bool done = false;
        m_peer.socket->JoinMatch(matchId, {},
                                 [&](const GameServerError& e, const platform::Match& m) {
                                     EXPECT_TRUE(e.Ok()) << e.message;
                                     m_peer.matchId = m.matchId;
                                     done = true;
                                 });
        ASSERT_TRUE(Pump([&] { return done; }));
    }

    // The peer creates a private match for the mission record and joins it.
    void PeerCreates(const std::string& missionBlob) {
        nlohmann::json payload = {{"name", "Peer"},
                                  {"playerConfig64", ""},
                                  {"missionConfig64", missionBlob},
                                  {"tick_rate", 10}};
        std::string id;
        bool done = false;
        m_peer.client->Rpc(
            m_peer.session, "private_match", payload.dump(),
            [&](const GameServerError& e, const platform::RpcResult& r) {
                EXPECT_TRUE(e.Ok()) << e.message;
                id = nlohmann::json::parse(r.payload, nullptr, false).value("id", std::string());
                done = true;
            });
        ASSERT_TRUE(Pump([&] { return done; }));
        ASSERT_FALSE(id.empty());
        PeerJoins(id);
    }

    // The game in "Home", signed in, with the forest mission (its level
    // "Forest Level" has a day-and-night manager) and the bootstraps of a
    // join; the other device signed in too.
    void StartForestGame() {
        m_forest.m_missionId = "m_forest";
        m_forest.m_missionType = MissionTypes::CampaignMission;
        m_forest.m_sceneName = "Forest Level";
        MissionDirectory::Initialize({&m_forest});
        platform::PlayerPrefs::SetInt(LoadingScreen::FIRST_TIME_KEY, 1);
        LoadingScreen::ResetOnInit();
        for (const char* name : {"Empty", "Home", "Admin"})
            WriteScene(name);
        WriteScene("Forest Level", R"(, "components": [ {"type": "DayNightManager"} ])");
        m_loader = StartLoadingFromHome();
        ASSERT_NE(m_loader, nullptr);
        ASSERT_TRUE(Pump([this] { return !m_loader->IsRunning(); }));

        GameObject* persistent = GameObject::Create("Persistent");
        m_join = persistent->AddComponent<JoinMatchInitBootstrap>();
        m_controller = persistent->AddComponent<MultiplayerGameController>();
        auto* player = persistent->AddComponent<SurvivorPlayer>();
        m_session = GameSession();
        player->SetupPlayer(true, 0, "Ann", NakamaSessionManager::UserId(), 1, 0.0f, Teams::None);
        SignInPeer();
    }

    std::unique_ptr<devserver::DevServer> m_server;
    std::thread m_thread;
    Peer m_peer;
    MissionConfig m_forest;
    LoadingInitBootstrap* m_loader = nullptr;
    JoinMatchInitBootstrap* m_join = nullptr;
    MultiplayerGameController* m_controller = nullptr;
    NakamaSessionManager* m_session = nullptr;
};

TEST_F(MatchBootstrapsOnServerTest, APrivateMatchCreatedHereIsJoinedByTheOtherDevice) {
    Window* waiting = AddWindow<Window>(WindowTypes::WaitingServerWindow, "Waiting");
    Start({waiting});
    GameObject* persistent = GameObject::Create("Persistent");
    auto* creation = persistent->AddComponent<CreateMatchInitBootstrap>();
    persistent->AddComponent<MultiplayerGameController>();
    auto* player = persistent->AddComponent<SurvivorPlayer>();
    NakamaSessionManager* session = GameSession();
    player->SetupPlayer(true, 0, "Ann", NakamaSessionManager::UserId(), 1, 0.0f, Teams::None);
    GameObject* levelObject = GameObject::Create("Level");
    levelObject->AddComponent<RandomSpawnPointGenerator>();
    auto* level = levelObject->AddComponent<LevelInitBootstrap>();
    {
        LogCapture quiet;
        level->StartInit(nullptr);
        ASSERT_TRUE(Pump([level] { return level->HasFinished(); }));
    }
    ASSERT_NE(level->MissionData(), nullptr);
    std::vector<std::pair<std::string, bool>> joined;
    session->OnPlayerJoined.Subscribe(this, [&joined](const std::string& id, bool complete) {
        joined.emplace_back(id, complete);
    });

    ASSERT_EQ(CreateMatchInitBootstrap::CreatePrivateMatch(), creation);
    ASSERT_TRUE(Pump([creation] { return !creation->IsRunning(); }));
    ASSERT_FALSE(creation->InitErrors().HasErrors()) << creation->InitErrors().ToString();
    EXPECT_FALSE(waiting->IsOpened());
    EXPECT_EQ(platform::Time::timeScale(), 1.0f);
    EXPECT_EQ(session->GetRTState(), RTState::InMatch);
    ASSERT_NE(session->ActiveMatch(), nullptr);

    SignInPeer();
    PeerJoins(session->ActiveMatch()->matchId);
    ASSERT_FALSE(m_peer.matchId.empty());
    // The joiner sends its record and gets the creator's mission.
    RTPlayerData record;
    record.m_userId = m_peer.session.UserId();
    record.m_displayName = "Peer";
    record.m_elo = 1;
    record.m_isConnected = true;
    const std::string text = record.ToDict().dump();
    m_peer.socket->SendMatchData(
        m_peer.matchId, -8,
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    ASSERT_TRUE(Pump([&] {
        for (const nlohmann::json& m : m_peer.systemMessages)
            if (m.contains("missionConfig64") && m.contains("players") && m["players"].size() == 2)
                return true;
        return false;
    }));
    std::string blob;
    for (const nlohmann::json& m : m_peer.systemMessages)
        if (m.contains("missionConfig64"))
            blob = m["missionConfig64"].get<std::string>();
    std::shared_ptr<MissionData> mission;
    MultiplayerOptions options;
    ASSERT_TRUE(MultiplayerGameController::Instance()->Base64ToMission(blob, mission, options));
    EXPECT_EQ(mission->MissionId(), level->MissionData()->MissionId());

    // The creator's session sees the joiner arrive, then its record.
    const std::string peerId = m_peer.session.UserId();
    ASSERT_TRUE(Pump([&] { return session->GetMatchPlayer(peerId) != nullptr; }));
    EXPECT_EQ(session->GetMatchPlayer(peerId)->m_displayName, "Peer");
    EXPECT_NE(std::find(joined.begin(), joined.end(), std::make_pair(peerId, false)), joined.end());
    // A second creation while in the match is refused by the session.
    LogCapture log;
    ASSERT_EQ(CreateMatchInitBootstrap::CreatePrivateMatch(), creation);
    ASSERT_TRUE(Pump([creation] { return !creation->IsRunning(); }));
    EXPECT_NE(creation->InitErrors().ToString().find("Private match couldn't be created."),
              std::string::npos);
    EXPECT_TRUE(
        log.Contains(LogType::Error, "[ERROR] You are already in a match. Use LeaveMatch first!"));
}

TEST_F(MatchBootstrapsOnServerTest, TheJoinerLoadsTheCreatorsMissionLevelAndOnlyAMissionLevel) {
    Start({});
    StartForestGame();
    ASSERT_FALSE(HasFatalFailure());
    LoadingInitBootstrap* loader = m_loader;
    JoinMatchInitBootstrap* join = m_join;
    MultiplayerGameController* controller = m_controller;
    NakamaSessionManager* session = m_session;

    struct Case {
        const char* scene;
        const char* error;  // null: the level loads
    };
    const Case cases[] = {
        {"Admin", "Can't join to match because the scene Admin isn't a level"},
        {"", "Can't join to match because we don't have mission id neither a scene name"},
        {"Forest Level", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        MissionData mission;
        mission.SetMissionId("m_forest");
        mission.SetSceneName(c.scene);
        std::shared_ptr<LevelConfigData> levelState;
        ASSERT_TRUE(mission.GetOrCreateLevelConfigData(0, true, levelState));
        levelState->SetIsDay(false);
        PeerCreates(controller->GetMissionConfigBase64(&mission));

        ASSERT_TRUE(JoinMatchInitBootstrap::JoinToPrivateMatch(m_peer.matchId,
                                                               m_peer.session.UserId(), "Peer"));
        ASSERT_TRUE(Pump([join] { return !join->IsRunning(); }, 30.0));
        ASSERT_TRUE(Pump([loader] { return !loader->IsRunning(); }));
        EXPECT_FALSE(JoinMatchInitBootstrap::JoiningMatch());
        if (c.error == nullptr) {
            EXPECT_FALSE(join->InitErrors().HasErrors()) << join->InitErrors().ToString();
            EXPECT_EQ(SceneManager::GetActiveScene().name(), "Forest Level");
            EXPECT_EQ(session->GetRTState(), RTState::InMatch);
            EXPECT_EQ(session->ActiveMatch()->matchId, m_peer.matchId);
            // The join may go on on the list of the match before (the list
            // survives a leave); this match's list names the player once the
            // server has taken its record.
            ASSERT_TRUE(Pump([session] {
                return session->GetMatchPlayer(NakamaSessionManager::UserId()) != nullptr;
            }));
            ASSERT_NE(DayNightManager::Instance(), nullptr);
            EXPECT_FALSE(DayNightManager::IsDay());
        } else {
            EXPECT_NE(join->InitErrors().ToString().find(c.error), std::string::npos)
                << join->InitErrors().ToString();
            EXPECT_EQ(SceneManager::GetActiveScene().name(), "Home");
            EXPECT_NE(session->GetRTState(), RTState::InMatch);
        }
        // The peer leaves its match for the next case.
        bool left = false;
        m_peer.socket->LeaveMatch(m_peer.matchId, [&left](const GameServerError&) { left = true; });
        ASSERT_TRUE(Pump([&left] { return left; }));
    }
    MissionDirectory::Reset();
}

// A match is played in the level it was made for: reloading that level keeps
// the device in it, and leaving the level for another scene leaves the match,
// which the other device hears as this player's leave.
TEST_F(MatchBootstrapsOnServerTest, LeavingTheMatchsLevelForAnotherSceneLeavesTheMatch) {
    Start({});
    StartForestGame();
    ASSERT_FALSE(HasFatalFailure());
    LoadingInitBootstrap* loader = m_loader;
    NakamaSessionManager* session = m_session;
    MissionData mission;
    mission.SetMissionId("m_forest");
    mission.SetSceneName("Forest Level");
    PeerCreates(m_controller->GetMissionConfigBase64(&mission));
    ASSERT_TRUE(JoinMatchInitBootstrap::JoinToPrivateMatch(m_peer.matchId, m_peer.session.UserId(),
                                                           "Peer"));
    ASSERT_TRUE(Pump([this] { return !m_join->IsRunning(); }, 30.0));
    ASSERT_TRUE(Pump([loader] { return !loader->IsRunning(); }));
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "Forest Level");
    ASSERT_EQ(session->GetRTState(), RTState::InMatch);
    const std::string matchId = session->ActiveMatch()->matchId;

    ASSERT_TRUE(loader->LoadScene("Forest Level", nullptr));
    ASSERT_TRUE(Pump([loader] { return !loader->IsRunning(); }));
    EXPECT_EQ(session->GetRTState(), RTState::InMatch) << "a reload of the match's level";
    ASSERT_NE(session->ActiveMatch(), nullptr);
    EXPECT_EQ(session->ActiveMatch()->matchId, matchId);

    bool heardLeave = false;
    m_peer.socket->OnMatchPresence.Subscribe(this, [&](const platform::MatchPresenceEvent& e) {
        for (const auto& left : e.leaves)
            heardLeave = heardLeave || left.userId == NakamaSessionManager::UserId();
    });
    ASSERT_TRUE(loader->LoadScene("Home", nullptr));
    ASSERT_TRUE(Pump([loader] { return !loader->IsRunning(); }));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Home");
    EXPECT_NE(session->GetRTState(), RTState::InMatch);
    EXPECT_TRUE(Pump([&] { return heardLeave; })) << "the other device hears the leave";
    MissionDirectory::Reset();
}

}  // namespace
}  // namespace game
