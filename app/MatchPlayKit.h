// The kit of play tests that put the shipped game in a match on
// survivor-devserver with another device: the server on loopback, this
// device's session signed in as the runner signs it in, and the other device
// as a bare game-server client that sends what a device sends (its player's
// record, its entities' registrations, movement, damage and interaction
// packets) and keeps what it hears. The frames keep a pace the server can
// follow and note the toasts the HUD shows.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "app/PlayDriver.h"
#include "devserver/DevServer.h"
#include "flow/GameController.h"
#include "flow/GameInitBootstrap.h"
#include "online/NakamaSessionManager.h"
#include "platform/core/NetworkReachability.h"
#include "platform/gameserver/GameServerClient.h"
#include "platform/gameserver/GameServerSocket.h"
#include "platform/io/BinaryStream.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"
#include "player/SurvivorPlayer.h"
#include "realtime/MovementPacketParameter.h"
#include "realtime/MovementPacketTestSupport.h"
#include "realtime/RTPacket.h"
#include "save/OnlineSaveGameProvider.h"
#include "save/SaveGameManager.h"
#include "services/FeatureConfig.h"
#include "ui/toasts/MessageTemplateUI.h"

namespace game::matchplay {

namespace p = play;

inline constexpr const char* kMatchPlayServerKey = "match-play-server-key";
inline constexpr const char* kMatchPlayHttpKey = "match-play-http-key";

// The other device: its own account and socket, and what it heard.
struct BareDevice {
    std::unique_ptr<platform::GameServerClient> client;
    std::unique_ptr<platform::GameServerSocket> socket;
    platform::GameSession session;
    std::string matchId;
    std::vector<std::string> leftMatch;  // user ids of the presence leaves heard
    std::string closed;                  // why its socket closed, once it did
    std::map<int64_t, int> heard;        // game packets heard, by op code
    // The game packets heard, by op code, as their bytes.
    std::map<int64_t, std::vector<std::vector<uint8_t>>> packets;
    // The latest record the match told of for each local id (registered,
    // modified or sent to this device alone).
    std::map<std::string, nlohmann::json> records;
    // The system messages heard, in order.
    std::vector<nlohmann::json> systemMessages;
    int movementIndex = 0;

    std::string UserId() const { return session.UserId(); }
    // The server id of the record of `localId`; -1 before it has one.
    int ServerIdOf(const std::string& localId) const {
        const auto it = records.find(localId);
        return it != records.end() && it->second.contains("id") ? it->second["id"].get<int>() : -1;
    }
    // The field `key` of the record of `localId`; null when there is none.
    nlohmann::json RecordField(const std::string& localId, const char* key) const {
        const auto it = records.find(localId);
        return it != records.end() && it->second.contains(key) ? it->second[key] : nlohmann::json();
    }
    void Send(RTOpCodes op, std::span<const uint8_t> bytes) const {
        socket->SendMatchData(matchId, static_cast<int64_t>(op), bytes);
    }
    void Send(RTOpCodes op, const std::string& text) const {
        Send(op,
             std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
};

// Serves the other device's callbacks every frame, whoever steps the frames
// (the play kit's walks and fights too).
class MatchPlayFrames : public platform::Component {
public:
    std::function<void()> m_everyFrame;
    void Update() override {
        if (m_everyFrame)
            m_everyFrame();
    }
};

class MatchPlayTest : public p::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        FeatureConfig::SetServerEnabled(true);
        devserver::DevServerOptions o;
        o.port = 0;
        o.serverKey = kMatchPlayServerKey;
        o.httpKey = kMatchPlayHttpKey;
        o.sessionKey = "match-play-session-key";
        o.refreshKey = "match-play-refresh-key";
        o.tokenExpirySeconds = 3600;
        o.refreshExpirySeconds = 3600;
        o.database = (Root() / "server.db").string();
        o.moduleDir = SURVIVOR_SERVER_DIR;
        o.quiet = std::getenv("MATCH_PLAY_SERVER_LOG") == nullptr;
        // The server keeps the game's clock, which the test fixes: a
        // squad member's match, joined from the world map, is named by an
        // invitation that expires a few minutes after the server's time.
        o.clock = [] { return platform::Clock::UtcNow().ToUnixTimeMilliseconds(); };
        m_server = std::make_unique<devserver::DevServer>(o);
        std::string error;
        ASSERT_TRUE(m_server->Start(error)) << error;
        m_thread = std::thread([this] { m_server->Run(); });
        platform::GameObject* frames = platform::GameObject::Create("Match Play Frames");
        platform::GameObject::DontDestroyOnLoad(frames);
        frames->AddComponent<MatchPlayFrames>()->m_everyFrame = [this] {
            WatchSaveManager();
            if (m_other && m_otherListens)
                m_other->client->DispatchCallbacks();
            NoteToasts();
            // In a match the frames keep a pace a server can follow: unpaced,
            // a fight's frames send a second's worth of ticks in a few
            // milliseconds, and the server closes the sockets it cannot
            // write to as fast.
            if (NakamaSessionManager::IsOnlineMatch())
                std::this_thread::sleep_for(std::chrono::milliseconds(8));
        };
    }
    void TearDown() override {
        platform::Network::SetInternetReachability(
            platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        if (m_other) {
            m_other->socket.reset();
            m_other->client.reset();
        }
        EndGame();
        if (m_server)
            m_server->Stop();
        if (m_thread.joinable())
            m_thread.join();
        m_server.reset();
        platform::Time::SetTimeScale(1.0f);
        ShippedGameTest::TearDown();
    }

    // Frames of the game, each given a little wall time so that the server
    // answers within them, until done() holds.
    bool Pump(const std::function<bool()>& done, double seconds = 20.0) {
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            p::Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The hook runs before what the last frame showed.
        NoteToasts();
        return true;
    }
    // Frames for about `seconds` of wall time.
    void Settle(double seconds) {
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        Pump([&] { return std::chrono::steady_clock::now() >= end; }, seconds + 1.0);
    }
    void NoteToasts() {
        for (platform::GameObject* root : p::AllRoots())
            for (const MessageTemplateUI* toast :
                 root->GetComponentsInChildren<MessageTemplateUI>())
                if (toast->gameObject()->activeInHierarchy() && toast->Text() != nullptr &&
                    m_seenToasts.insert(toast->gameObject()->GetInstanceID()).second)
                    m_toasts.push_back(toast->Text()->text());
    }
    int ToastsWith(const std::string& text) const {
        return static_cast<int>(std::count_if(m_toasts.begin(), m_toasts.end(), [&](auto& t) {
            return t.find(text) != std::string::npos;
        }));
    }

    // The device's session, made before the first scene as the runner makes
    // it, signed in; saves go through the online provider once the save
    // manager exists.
    void SignIn() {
        platform::GameObject* go = platform::GameObject::Create("Game Server Session");
        go->SetActive(false);
        auto* session = go->AddComponent<NakamaSessionManager>();
        session->SetHosts("127.0.0.1", "127.0.0.1");
        session->SetHostType(HostType::Development);
        session->SetPort(m_server->Port());
        session->Settings().m_scheme = "http";
        session->Settings().m_serverKey = kMatchPlayServerKey;
        session->Settings().m_httpKey = kMatchPlayHttpKey;
        session->Settings().m_joinSystemChat = false;
        session->SetAutoConnect(true);
        go->SetActive(true);
        m_session = session;
        ASSERT_TRUE(Pump([] { return NakamaSessionManager::IsDataReady(); }))
            << "state " << static_cast<int>(session->State());
        // As a run with a server does: the game's player is the account's
        // user, the id a match names it by.
        platform::PlayerPrefs::SetString(GameInitBootstrap::USER_ID_KEY,
                                         NakamaSessionManager::UserId());
    }
    void WatchSaveManager() {
        SaveGameManager* manager = SaveGameManager::Instance();
        if (manager != nullptr && manager != m_manager.Get()) {
            m_manager = manager;
            manager->SetLocalSaveGameProvider(&m_provider);
        }
    }
    NakamaSessionManager* Session() const { return m_session.Get(); }

    // Signed in, the game started into the City with its first prompt
    // answered.
    void SignInAndStartInCity() {
        SignIn();
        ASSERT_FALSE(HasFatalFailure());
        platform::PlayerPrefs::SetString("CONFIG_JSON", R"({"m_skipFtue": true})");
        ASSERT_TRUE(platform::SceneManager::LoadScene("Splash"));
        WatchSaveManager();
        ASSERT_TRUE(Pump([] { return p::Arrived("City"); })) << p::DescribeScreen();
        p::ArriveInCity("after the start");
        ASSERT_FALSE(HasFatalFailure());
        p::AnswerTheNotificationsPrompt();
    }

    // The other device signs in with `customId` and opens its socket.
    void ConnectOtherDevice(const std::string& customId) {
        m_other = std::make_unique<BareDevice>();
        BareDevice& d = *m_other;
        platform::GameServerConfig config;
        config.port = static_cast<uint16_t>(m_server->Port());
        config.serverKey = kMatchPlayServerKey;
        config.httpKey = kMatchPlayHttpKey;
        d.client = std::make_unique<platform::GameServerClient>(config);
        bool done = false;
        d.client->AuthenticateCustom(
            customId, customId, true,
            [&](const platform::GameServerError& e, const platform::GameSession& s) {
                EXPECT_TRUE(e.Ok()) << e.message;
                d.session = s;
                done = true;
            });
        ASSERT_TRUE(Pump([&] { return done; }));
        d.socket = d.client->CreateSocket();
        d.socket->OnMatchData.Subscribe(this, [this](const platform::MatchData& data) {
            BareDevice& other = *m_other;
            if (data.opCode == static_cast<int64_t>(RTOpCodes::SystemMessage)) {
                const nlohmann::json message = nlohmann::json::parse(
                    std::string(data.data.begin(), data.data.end()), nullptr, false);
                if (!message.is_object())
                    return;
                other.systemMessages.push_back(message);
                for (const char* key : {"entities", "modified"})
                    if (message.contains(key) && message[key].is_array())
                        for (const nlohmann::json& record : message[key])
                            if (record.is_object() && record.contains("localId"))
                                other.records[record["localId"].get<std::string>()] = record;
                return;
            }
            if (data.opCode <= 0)
                return;
            ++other.heard[data.opCode];
            other.packets[data.opCode].emplace_back(data.data.begin(), data.data.end());
        });
        d.socket->OnMatchPresence.Subscribe(this, [this](const platform::MatchPresenceEvent& e) {
            for (const platform::UserPresence& leave : e.leaves)
                m_other->leftMatch.push_back(leave.userId);
        });
        d.socket->OnClosed.Subscribe(this, [this](const platform::GameServerError& e) {
            m_other->closed = e.message.empty() ? "closed" : e.message;
        });
        done = false;
        d.socket->Connect(d.session, true, 10.0, [&](const platform::GameServerError& e) {
            EXPECT_TRUE(e.Ok()) << e.message;
            done = true;
        });
        ASSERT_TRUE(Pump([&] { return done; }));
    }

    // The other device calls the server procedure `id`; its answer as JSON.
    nlohmann::json OtherDeviceCalls(const std::string& id, const nlohmann::json& payload) {
        nlohmann::json answer;
        bool done = false;
        m_other->client->Rpc(m_other->session, id, payload.dump(),
                             [&](const platform::GameServerError& e, const platform::RpcResult& r) {
                                 EXPECT_TRUE(e.Ok()) << id << ": " << e.message;
                                 answer = nlohmann::json::parse(r.payload, nullptr, false);
                                 done = true;
                             });
        EXPECT_TRUE(Pump([&] { return done; })) << id << " answers";
        return answer;
    }

    // The other device's survivor walks from `from` to `to` in `count`
    // movement samples a tenth of a second apart, each sent a few frames
    // after the last; `entityId` is its survivor's server id.
    void OtherDeviceWalks(int entityId, const platform::Vector3& from, const platform::Vector3& to,
                          int count) {
        BareDevice& d = *m_other;
        PlayerMovementBytes writer;
        for (int i = 0; i < count; ++i) {
            PlayerMovementParameter sample;
            sample.Index = d.movementIndex++;
            sample.SecondsSincePreviousSent = 0.1f;
            sample.TimeStamp = platform::Clock::UtcNow().ToUnixTimeMilliseconds();
            sample.HasPositionChanged = true;
            const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 1;
            sample.Position = from + (to - from) * t;
            sample.EntityId = entityId;
            d.Send(RTOpCodes::PlayerMovement, writer.Bytes(sample));
            p::Step(3);
        }
    }

    static SurvivorPlayer* Registered(const std::string& userId) {
        SurvivorPlayer* player = nullptr;
        GameController* game = GameController::Instance();
        return game != nullptr && game->GetPlayerById(userId, player) ? player : nullptr;
    }

    std::unique_ptr<devserver::DevServer> m_server;
    std::thread m_thread;
    platform::Ref<NakamaSessionManager> m_session;
    platform::Ref<SaveGameManager> m_manager;
    OnlineSaveGameProvider m_provider;
    std::unique_ptr<BareDevice> m_other;
    bool m_otherListens = true;
    std::set<int> m_seenToasts;
    std::vector<std::string> m_toasts;
};

}  // namespace game::matchplay
