// The shipped game played headless from its first scene: once it has
// started, the player goes to the world map, travels from there to the
// "Mission1" level and walks out through the level's exit back to the world
// map. The trip is paid once, re-entering the last mission is free, and the
// mission's record reaches the save on disk.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "flow/GameConfig.h"
#include "flow/GameController.h"
#include "flow/LevelInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "flow/PlayerInitBootstrap.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryPool.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/RemoteConfig.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntities.h"
#include "save/LocalFileSaveGameProvider.h"
#include "save/SaveGameManager.h"
#include "save/SerializableGameData.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionDirectory.h"
#include "world_map/MissionManager.h"
#include "world_map/WorldMapConnection.h"

namespace game {
namespace {

using platform::Engine;
using platform::SceneManager;

const std::filesystem::path kAssets = SURVIVOR_ASSETS_DIR;
constexpr float kStep = 1.0f / 30.0f;

class MissionTravelPlayTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Application::SetDataPath(kAssets);
        platform::Application::SetPersistentDataPath(Root() / "data");
        SceneManager::SetScenesFolder(kAssets / "scenes");
        platform::ObjectTemplate::SetTemplatesFolder(kAssets / "templates");
        platform::AssetDatabase::SetDefinitionsFolder(kAssets / "definitions");
        platform::AnimatorController::SetFolder(kAssets / "controllers");
        platform::RemoteConfig::LoadPublishedValues(kAssets / "config" / "RemoteConfig.json");
        platform::PlayerPrefs::ResetForTests();
        PlayerInitBootstrap::ResetStatics();
        ServerEntities::ResetAll();
    }
    void TearDown() override {
        Engine::Quit();
        PlayerInitBootstrap::ResetStatics();
        EngineTest::TearDown();
        ServerEntities::ResetAll();
        MissionDirectory::Reset();
        GameConfig::ResetActiveGameConfig();
        platform::PlayerPrefs::ResetForTests();
        platform::Application::SetPersistentDataPath({});
        platform::AnimatorController::SetFolder("assets/controllers");
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        platform::AssetDatabase::Reset();
    }

    static std::string ActiveScene() { return SceneManager::GetActiveScene().name(); }
    // The scene is active, its loading is over and the main player is back.
    static bool Arrived(const std::string& scene) {
        const LoadingInitBootstrap* loading = LoadingInitBootstrap::Instance();
        return ActiveScene() == scene && loading != nullptr && !loading->IsRunning() &&
               SurvivorPlayer::MainLocalPlayer() != nullptr;
    }
    static bool RunUntilArrived(const std::string& scene, int maxFrames = 2400) {
        return Engine::RunUntil([&scene] { return Arrived(scene); }, maxFrames, kStep);
    }

    Inventory* Global() const {
        Inventory* global = nullptr;
        SurvivorPlayer::MainLocalPlayer()->InventoryPool().GetFirstInventoryOfType(
            InventoryTypes::Global, global);
        return global;
    }
    int TravelPoints() const { return Global()->GetItemCount(ItemIds::TravelPoint); }
};

TEST_F(MissionTravelPlayTest, TheWorldMapSendsThePlayerToMission1AndTheExitBringsThemBack) {
    platform::LogCapture log;
    ASSERT_TRUE(SceneManager::LoadScene("Splash"));
    ASSERT_TRUE(
        Engine::RunUntil([] { return Arrived("FTUE Level") || Arrived("City"); }, 2400, kStep))
        << "the game starts; active scene: " << ActiveScene();

    EXPECT_TRUE(MissionManager::Instance() != nullptr &&
                MissionManager::Instance()->IsInitialized())
        << "the start-up initialises the mission manager";
    EXPECT_FALSE(log.Contains(platform::LogType::Error, "can not be null"));
    EXPECT_FALSE(log.Contains(platform::LogType::Error, "can no be null"));

    // Travel energy in use, the tutorial counted as done.
    std::string error;
    const auto config =
        GameConfig::FromJson(R"({ "m_useTravelPoints": true, "m_skipFtue": true })", error);
    ASSERT_TRUE(config.has_value()) << error;
    GameConfig::SetActiveGameConfig(*config);
    ASSERT_NE(Global(), nullptr);
    Global()->SubtractItems(ItemIds::TravelPoint, TravelPoints());
    Global()->AddItems(ItemIds::TravelPoint, MissionManager::MAX_TRAVEL_POINTS);

    GameController::Instance()->LoadWorldMap(nullptr);
    ASSERT_TRUE(RunUntilArrived("World Map")) << "active scene: " << ActiveScene();

    const MissionConfig* mission = nullptr;
    ASSERT_TRUE(MissionDirectory::GetMissionConfig("Mission1", mission));
    ASSERT_GT(mission->m_travelCost, 0);
    ASSERT_LE(mission->m_travelCost, MissionManager::MAX_TRAVEL_POINTS);
    MissionManager* missions = MissionManager::Instance();
    ASSERT_NE(missions, nullptr) << "the gameplay root holds the mission manager";
    std::string errorKey;
    ASSERT_TRUE(missions->TravelToMission(*mission, false, errorKey, false)) << errorKey;
    ASSERT_TRUE(RunUntilArrived("Mission1")) << "active scene: " << ActiveScene();
    ASSERT_TRUE(Engine::RunUntil(
        [] {
            const LevelInitBootstrap* level = LevelInitBootstrap::Active();
            return level != nullptr && level->HasFinished() &&
                   SurvivorPlayer::MainLocalPlayer()->GetSurvivor() != nullptr;
        },
        600, kStep));
    const int afterTrip = MissionManager::MAX_TRAVEL_POINTS - mission->m_travelCost;
    EXPECT_EQ(TravelPoints(), afterTrip) << "the trip is paid on arrival";
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    std::shared_ptr<MissionData> record;
    EXPECT_TRUE(player->UserMissions().GetOrCreateMissionData("Mission1", record, false));
    EXPECT_EQ(player->UserMissions().LastPlayedMissionId(), "Mission1");
    EXPECT_EQ(platform::PlayerPrefs::GetInt(UserMissionsData::LAST_PLAYED_LEVEL_INDEX_KEY, -1), 1);

    // Out through the level's exit.
    SceneConnectionManager* connections = SceneConnectionManager::Instance();
    ASSERT_NE(connections, nullptr);
    ASSERT_FALSE(connections->Connections().empty());
    WorldMapConnection* exit = connections->Connections().front().Get();
    ASSERT_NE(exit, nullptr);
    ASSERT_TRUE(exit->LeaveLevel());
    ASSERT_TRUE(RunUntilArrived("World Map")) << "active scene: " << ActiveScene();
    EXPECT_EQ(TravelPoints(), afterTrip) << "charged once";

    // The mission's record is in the save on disk.
    SaveGameManager::Instance()->SaveGame(true, true, false, false);
    Engine::RunFrames(5, kStep);
    LocalFileSaveGameProvider disk;
    disk.SetFileMode(FileSaveModes::Compressed);
    std::shared_ptr<SerializableGameData> saved;
    disk.LoadGame(
        [&saved](bool ok, std::shared_ptr<SerializableGameData> data) {
            if (ok)
                saved = std::move(data);
        },
        false);
    Engine::RunFrames(5, kStep);
    ASSERT_NE(saved, nullptr);
    std::shared_ptr<MissionData> savedMission;
    EXPECT_TRUE(saved->UserMissions().GetOrCreateMissionData("Mission1", savedMission, false));

    // Going back into the last played mission costs nothing.
    ASSERT_TRUE(missions->TravelToMission(*mission, false, errorKey, false)) << errorKey;
    ASSERT_TRUE(RunUntilArrived("Mission1"));
    ASSERT_TRUE(Engine::RunUntil(
        [] {
            const LevelInitBootstrap* level = LevelInitBootstrap::Active();
            return level != nullptr && level->HasFinished();
        },
        600, kStep));
    EXPECT_EQ(TravelPoints(), afterTrip);
}

}  // namespace
}  // namespace game
