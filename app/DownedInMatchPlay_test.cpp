// The shipped game played headless in a match on survivor-devserver with a
// second device (a bare game-server client that sends what a device sends):
// this device hosts Mission1's match and Bea's device joins with her
// survivor. A survivor killed while a team mate lives is downed: on its own
// device the dying window opens and the revive point on its body is offered
// to everybody but itself. A revive heard from the other device is applied
// by the device that manages the downed survivor, which asks the match for
// its health; this device's survivor revives Bea's through the contextual
// button, which sends the revive; and a downed survivor whose time runs out
// dies for good and stays dead.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "app/PlayDriver.h"
#include "combat/Damage.h"
#include "combat/DeathSequence.h"
#include "combat/DeathWindow.h"
#include "combat/ReviveActionSource.h"
#include "combat/ZombieDamageTarget.h"
#include "devserver/DevServer.h"
#include "flow/CreateMatchInitBootstrap.h"
#include "flow/GameController.h"
#include "flow/GameInitBootstrap.h"
#include "items/tasks/TimeManager.h"
#include "needs/ContextualActionUser.h"
#include "online/NakamaSessionManager.h"
#include "platform/gameserver/GameServerClient.h"
#include "platform/gameserver/GameServerSocket.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "player/PlayerDamageTarget.h"
#include "player/SurvivorPlayer.h"
#include "realtime/MovementPacketParameter.h"
#include "realtime/MultiplayerGameController.h"
#include "realtime/OverrideHealthPacketParameter.h"
#include "realtime/RTPlayerData.h"
#include "realtime/RevivePacketParameter.h"
#include "realtime/ServerEntity.h"
#include "save/OnlineSaveGameProvider.h"
#include "save/SaveGameManager.h"
#include "services/FeatureConfig.h"
#include "ui/GameUI.h"

namespace game {
namespace {

namespace p = play;
using States = PlayerDamageTarget::PlayerDeathStates;

constexpr const char* kDownedServerKey = "downed-server-key";
constexpr const char* kDownedHttpKey = "downed-http-key";

// The warning and error lines of the log, one per line; empty when none.
std::string Problems(const platform::LogCapture& log) {
    std::string lines;
    for (const platform::LogEntry& entry : log.Entries())
        if (entry.message.find("[WARNING]") != std::string::npos ||
            entry.message.find("[ERROR]") != std::string::npos)
            lines += "\n  " + entry.message;
    return lines;
}

// A survivor's movement sample, written as a device's movement sync writes
// it.
class DownedMovementWriter : public PlayerMovementPacketSO {
public:
    std::vector<uint8_t> Bytes(const PlayerMovementParameter& sample) {
        std::vector<uint8_t> bytes;
        platform::BinaryWriter writer(bytes);
        std::string json;
        WriteBytes(sample, writer, json);
        return bytes;
    }
};

// Bea's device: its socket, and the revive and health packets it heard.
struct BeasDevice {
    std::unique_ptr<platform::GameServerClient> client;
    std::unique_ptr<platform::GameServerSocket> socket;
    platform::GameSession session;
    std::string matchId;
    std::vector<nlohmann::json> survivorRecords;
    // Who sent them, and for which entity.
    struct Heard {
        std::string sender;
        int entityId = -1;
        float health = 0.0f;
        bool revive = false;
    };
    std::vector<Heard> revives;          // op 8
    std::vector<Heard> healthOverrides;  // op 6
};

class DownedFrames : public platform::Component {
public:
    std::function<void()> m_everyFrame;
    void Update() override {
        if (m_everyFrame)
            m_everyFrame();
    }
};

class DownedInMatchPlayTest : public p::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        FeatureConfig::SetServerEnabled(true);
        devserver::DevServerOptions o;
        o.port = 0;
        o.serverKey = kDownedServerKey;
        o.httpKey = kDownedHttpKey;
        o.sessionKey = "downed-session-key";
        o.refreshKey = "downed-refresh-key";
        o.tokenExpirySeconds = 3600;
        o.refreshExpirySeconds = 3600;
        o.database = (Root() / "server.db").string();
        o.moduleDir = SURVIVOR_SERVER_DIR;
        o.quiet = std::getenv("DOWNED_SERVER_LOG") == nullptr;
        m_server = std::make_unique<devserver::DevServer>(o);
        std::string error;
        ASSERT_TRUE(m_server->Start(error)) << error;
        m_thread = std::thread([this] { m_server->Run(); });
        platform::GameObject* frames = platform::GameObject::Create("Bea's Device Frames");
        platform::GameObject::DontDestroyOnLoad(frames);
        frames->AddComponent<DownedFrames>()->m_everyFrame = [this] {
            SaveGameManager* manager = SaveGameManager::Instance();
            if (manager != nullptr && manager != m_manager.Get()) {
                m_manager = manager;
                manager->SetLocalSaveGameProvider(&m_provider);
            }
            if (m_bea)
                m_bea->client->DispatchCallbacks();
            // A pace the server can follow in a match.
            if (NakamaSessionManager::IsOnlineMatch())
                std::this_thread::sleep_for(std::chrono::milliseconds(8));
        };
    }
    void TearDown() override {
        if (m_bea) {
            m_bea->socket.reset();
            m_bea->client.reset();
        }
        EndGame();
        if (m_server)
            m_server->Stop();
        if (m_thread.joinable())
            m_thread.join();
        m_server.reset();
        ShippedGameTest::TearDown();
    }

    bool Pump(const std::function<bool()>& done, double seconds = 20.0) {
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            p::Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    void SignIn() {
        platform::GameObject* go = platform::GameObject::Create("Game Server Session");
        go->SetActive(false);
        auto* session = go->AddComponent<NakamaSessionManager>();
        session->SetHosts("127.0.0.1", "127.0.0.1");
        session->SetHostType(HostType::Development);
        session->SetPort(m_server->Port());
        session->Settings().m_scheme = "http";
        session->Settings().m_serverKey = kDownedServerKey;
        session->Settings().m_httpKey = kDownedHttpKey;
        session->Settings().m_joinSystemChat = false;
        session->SetAutoConnect(true);
        go->SetActive(true);
        m_session = session;
        ASSERT_TRUE(Pump([] { return NakamaSessionManager::IsDataReady(); }));
        platform::PlayerPrefs::SetString(GameInitBootstrap::USER_ID_KEY,
                                         NakamaSessionManager::UserId());
    }

    void ConnectBea() {
        m_bea = std::make_unique<BeasDevice>();
        BeasDevice& d = *m_bea;
        platform::GameServerConfig config;
        config.port = static_cast<uint16_t>(m_server->Port());
        config.serverKey = kDownedServerKey;
        config.httpKey = kDownedHttpKey;
        d.client = std::make_unique<platform::GameServerClient>(config);
        bool done = false;
        d.client->AuthenticateCustom(
            "bea-downed-device", "bea-downed-device", true,
            [&](const platform::GameServerError& e, const platform::GameSession& s) {
                EXPECT_TRUE(e.Ok()) << e.message;
                d.session = s;
                done = true;
            });
        ASSERT_TRUE(Pump([&] { return done; }));
        d.socket = d.client->CreateSocket();
        d.socket->OnMatchData.Subscribe(this, [this](const platform::MatchData& data) {
            BeasDevice& bea = *m_bea;
            const std::string text(data.data.begin(), data.data.end());
            if (data.opCode == static_cast<int64_t>(RTOpCodes::SystemMessage)) {
                const nlohmann::json message = nlohmann::json::parse(text, nullptr, false);
                if (message.is_object() && message.contains("entities"))
                    for (const nlohmann::json& record : message["entities"])
                        if (record.value("overrideData", false))
                            bea.survivorRecords.push_back(record);
            } else if (data.opCode == static_cast<int64_t>(RTOpCodes::Healing)) {
                RevivePacketParameter revive;
                std::string error;
                if (revive.FromBytes(data.data, error))
                    bea.revives.push_back({data.presence.userId, revive.TargetId(), 0.0f, true});
            } else if (data.opCode == static_cast<int64_t>(RTOpCodes::OverrideHealth)) {
                OverrideHealthPacketParameter health;
                std::string error;
                if (health.FromBytes(data.data, error))
                    bea.healthOverrides.push_back(
                        {data.presence.userId, health.EntityId, health.Quantity, health.IsRevive});
            }
        });
        done = false;
        d.socket->Connect(d.session, true, 10.0, [&](const platform::GameServerError& e) {
            EXPECT_TRUE(e.Ok()) << e.message;
            done = true;
        });
        ASSERT_TRUE(Pump([&] { return done; }));
    }
    void BeaSends(RTOpCodes op, const std::vector<uint8_t>& bytes) {
        m_bea->socket->SendMatchData(m_bea->matchId, static_cast<int64_t>(op), bytes);
    }
    void BeaSends(RTOpCodes op, const std::string& text) {
        m_bea->socket->SendMatchData(
            m_bea->matchId, static_cast<int64_t>(op),
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }

    static SurvivorPlayer* Registered(const std::string& userId) {
        SurvivorPlayer* player = nullptr;
        GameController* game = GameController::Instance();
        return game != nullptr && game->GetPlayerById(userId, player) ? player : nullptr;
    }
    static int ServerIdOf(const platform::Component* component) {
        const auto* entity = component->GetComponent<ServerEntity>();
        int id = -1;
        return entity != nullptr && entity->TryToGetServerId(id) ? id : -1;
    }

    // Into Mission1 from the city, the match of the level hosted here; Bea's
    // device joins and registers her survivor two metres away, as a device
    // registers its own (the host's record stands in for hers).
    void HostMission1WithBeasSurvivor() {
        SignIn();
        ASSERT_FALSE(HasFatalFailure());
        platform::PlayerPrefs::SetString("CONFIG_JSON", R"({"m_skipFtue": true})");
        ASSERT_TRUE(platform::SceneManager::LoadScene("Splash"));
        ASSERT_TRUE(Pump([] { return p::Arrived("City"); })) << p::DescribeScreen();
        p::ArriveInCity("after the start");
        ASSERT_FALSE(HasFatalFailure());
        p::AnswerTheNotificationsPrompt();
        ASSERT_FALSE(HasFatalFailure());
        p::TravelFromCityTo("Mission1");
        ASSERT_FALSE(HasFatalFailure());
        CreateMatchInitBootstrap* creation = CreateMatchInitBootstrap::CreatePrivateMatch();
        ASSERT_NE(creation, nullptr);
        ASSERT_TRUE(Pump([&] { return !creation->IsRunning(); }));
        ASSERT_FALSE(creation->InitErrors().HasErrors()) << creation->InitErrors().ToString();
        ASSERT_TRUE(Pump([&] { return m_session->IsHost(); }));

        ConnectBea();
        ASSERT_FALSE(HasFatalFailure());
        BeasDevice& d = *m_bea;
        bool joined = false;
        d.socket->JoinMatch(m_session->ActiveMatch()->matchId, {},
                            [&](const platform::GameServerError& e, const platform::Match& m) {
                                EXPECT_TRUE(e.Ok()) << e.message;
                                d.matchId = m.matchId;
                                joined = true;
                            });
        ASSERT_TRUE(Pump([&] { return joined; }));
        RTPlayerData record;
        record.m_userId = d.session.UserId();
        record.m_displayName = "Bea";
        record.m_elo = 1;
        record.m_configBase64 =
            MultiplayerGameController::Instance()->GetPlayerConfigBase64(*p::Player());
        record.m_isConnected = true;
        BeaSends(static_cast<RTOpCodes>(-8), record.ToDict().dump());
        const std::string bea = d.session.UserId();
        ASSERT_TRUE(Pump([&] {
            return Registered(bea) != nullptr &&
                   !MultiplayerGameController::Instance()->PlayersBeingCreated();
        })) << "Bea's player is made here";

        const std::string me = NakamaSessionManager::UserId();
        auto hosts = [&](const nlohmann::json& r) { return r.value("localId", "") == me; };
        ASSERT_TRUE(Pump([&] {
            return std::any_of(d.survivorRecords.begin(), d.survivorRecords.end(), hosts);
        })) << "Bea hears the host's survivor record";
        nlohmann::json survivor =
            *std::find_if(d.survivorRecords.begin(), d.survivorRecords.end(), hosts);
        survivor.erase("id");
        survivor["localId"] = d.session.UserId();
        const platform::Vector3 at = p::SurvivorAt() + platform::Vector3(0.0f, 0.0f, 2.0f);
        survivor["x"] = at.x;
        survivor["y"] = at.y;
        survivor["z"] = at.z;
        BeaSends(RTOpCodes::RegisterEntities, nlohmann::json::array({survivor}).dump());
        ASSERT_TRUE(Pump([&] {
            SurvivorPlayer* player = Registered(bea);
            return player != nullptr && player->GetSurvivor() != nullptr &&
                   ServerIdOf(player->GetSurvivor()) >= 0 && ServerIdOf(p::Body()) >= 0;
        })) << "Bea's survivor stands in the level and both survivors have their match ids";
        m_beaBody = Registered(bea)->GetSurvivor();
        // Her device's samples put her survivor where it stands.
        DownedMovementWriter writer;
        for (int i = 0; i < 3; ++i) {
            PlayerMovementParameter sample;
            sample.Index = i;
            sample.SecondsSincePreviousSent = 0.1f;
            sample.TimeStamp = platform::Clock::UtcNow().ToUnixTimeMilliseconds();
            sample.HasPositionChanged = true;
            sample.Position = at;
            sample.EntityId = ServerIdOf(m_beaBody.Get());
            BeaSends(RTOpCodes::PlayerMovement, writer.Bytes(sample));
            p::Step(3);
        }
        ASSERT_TRUE(Pump([&] {
            return m_beaBody && p::FlatDistance(m_beaBody->transform()->position(), at) < 0.3f;
        })) << "her survivor stands where her samples put it";
    }

    // A zombie of the level strikes `target` down with one blow, dealt on
    // the device whose zombie it is (this one, the host): the blow goes to
    // the match and takes the health when it comes back.
    static void StrikeDown(PlayerDamageTarget* target) {
        const ZombieDamageTarget* zombie = p::Nearest<ZombieDamageTarget>(
            [](ZombieDamageTarget* z) { return !z->IsDead() && ServerIdOf(z) >= 0; });
        ASSERT_NE(zombie, nullptr);
        const platform::Vector3 at = target->transform()->position();
        const float blow = target->GetHealth() + 10.0f;
        Damage damage(1, ServerIdOf(zombie), DamageDoerTypes::LocalDamageDoer, DamageGroups::Zombie,
                      zombie->transform()->position(), DamageSourceTypes::MeleeWeapon,
                      FXMaterials::None, FXHitTypes::None, DeathType::None, AmputableOptionTypes{},
                      target, at + platform::Vector3(0.0f, 1.0f, 0.0f),
                      platform::Vector3(0.0f, 0.0f, 1.0f), blow, blow, AttackDirections::Center,
                      HitForceTypes::None, FXHitIntensities::None, DamageTypes::Melee,
                      DeathHitPresetTypes::None, false, 0.0f, 0.5f);
        target->AccumulateDamage(damage);
    }
    static DeathSequence* RunningDeath(const platform::Component* body) {
        const auto* switcher = body->GetComponent<ActorStateSwitcher>();
        return switcher != nullptr ? dynamic_cast<DeathSequence*>(switcher->RunningSequence())
                                   : nullptr;
    }
    static bool DyingWindowOpen() {
        const GameUI* ui = GameUI::Instance();
        return ui != nullptr && ui->DyingOverlay() != nullptr && ui->DyingOverlay()->IsOpen();
    }
    // The revive point on a body, offered (active, enabled and registered).
    static const GenericContextualActionSource* OfferedRevive(const PlayerDamageTarget* target) {
        const GenericContextualActionSource* revive = target->ReviveContextualAction();
        return revive != nullptr && revive->isActiveAndEnabled() && revive->IsRegistered()
                   ? revive
                   : nullptr;
    }

    std::unique_ptr<devserver::DevServer> m_server;
    std::thread m_thread;
    platform::Ref<NakamaSessionManager> m_session;
    platform::Ref<SaveGameManager> m_manager;
    OnlineSaveGameProvider m_provider;
    std::unique_ptr<BeasDevice> m_bea;
    platform::Ref<Survivor> m_beaBody;
};

// This device's survivor is struck down while Bea's lives: it is downed,
// the dying window opens, the revive point on its body is offered to all
// but itself and "Dying Idle" plays. Bea's revive reaches this device,
// which manages the survivor: it asks the match for a fifth of the health
// (op 6, sent from here only), and the survivor stands up with it.
TEST_F(DownedInMatchPlayTest, ADownedSurvivorIsRevivedFromTheOtherDeviceWithItsHealthAskedHere) {
    platform::LogCapture log(std::getenv("DOWNED_ECHO") != nullptr);
    const platform::Random::ScopedSeed seed(p::PlaySeed(5));
    HostMission1WithBeasSurvivor();
    ASSERT_FALSE(HasFatalFailure());
    auto* mine = p::Body()->GetComponent<PlayerDamageTarget>();
    ASSERT_NE(mine, nullptr);
    const int myId = ServerIdOf(mine);

    StrikeDown(mine);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Pump([&] { return mine->IsDead(); })) << "the blow comes back from the match";
    EXPECT_EQ(mine->State(), States::Dying) << "a team mate lives: downed, not dead";
    ASSERT_TRUE(Pump([&] { return OfferedRevive(mine) != nullptr; }, 10.0))
        << "the revive point is offered";
    EXPECT_TRUE(DyingWindowOpen()) << p::DescribeScreen();
    const GenericContextualActionSource* revivePoint = OfferedRevive(mine);
    EXPECT_NE(dynamic_cast<const ReviveActionSource*>(revivePoint), nullptr);
    EXPECT_TRUE(revivePoint->IsForbiddenUser(p::Body()->gameObject()))
        << "a survivor never revives itself";
    EXPECT_FALSE(revivePoint->IsForbiddenUser(m_beaBody->gameObject()));
    EXPECT_GT(RunningDeath(mine)->GetNormalizedDyingTime(), 0.9f);
    EXPECT_EQ(mine->State(), States::Dying);

    RevivePacketParameter revive;
    revive.SetData(myId);
    BeaSends(RTOpCodes::Healing, revive.ToBytes());
    ASSERT_TRUE(Pump([&] { return !mine->IsDead() && !m_bea->healthOverrides.empty(); }))
        << "revived with its health from the match";
    EXPECT_NEAR(mine->GetHealth(), 0.2f * mine->GetMaxHealth(), 0.01f);
    EXPECT_EQ(mine->State(), States::Alive);
    Pump([&] { return !DyingWindowOpen() && OfferedRevive(mine) == nullptr; }, 2.0);
    EXPECT_FALSE(DyingWindowOpen());
    EXPECT_EQ(OfferedRevive(mine), nullptr) << "the revive point is off again";
    ASSERT_EQ(m_bea->healthOverrides.size(), 1u);
    EXPECT_EQ(m_bea->healthOverrides[0].sender, NakamaSessionManager::UserId())
        << "the health is asked by the device that manages the survivor";
    EXPECT_EQ(m_bea->healthOverrides[0].entityId, myId);
    EXPECT_TRUE(m_bea->healthOverrides[0].revive);
    EXPECT_EQ(p::OpenWindow(WindowTypes::DeathWindow), nullptr);
    EXPECT_EQ(Problems(log), "");
}

// Bea's survivor is struck down here: on this device it lies downed with
// no dying window (this survivor stands) and its revive point is offered to
// this survivor, whose contextual button revives her: the revive goes to
// the match from here, and her health comes from her own device.
TEST_F(DownedInMatchPlayTest, TheContextualButtonRevivesTheOtherDevicesDownedSurvivor) {
    platform::LogCapture log(std::getenv("DOWNED_ECHO") != nullptr);
    const platform::Random::ScopedSeed seed(p::PlaySeed(5));
    HostMission1WithBeasSurvivor();
    ASSERT_FALSE(HasFatalFailure());
    auto* hers = m_beaBody->GetComponent<PlayerDamageTarget>();
    ASSERT_NE(hers, nullptr);
    const int herId = ServerIdOf(hers);

    StrikeDown(hers);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Pump([&] { return hers->IsDead(); }));
    EXPECT_EQ(hers->State(), States::Dying);
    ASSERT_TRUE(Pump([&] { return OfferedRevive(hers) != nullptr; }, 10.0));
    EXPECT_FALSE(DyingWindowOpen()) << "this device's survivor stands";

    auto* user = p::Body()->GetComponent<ContextualActionUser>();
    ASSERT_NE(user, nullptr);
    auto offeredHere = [&] {
        return user->ActiveContextualActionSource() == hers->ReviveContextualAction();
    };
    p::WalkToward(*m_beaBody->gameObject(), offeredHere, 200, 1.0f);
    ASSERT_TRUE(Pump(offeredHere, 5.0))
        << "the contextual button offers the revive; " << p::DescribeScreen();
    ASSERT_TRUE(p::PressContextual());
    ASSERT_TRUE(Pump([&] { return !m_bea->revives.empty(); }, 15.0))
        << "the revive goes to the match when the revive animation is through";
    EXPECT_EQ(m_bea->revives[0].sender, NakamaSessionManager::UserId());
    EXPECT_EQ(m_bea->revives[0].entityId, herId);
    EXPECT_TRUE(m_bea->healthOverrides.empty()) << "her health is not this device's to ask";

    // Her device asks for her health, as the device that manages her.
    BeaSends(RTOpCodes::OverrideHealth,
             nlohmann::json{{"id", herId}, {"hq", 0.2f * hers->GetMaxHealth()}, {"h", 0}, {"rv", 1}}
                 .dump());
    ASSERT_TRUE(Pump([&] { return !hers->IsDead() && hers->State() == States::Alive; }));
    EXPECT_NEAR(hers->GetHealth(), 0.2f * hers->GetMaxHealth(), 0.01f);
    EXPECT_EQ(Problems(log), "");
}

// The time of a downed survivor runs out (its death lies a minute back):
// it dies for good, the death window follows, and a revive that reaches it
// afterwards changes nothing. Back in the city it lives again, out of the
// match.
TEST_F(DownedInMatchPlayTest, ADownedSurvivorWhoseTimeRunsOutDiesForGood) {
    platform::LogCapture log(std::getenv("DOWNED_ECHO") != nullptr);
    const platform::Random::ScopedSeed seed(p::PlaySeed(5));
    HostMission1WithBeasSurvivor();
    ASSERT_FALSE(HasFatalFailure());
    auto* mine = p::Body()->GetComponent<PlayerDamageTarget>();
    const int myId = ServerIdOf(mine);
    StrikeDown(mine);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Pump([&] { return mine->State() == States::Dying; }));
    DeathSequence* death = RunningDeath(mine);
    ASSERT_NE(death, nullptr);
    death->Params()->SetDeathTime(TimeManager::ServerNow().AddSeconds(-61.0));

    ASSERT_TRUE(Pump([&] { return mine->State() == States::FinalDeath; }, 10.0));
    EXPECT_EQ(OfferedRevive(mine), nullptr);
    ASSERT_TRUE(Pump([] { return p::OpenWindow(WindowTypes::DeathWindow) != nullptr; }, 10.0))
        << p::DescribeScreen();
    EXPECT_FALSE(DyingWindowOpen());

    RevivePacketParameter revive;
    revive.SetData(myId);
    BeaSends(RTOpCodes::Healing, revive.ToBytes());
    int frames = 0;
    Pump([&] { return ++frames > 90; });
    EXPECT_TRUE(mine->IsDead()) << "a survivor dead for good stays dead";
    EXPECT_EQ(mine->State(), States::FinalDeath);
    EXPECT_TRUE(m_bea->healthOverrides.empty());
    DeathWindow* window = p::OpenWindow<DeathWindow>(WindowTypes::DeathWindow);
    ASSERT_NE(window, nullptr);

    // Back to the city: the match stays behind with its level, and the life
    // that starts there asks no match for its health.
    ASSERT_TRUE(p::Tap(window->BackToCityButton())) << p::DescribeScreen();
    ASSERT_TRUE(Pump([] { return p::Arrived("City") && p::Body() != nullptr; }, 60.0))
        << p::DescribeScreen();
    EXPECT_NE(m_session->GetRTState(), RTState::InMatch);
    ASSERT_NE(p::Health(), nullptr);
    EXPECT_FLOAT_EQ(p::Health()->GetHealth(), p::Health()->GetMaxHealth());
    EXPECT_EQ(Problems(log), "");
}

}  // namespace
}  // namespace game
