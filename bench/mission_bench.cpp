// One frame of a busy mission level on the shipped content: the shipped
// survivor with its HUD, spawned by the player's initialisation under the
// shipped gameplay root, in a fight at the centre of a 200 x 200 m level
// (12 zombies placed around it and facing it hunt it; it swings a machete at
// them twice a second with the HUD's attack button and takes their blows
// unharmed), the rest of the shipped zombies thinking, hearing, seeing and
// walking their wander paths in 24 zones around it, 100 box obstacles, and
// 300 world entities (100 loot chests, 100 gather sources, 100 pick-ups from
// the shipped interaction items). Zombies and entities are made as the
// level's spawn points make them, all inside the survivor's near zone; the
// zombies' health is deep enough that none dies while measured. Run at 100,
// 1,000 and 10,000 creatures: the cost per frame should grow linearly. And
// at 100 creatures in a match: survivor-devserver on loopback (started by
// the program), this device's session the match's creator and host, so its
// creatures and entities register with the match and it sends their
// movement, and one more device joined that takes in what the match relays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <nlohmann/json.hpp>

#include <typeinfo>
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "bench/ShippedLevelBench.h"
#include "camera_hud/CameraManager.h"
#include "camera_hud/PlayerUI.h"
#include "combat/BasicDamageTarget.h"
#include "combat/HealthComponent.h"
#include "combat/ZombieDamageTarget.h"
#include "core/grid/GridEntity.h"
#include "core/grid/GridManager.h"
#include "creatures/NPCBrain.h"
#include "creatures/NpcInitBootstrap.h"
#include "devserver/LoopbackServer.h"
#include "flow/GameController.h"
#include "flow/GameInitBootstrap.h"
#include "flow/LevelConfigAsset.h"
#include "flow/LevelInitBootstrap.h"
#include "flow/PlayerInitBootstrap.h"
#include "items/definitions/GameItemSO.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryItemData.h"
#include "items/inventory/InventorySlot.h"
#include "items/loot/LootInitBootstrap.h"
#include "items/loot/LootOptions.h"
#include "needs/ContextualActionManager.h"
#include "needs/GatherSourceInitBootstrap.h"
#include "online/NakamaSessionManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/AssetReference.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/gameserver/GameServerClient.h"
#include "platform/gameserver/GameServerSocket.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Engine.h"
#include "player/EquipmentHelper.h"
#include "player/PlayerDamageTarget.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/MultiplayerGameController.h"
#include "realtime/RTPacketManager.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"
#include "save/SerializableGameData.h"
#include "services/FeatureConfig.h"
#include "world_map/MissionDirectory.h"

namespace {

using namespace game;
using nlohmann::json;
using platform::GameObject;
using platform::Vector3;

// One physics step per frame, as the HUD's play runs.
constexpr float kFrame = 0.02f;
constexpr float kHalfLevel = 100.0f;
constexpr int kObstacles = 100;
constexpr float kZoneSpacing = 40.0f;
constexpr float kZoneHalf = 15.0f;
// The fight at the centre: the hunters stand 4 to 9 m around the survivor,
// facing it, inside their 12 m sight; the nearest wander zone's edge is 25 m
// away, beyond any zombie's sight.
constexpr int kHunters = 12;
constexpr float kArenaHalf = 12.0f;
constexpr int kEntitiesPerKind = 100;
constexpr float kDeepHealth = 1.0e7f;
// The attack button: held 3 frames of every 25.
constexpr int kSwingPeriod = 25;
constexpr int kSwingHold = 3;
// The swings' damage is counted over this many frames of the fight at
// least (eight swings), whatever the number of measured frames: a swing
// lands some frames after its press and its hits are applied every third
// frame, so a window shorter than a few swings (a run of 17 frames at 10,000
// creatures) counts chance, not the fight.
constexpr int kDamageWindow = 8 * kSwingPeriod;

// The shipped interaction items whose templates the level's spawn points
// make: chests, gather sources, pick-ups.
const char* const kChest = "items/ContextualActionLootChestTier1";
const char* const kGatherSources[] = {"items/ContextualActionGatherWoodNodeTier1",
                                      "items/ContextualActionGatherStoneNodeTier1",
                                      "items/ContextualActionGatherBerryNode"};
const char* const kPickups[] = {"items/ContextualActionPickupStoneTier1",
                                "items/ContextualActionPickupWoodTier1"};

struct Placement {
    Vector3 at;
    float heading = 0.0f;
};

struct Layout {
    std::string scene;
    std::vector<Placement> zombies;  // the hunters first
    std::vector<Vector3> entities;   // where the world entities go
};

// The level's scene text and the places of its zombies and world entities,
// drawn from the seeded random stream.
Layout LevelLayout(int creatures) {
    platform::Random::InitState(3000);
    Layout layout;
    json objects = json::array();
    objects.push_back(bench::Ground(kHalfLevel));
    const std::vector<Vector3> obstacles =
        bench::AddObstacles(objects, kObstacles, kHalfLevel - 5.0f, kArenaHalf);
    auto clear = [&](const Vector3& at, float margin) {
        return std::none_of(obstacles.begin(), obstacles.end(), [&](const Vector3& o) {
            return std::abs(o.x - at.x) < margin && std::abs(o.z - at.z) < margin;
        });
    };
    // A mission's managers: hits stop at the level (layer 0) and land on
    // the characters (8 and 9).
    json managers = bench::CreatureManagers(kHalfLevel, 52);
    json& components = managers["components"];
    components[0] = {{"type", "DamageManager"},
                     {"m_hitObstaclesLayerMask", 1},
                     {"m_hitDamageTargetsLayerMask", 768}};
    components.insert(components.begin() + 1, json{{"type", "ProjectileManager"}});
    components.insert(components.begin() + 2, json{{"type", "ActionContainer"}});
    components.push_back(json{{"type", "SceneConnectionManager"}});
    objects.push_back(managers);
    objects.push_back(bench::NavigationObject(0.2f));
    objects.push_back(
        {{"name", "Level Init Bootstrap"},
         {"components",
          {{{"type", "RandomSpawnPointGenerator"}}, {{"type", "LevelInitBootstrap"}}}}});
    // A mission's camera: its brain follows the survivor and takes the hits'
    // shakes.
    objects.push_back({{"name", "Main Camera"},
                       {"tag", "MainCamera"},
                       {"position", {0, 10, -10}},
                       {"rotation", {45, 0, 0}},
                       {"components",
                        {{{"type", "Camera"}},
                         {{"type", "CameraBrain"}, {"blendTime", 1.0}},
                         {{"type", "CameraRaycast"}, {"m_fooLayerMask", 1}}}}});
    std::vector<Vector3> centres;
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            if (i == 2 && j == 2)
                continue;  // the fight's arena
            const Vector3 centre((i - 2) * kZoneSpacing, 0.0f, (j - 2) * kZoneSpacing);
            objects.push_back(bench::SquareWanderZone(static_cast<int>(centres.size()), centre.x,
                                                      centre.z, kZoneHalf));
            centres.push_back(centre);
        }
    }
    const int hunters = std::min(kHunters, creatures);
    for (int i = 0; i < hunters; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(hunters);
        const float radius = 4.0f + static_cast<float>(i % 3) * 2.5f;
        // Facing the centre.
        layout.zombies.push_back({Vector3(radius * std::sin(angle), 0.0f, radius * std::cos(angle)),
                                  angle * 57.29578f + 180.0f});
    }
    while (static_cast<int>(layout.zombies.size()) < creatures) {
        const Vector3& centre = centres[layout.zombies.size() % centres.size()];
        const Vector3 at = centre + Vector3(platform::Random::Range(-13.0f, 13.0f), 0.0f,
                                            platform::Random::Range(-13.0f, 13.0f));
        if (clear(at, 2.5f))
            layout.zombies.push_back({at, platform::Random::Range(0.0f, 360.0f)});
    }
    // A tenth of the world entities around the fight, the rest over the level.
    while (static_cast<int>(layout.entities.size()) < 3 * kEntitiesPerKind) {
        const bool near = layout.entities.size() % 10 == 0;
        const float range = near ? kArenaHalf : kHalfLevel - 3.0f;
        const Vector3 at(platform::Random::Range(-range, range), 0.0f,
                         platform::Random::Range(-range, range));
        if (!clear(at, 3.0f) || (std::abs(at.x) < 2.0f && std::abs(at.z) < 2.0f))
            continue;
        layout.entities.push_back(at);
    }
    layout.scene = json{{"objects", objects}}.dump();
    return layout;
}

// The shipped game controller's settings (its experience table among them),
// without the start-up bootstrap its template also carries, as it stands once
// the start-up has run.
bool AddGameController() {
    GameObject* controller = GameObject::Create("Game Controller");
    controller->AddComponent<SequencePlayer>();
    controller->AddComponent<ActorStateSwitcher>();
    auto* game = controller->AddComponent<GameController>();
    // The game's start-up has run: the controller starts no initialisation.
    game->SetEnabled(false);
    std::ifstream file(std::filesystem::path(SURVIVOR_ASSETS_DIR) / "templates" /
                       "Game Controller.json");
    const json root = json::parse(file, nullptr, false);
    if (root.is_discarded() || !root.contains("components"))
        return false;
    platform::ContentErrors errors;
    for (const json& component : root.at("components")) {
        if (component.value("type", "") != "GameController")
            continue;
        json fields = component;
        fields.erase("type");
        platform::JsonReader reader(fields, "Game Controller.json", "", errors);
        game->Deserialize(reader);
    }
    return errors.Empty();
}

// The asset loader keeps 50 requests in flight: things are asked for in
// batches below that, a frame apart, as spawn points waking over a few
// frames ask.
constexpr size_t kRequestsPerFrame = 40;

// The world entities, made as their spawn points make them: a chest with
// the level configuration's chest loot, a gather source or a pick-up, from
// the shipped item's template under a local id.
int PlaceWorldEntities(const std::vector<Vector3>& places, const LevelConfigAsset& level) {
    int created = 0;
    LootOptions chestLoot = level.DefaultChestLoot();
    for (size_t i = 0; i < places.size(); ++i) {
        const int kind = static_cast<int>(i % 3);
        const char* key = kind == 0   ? kChest
                          : kind == 1 ? kGatherSources[(i / 3) % 3]
                                      : kPickups[(i / 3) % 2];
        const auto* item = platform::AssetDatabase::Load<GameItemSO>(key);
        if (item == nullptr)
            continue;
        std::string localId = "B";
        localId += std::to_string(i);
        const platform::Quaternion rotation =
            platform::Quaternion::Euler(0.0f, static_cast<float>(i * 37 % 360), 0.0f);
        if (kind == 0) {
            LootInitBootstrap::CreateLootableObject(
                item->ItemTemplate(), localId, places[i], rotation, false, &chestLoot,
                [&created](bool ok, LootInitBootstrap*) { created += ok ? 1 : 0; });
        } else {
            GatherSourceInitBootstrap::CreateGatherSource(
                item->ItemTemplate(), localId, places[i], rotation, nullptr,
                [&created](bool ok, InitBootstrap*) { created += ok ? 1 : 0; });
        }
        if ((i + 1) % kRequestsPerFrame == 0)
            platform::Engine::RunFrame(kFrame);
    }
    platform::Engine::RunUntil([&] { return created == static_cast<int>(places.size()); }, 200,
                               kFrame);
    return created;
}

// The shipped zombies, made as the level's spawn points make them: a local
// id each, so that each links its networked entity and can be hurt, and the
// level configuration's difficulty. Their damage targets in placement
// order, or fewer when some did not come.
std::vector<ZombieDamageTarget*> PlaceZombies(const std::vector<Placement>& places,
                                              const LevelConfigAsset& level) {
    std::vector<NpcInitBootstrap*> made(places.size(), nullptr);
    int answered = 0;
    for (size_t i = 0; i < places.size(); ++i) {
        std::string localId = "Z";
        localId += std::to_string(i);
        NpcInitBootstrap::CreateBasicNpc(
            platform::AssetReference(std::string("templates/Zombie")), localId, places[i].at,
            platform::Quaternion::Euler(0.0f, places[i].heading, 0.0f), false,
            [&made, &answered, &level, i](bool ok, InitBootstrap* bootstrap) {
                ++answered;
                auto* npc = ok ? dynamic_cast<NpcInitBootstrap*>(bootstrap) : nullptr;
                if (npc != nullptr)
                    npc->SetAdaptableLevel(level.DifficultyLevel());
                made[i] = npc;
            });
        if ((i + 1) % kRequestsPerFrame == 0)
            platform::Engine::RunFrame(kFrame);
    }
    auto ready = [&] {
        return answered == static_cast<int>(places.size()) &&
               std::all_of(made.begin(), made.end(), [](const NpcInitBootstrap* npc) {
                   return npc == nullptr || npc->HasFinished();
               });
    };
    platform::Engine::RunUntil(ready, 500, kFrame);
    std::vector<ZombieDamageTarget*> zombies;
    for (NpcInitBootstrap* npc : made) {
        auto* target = npc != nullptr ? npc->GetComponent<ZombieDamageTarget>() : nullptr;
        if (target == nullptr || npc->GetComponent<NPCBrain>() == nullptr)
            break;
        zombies.push_back(target);
    }
    return zombies;
}

// The main local survivor, spawned as the loading screen spawns it. Signed
// in, its player id is the account's user id, as on a device: a match names
// its players by user id, and a survivor under any other id is not this
// device's own player there.
Survivor* SpawnSurvivor(SerializableGameData& record) {
    platform::Input::AddPlayer(0);
    const std::string userId = NakamaSessionManager::UserId();
    record.SerializablePlayer().SetPlayerId(userId.empty() ? std::string("player-1") : userId);
    record.SerializablePlayer().SetPlayerName(std::string("Ana"));
    bool done = false;
    bool spawned = false;
    PlayerInitBootstrap::CreateMainLocalPlayer(record, PlayerInitBootstrap::InitMode::All,
                                               [&](bool ok, InitBootstrap*) {
                                                   done = true;
                                                   spawned = ok;
                                               });
    platform::Engine::RunUntil([&] { return done; }, 800, kFrame);
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    return spawned && player != nullptr ? player->GetSurvivor() : nullptr;
}

// The machete in the survivor's main hand, as dragging it there does; its
// item record, or null when it cannot be equipped.
InventoryItemDataPtr EquipMachete(Survivor& survivor) {
    const auto* item =
        platform::AssetDatabase::Load<InventoryItemSO>("items/MeleeSlashOnehandMachete");
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    Inventory* equipment = player != nullptr ? player->Equipment() : nullptr;
    if (item == nullptr || equipment == nullptr || equipment->GetSlot(1) == nullptr)
        return nullptr;
    auto stack = std::make_shared<InventoryItemData>(item, 1, Rarity::None, 1.0f);
    equipment->GetSlot(1)->SetInventoryItemData(stack);
    survivor.UseInventorySlotItem(equipment->GetSlot(1), true);
    return stack;
}

// Health no one gets through while measured: a death would take its
// creature out of the frame.
void GiveDeepHealth(BasicDamageTarget& target) {
    if (!target.Initialized())
        target.Initialize(kDeepHealth);
    if (game::HealthComponent* health = target.HealthComponent())
        health->ModifyMaxHealth(static_cast<int32_t>(kDeepHealth), true);
}

platform::TouchButton* AttackButton(const PlayerUI& hud) {
    platform::Transform* found = hud.transform()->Find("Weapons/Melee Button");
    return found != nullptr ? found->GetComponent<platform::TouchButton>() : nullptr;
}

// The distinct errors of the runs, each once on standard error, so that a
// run that logs any says which.
void ReportErrors(const platform::LogCapture& log) {
    static std::set<std::string> seen;
    for (const platform::LogEntry& entry : log.Entries()) {
        if (entry.type == platform::LogType::Error && seen.insert(entry.message).second)
            std::fprintf(stderr, "mission_bench: logged: %s\n", entry.message.c_str());
    }
}

// The match the busy level plays in: survivor-devserver on loopback on a
// thread of its own, this device's session signed in, the creator of a
// private match and so its host, and one more device joined. The other
// device only counts the creature movement the match relays to it, on a
// thread of its own, so that its work stays out of this device's frame.
class LoopbackMatch {
public:
    ~LoopbackMatch() { Stop(); }

    // The server, and this device signed in with its socket open.
    bool Start(std::string& error) {
        devserver::DevServerOptions o =
            devserver::testkit::LoopbackServer::Options("bench-server-key", "bench-http-key");
        // The level is built faster than real time, and every packet is
        // relayed to every device: the server's guard against a device that
        // does not read would close the sockets during the set-up.
        o.outgoingQueueSize = 100000;
        if (!m_server.Start(o, error))
            return false;
        FeatureConfig::SetServerEnabled(true);

        NakamaSessionManager::SetUniqueId("bench-host-device-01");
        GameObject* go = GameObject::Create("Session");
        go->SetActive(false);
        auto* session = go->AddComponent<NakamaSessionManager>();
        session->SetHosts("127.0.0.1", "127.0.0.1");
        session->SetPort(m_server.Port());
        session->Settings().m_serverKey = o.serverKey;
        session->Settings().m_httpKey = o.httpKey;
        session->Settings().m_joinSystemChat = false;
        go->SetActive(true);
        if (!Pump([session] {
                return NakamaSessionManager::IsReady() &&
                       session->GetRTState() == RTState::SocketConnected;
            })) {
            error = "the session did not sign in";
            return false;
        }
        m_session = session;
        m_options = o;
        // The game's start-up has run: entities may register with a match.
        GameObject::Create("Init")->AddComponent<GameInitBootstrap>()->FinishInitBootstrap();
        return true;
    }

    // As the first device of a squad does once its level is in: the match
    // is created from the level, with its entities, and the level's
    // entities are bound to the match's records; then the other device
    // joins.
    bool CreateFromLevel(std::string& error) {
        MultiplayerGameController* controller = MultiplayerGameController::Instance();
        SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
        const LevelInitBootstrap* level = LevelInitBootstrap::Active();
        if (controller == nullptr || player == nullptr) {
            error = "no match controller or no local player";
            return false;
        }
        int created = -1;
        controller->StartPrivateMatch(player, level != nullptr ? level->MissionData() : nullptr,
                                      ServerEntities::PrepareEntitiesForMatchCreation(),
                                      [&created](bool ok) { created = ok; });
        if (!Pump([&created] { return created >= 0; }) || created != 1 ||
            m_session->ActiveMatch() == nullptr) {
            error = "the private match was not joined";
            return false;
        }
        return JoinOtherDevice(m_options, m_session->ActiveMatch()->matchId, error);
    }

    void Stop() {
        m_stopPeer = true;
        if (m_peerThread.joinable())
            m_peerThread.join();
        m_socket.reset();
        m_client.reset();
        m_server.Stop();
        FeatureConfig::SetServerEnabled(false);
    }

    bool IsHostInMatch() const {
        return m_session != nullptr && m_session->GetRTState() == RTState::InMatch &&
               m_session->IsHost();
    }
    long long CreaturePacketsRelayed() const { return m_creaturePackets.load(); }

private:
    bool Pump(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            platform::Engine::RunFrame(kFrame);
            if (m_client)
                m_client->DispatchCallbacks();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    bool JoinOtherDevice(const devserver::DevServerOptions& o, const std::string& matchId,
                         std::string& error) {
        platform::GameServerConfig config;
        config.port = m_server.Port();
        config.serverKey = o.serverKey;
        config.httpKey = o.httpKey;
        m_client = std::make_unique<platform::GameServerClient>(config);
        platform::GameSession session;
        int step = 0;
        m_client->AuthenticateCustom(
            "bench-peer-device-02", "peer", true,
            [&](const platform::GameServerError& e, const platform::GameSession& s) {
                session = s;
                step = e.Ok() ? 1 : -1;
            });
        if (!Pump([&] { return step != 0; }) || step != 1) {
            error = "the other device did not sign in";
            return false;
        }
        m_socket = m_client->CreateSocket();
        m_socket->OnMatchData.Subscribe(this, [this](const platform::MatchData& data) {
            if (data.opCode == static_cast<int64_t>(RTOpCodes::NPCMovement))
                ++m_creaturePackets;
        });
        step = 0;
        m_socket->Connect(session, true, 10.0,
                          [&](const platform::GameServerError& e) { step = e.Ok() ? 1 : -1; });
        if (!Pump([&] { return step != 0; }) || step != 1) {
            error = "the other device's socket did not connect";
            return false;
        }
        step = 0;
        m_socket->JoinMatch(matchId, {},
                            [&](const platform::GameServerError& e, const platform::Match&) {
                                step = e.Ok() ? 1 : -1;
                            });
        if (!Pump([&] { return step != 0; }) || step != 1) {
            error = "the other device did not join the match";
            return false;
        }
        // From here on only the other device's thread touches its client.
        m_peerThread = std::thread([this] {
            while (!m_stopPeer) {
                m_client->DispatchCallbacks();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        return true;
    }

    devserver::testkit::LoopbackServer m_server;
    devserver::DevServerOptions m_options;
    NakamaSessionManager* m_session = nullptr;
    std::unique_ptr<platform::GameServerClient> m_client;
    std::unique_ptr<platform::GameServerSocket> m_socket;
    std::thread m_peerThread;
    std::atomic<bool> m_stopPeer{false};
    std::atomic<long long> m_creaturePackets{0};
};

// Resets what the player's set-up leaves behind between runs.
void ResetGameState() {
    platform::Input::Reset();
    PlayerInitBootstrap::ResetStatics();
    ServerEntities::ResetAll();
    platform::PlayerPrefs::DeleteAll();
}

// Paced frames keep to the clock (a match has to); every one of them starts
// with caches the wait let go cold, so a paced figure compares only with
// another paced one.
enum class Pacing { Hot, RealTime };

void RunBusyMission(benchmark::State& state, bool inMatch, Pacing pacing) {
    const int creatures = static_cast<int>(state.range(0));
    platform::Debug::SetMuted(true);
    platform::Engine::Reset();
    {
        // Every error the level logs, from its set-up to its last frame.
        platform::LogCapture log;
        bench::ShippedLevelContent content("mission_bench");
        platform::Application::SetDataPath(SURVIVOR_ASSETS_DIR);
        platform::Application::SetPersistentDataPath(content.Root() / "data");
        // Played on a phone: the HUD's stick and buttons are the input.
        platform::Application::SetPlatform(platform::RuntimePlatform::Android);
        ResetGameState();
        MissionDirectory::Initialize();
        std::unique_ptr<LoopbackMatch> match;
        auto finish = [&] {
            platform::Engine::Reset();
            match.reset();
            ResetGameState();
            MissionDirectory::Reset();
            platform::Application::SetPlatform(platform::RuntimePlatform::LinuxPlayer);
            platform::Application::SetPersistentDataPath({});
        };

        if (inMatch) {
            match = std::make_unique<LoopbackMatch>();
            std::string error;
            if (!match->Start(error)) {
                finish();
                return bench::SkipBench(state, error.c_str());
            }
        }
        const Layout layout = LevelLayout(creatures);
        content.WriteScene("Busy Mission", layout.scene);
        if (!AddGameController() || platform::Instantiate("Master Gameplay") == nullptr) {
            finish();
            return bench::SkipBench(state, "the shipped game controller or gameplay root");
        }
        platform::Engine::RunFrame(kFrame);
        if (!platform::SceneManager::LoadScene("Busy Mission")) {
            finish();
            return bench::SkipBench(state, "the bench level does not load");
        }
        platform::Engine::RunFrame(kFrame);
        // What the loading screen does once the level is in: the camera rig
        // takes the level's main camera.
        if (CameraManager::IsAvailable())
            CameraManager::Instance()->Init();
        const auto* levelConfig =
            platform::AssetDatabase::Load<LevelConfigAsset>("levels/Mission1_Level0");
        if (levelConfig == nullptr) {
            finish();
            return bench::SkipBench(state, "the shipped level configuration does not load");
        }
        const int entities = PlaceWorldEntities(layout.entities, *levelConfig);

        SerializableGameData record;
        Survivor* survivor = SpawnSurvivor(record);
        PlayerUI* hud = PlayerUI::Instance();
        platform::TouchButton* attack = hud != nullptr ? AttackButton(*hud) : nullptr;
        const platform::NavigationMesh* mesh = platform::NavigationMesh::Active();
        const InventoryItemDataPtr machete =
            survivor != nullptr ? EquipMachete(*survivor) : nullptr;
        if (survivor == nullptr || hud == nullptr || !hud->HasMainPlayer() || attack == nullptr ||
            mesh == nullptr || !mesh->IsBuilt() || machete == nullptr) {
            finish();
            return bench::SkipBench(state, "the survivor, its HUD or the level's mesh is missing");
        }
        auto* survivorTarget = survivor->GetComponent<PlayerDamageTarget>();
        GridEntity* zone = survivor->GetComponent<GridEntity>();
        if (GridManager* grid = GridManager::Instance(); grid != nullptr && zone != nullptr)
            grid->RegisterNearZoneOwner(zone);

        const std::vector<ZombieDamageTarget*> zombies = PlaceZombies(layout.zombies, *levelConfig);
        std::vector<NPCBrain*> brains;
        for (ZombieDamageTarget* zombie : zombies)
            brains.push_back(zombie->GetComponent<NPCBrain>());
        std::vector<BasicDamageTarget*> targets(zombies.begin(), zombies.end());
        targets.push_back(survivorTarget);
        if (static_cast<int>(brains.size()) != creatures || survivorTarget == nullptr) {
            finish();
            return bench::SkipBench(state, "the level's zombies are missing");
        }
        for (BasicDamageTarget* target : targets)
            GiveDeepHealth(*target);
        survivorTarget->SetAsInvulnerable(true, true, true);
        if (match != nullptr) {
            std::string error;
            if (!match->CreateFromLevel(error)) {
                finish();
                return bench::SkipBench(state, error.c_str());
            }
        }

        int frame = 0;
        bool measuring = false;
        auto nextFrame = std::chrono::steady_clock::now();
        auto step = [&] {
            const int phase = frame % kSwingPeriod;
            if (phase == 0)
                attack->Press(5);
            else if (phase == kSwingHold)
                attack->Release();
            // The machete's wear is put back: a broken one would end the
            // fight the frame measures.
            machete->SetDurabilityNormalized(1.0f);
            bench::MeasuredFrame(kFrame);
            ++frame;
            // In a match the frames keep to the clock, as on a phone: the
            // match relays every packet to every device, and a level played
            // faster than real time floods the sockets and reaches the
            // server before it knows its host. The wait spins and is not
            // measured; the frame after it still starts colder than frames
            // run back to back (about four times slower on the shared test
            // machine), hence the paced case without a match beside it.
            if (pacing == Pacing::Hot)
                return;
            if (measuring)
                state.PauseTiming();
            nextFrame += std::chrono::microseconds(static_cast<int>(kFrame * 1e6f));
            while (std::chrono::steady_clock::now() < nextFrame) {
            }
            if (measuring)
                state.ResumeTiming();
        };
        auto health = [&] {
            double sum = 0.0;
            for (const ZombieDamageTarget* zombie : zombies)
                sum += zombie->GetHealth();
            return sum;
        };
        // The fight is under way: the hunters have seen the survivor and
        // come at it, the wanderers are on their paths.
        for (int i = 0; i < static_cast<int>(3.0f / kFrame); ++i)
            step();

        const double zombiesBefore = health();
        // Where the warm-up left the zombies, the same on every run of the
        // same code whatever the number of measured frames: a change that
        // moves it changed what the creatures did.
        double warmupDigest = 0.0;
        for (size_t i = 0; i < brains.size(); ++i) {
            const Vector3 at = brains[i]->transform()->position();
            warmupDigest += (3.0 * at.x + at.z) * static_cast<double>(i % 7 + 1);
        }
        // In a match every creature has to be bound and driven from here, or
        // the figure measures the level alone.
        int bound = 0;
        for (NPCBrain* brain : brains) {
            const auto* entity = brain->GetComponent<ServerEntity>();
            bound += entity != nullptr && entity->IsLinkedWithServer() ? 1 : 0;
        }
        if (match != nullptr && (!match->IsHostInMatch() || bound != creatures)) {
            finish();
            ReportErrors(log);
            return bench::SkipBench(state, "the match's host does not drive its creatures");
        }
        const long long relayedBefore = match != nullptr ? match->CreaturePacketsRelayed() : 0;
        const int32_t sentBefore = RTPacketManager::TotalBytesSent();
        measuring = true;
        for (auto _ : state)
            step();
        measuring = false;
        const int32_t sentBytes = RTPacketManager::TotalBytesSent() - sentBefore;
        const double measuredSeconds = static_cast<double>(state.iterations()) * kFrame;
        // Untimed: the rest of the damage window.
        for (int i = static_cast<int>(state.iterations()); i < kDamageWindow; ++i)
            step();
        const int fought = std::max(static_cast<int>(state.iterations()), kDamageWindow);

        int hunting = 0;
        int moving = 0;
        for (NPCBrain* brain : brains) {
            hunting += brain->CurrentDamageTarget() != nullptr ? 1 : 0;
            moving += brain->IsMoving() ? 1 : 0;
        }
        int sources = 0;
        if (const ContextualActionManager* actions = ContextualActionManager::Instance())
            for (int i = 0; i < actions->Capacity(); ++i)
                sources += actions->SourceAt(i) != nullptr ? 1 : 0;
        state.counters["hunting"] = hunting;
        state.counters["walking"] = static_cast<double>(moving) / creatures;
        // What the survivor's swings took, per second of play.
        state.counters["swing_damage_per_s"] =
            (zombiesBefore - health()) / (static_cast<double>(fought) * kFrame);
        state.counters["world_entities"] = entities;
        state.counters["action_sources"] = sources;
        state.counters["warmup_digest"] = warmupDigest;
        state.counters["warmup_health"] = zombiesBefore;
        state.counters["errors_logged"] = static_cast<double>(log.Count(platform::LogType::Error));
        if (match != nullptr) {
            // What this device sent to the match, and the creature movement
            // the other device got, per second of play.
            state.counters["packet_bytes_sent_per_s"] = sentBytes / measuredSeconds;
            state.counters["creature_packets_relayed_per_s"] =
                static_cast<double>(match->CreaturePacketsRelayed() - relayedBefore) /
                measuredSeconds;
        }
        ReportErrors(log);
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
        finish();
    }
    platform::Debug::SetMuted(false);
}

void BM_BusyMissionFrame(benchmark::State& state) {
    RunBusyMission(state, false, Pacing::Hot);
}
// The same level without a match at the match's pace: what the match itself
// adds is the difference between this one and the next.
void BM_BusyMissionFramePaced(benchmark::State& state) {
    RunBusyMission(state, false, Pacing::RealTime);
}
void BM_BusyMissionFrameInMatch(benchmark::State& state) {
    RunBusyMission(state, true, Pacing::RealTime);
}

}  // namespace

BENCHMARK(BM_BusyMissionFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyMissionFramePaced)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyMissionFrameInMatch)->Arg(100)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return bench::RunBenchmarksOnHugePages(argc, argv);
}
