// The shipped game played headless from its first scene, as a player goes
// out on a mission: from the city the survivor walks out through the city's
// exit onto the world map, taps the "Mission1" marker and travels from its
// window, walks out through the level's exit back to the world map and taps
// the city's marker to go home. The trip is paid once, re-entering the last
// mission is free, a mission the player has not reached shows no marker, the
// map's markers lie on screen from the map's first frame, and the mission's
// record reaches the save on disk.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/PlayDriver.h"
#include "camera_hud/CameraManager.h"
#include "flow/CityInitBootstrap.h"
#include "flow/GameConfig.h"
#include "flow/GameConfigMono.h"
#include "flow/LevelInitBootstrap.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryPool.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/render/CameraRig.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "player/DeadBodyInitBootstrap.h"
#include "save/LocalFileSaveGameProvider.h"
#include "save/SaveGameManager.h"
#include "save/SerializableGameData.h"
#include "world_map/LevelDifficultyUI.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionDirectory.h"
#include "world_map/MissionInfoWindow.h"
#include "world_map/MissionManager.h"
#include "world_map/WorldMapConnection.h"

namespace game {
namespace {

namespace p = play;

class MissionTravelPlayTest : public p::ShippedGameTest {
protected:
    Inventory* Global() const {
        Inventory* global = nullptr;
        p::Player()->InventoryPool().GetFirstInventoryOfType(InventoryTypes::Global, global);
        return global;
    }
    int TravelPoints() const { return Global()->GetItemCount(ItemIds::TravelPoint); }

    static bool LevelBuilt(std::string_view scene) {
        const LevelInitBootstrap* level = LevelInitBootstrap::Active();
        return p::Arrived(scene) && level != nullptr && level->HasFinished() &&
               p::Body() != nullptr && p::Hud() != nullptr;
    }
    static bool InCity() {
        return p::Arrived("City") && CityInitBootstrap::Active() != nullptr &&
               p::Body() != nullptr && p::Hud() != nullptr;
    }

    // Once the map is shown its own camera frames the places, from the first
    // frame on: it does not glide in from the last scene's camera, and the
    // marker over a place lies on screen.
    static void ExpectOnScreen(const std::string& marker) {
        p::Step(1);
        const CameraManager* cameras = CameraManager::Instance();
        ASSERT_NE(cameras, nullptr);
        const CameraWithType* worldMap = cameras->GetCamera(CamerasTypes::WorldMap);
        const platform::CameraBrain* brain = cameras->Brain();
        ASSERT_TRUE(worldMap != nullptr && brain != nullptr);
        EXPECT_EQ(brain->ActiveVirtualCamera(), worldMap->VirtualCamera())
            << "the world map's camera is live";
        EXPECT_FALSE(brain->IsBlending()) << "the map's view is there at once";
        const platform::GameObject* shown = p::FindShown(marker);
        ASSERT_NE(shown, nullptr) << marker;
        const auto* button = shown->GetComponent<platform::RectTransform>();
        ASSERT_NE(button, nullptr) << marker;
        const platform::Vector2 at = button->position();
        const auto width = static_cast<float>(platform::Screen::width());
        const auto height = static_cast<float>(platform::Screen::height());
        EXPECT_TRUE(at.x >= 0.0f && at.x <= width && at.y >= 0.0f && at.y <= height)
            << marker << " at (" << at.x << ", " << at.y << ") on a " << width << "x" << height
            << " screen";
    }

    // A tap on the mission's marker opens its window; a tap on the window's
    // travel button starts the trip into the level.
    void TravelFromMarker(const std::string& missionId) {
        const std::string marker = missionId + " Marker/Button";
        ASSERT_TRUE(p::StepUntil([&marker] { return p::FindShown(marker) != nullptr; }, 100))
            << "world map: the marker " << marker << "; " << p::DescribeScreen();
        ExpectOnScreen(marker);
        ASSERT_TRUE(p::Tap(marker)) << "world map: " << p::DescribeScreen();
        auto* info = p::OpenWindow<MissionInfoWindow>(WindowTypes::CampaignInfo);
        ASSERT_NE(info, nullptr) << "world map: the mission's window; " << p::DescribeScreen();
        ASSERT_NE(info->Mission(), nullptr);
        EXPECT_EQ(info->Mission()->m_missionId, missionId);
        ASSERT_TRUE(p::Tap(info->TravelButton()))
            << "world map: the travel button; " << p::DescribeScreen();
        ASSERT_TRUE(p::StepUntil([&missionId] { return LevelBuilt(missionId); }, 3000))
            << "the level is built; " << p::DescribeScreen();
    }
};

TEST_F(MissionTravelPlayTest, TheCityExitAndTheMapsMarkersTakeThePlayerToMission1AndHome) {
    platform::LogCapture log;
    // A game whose tutorial is behind it, with travel energy in use: the
    // cached configuration's settings.
    platform::PlayerPrefs::SetString(GameConfigMono::CONFIG_JSON,
                                     R"({ "m_skipFtue": true, "m_useTravelPoints": true })");
    ASSERT_TRUE(platform::SceneManager::LoadScene("Splash"));
    ASSERT_TRUE(p::StepUntil(InCity, 3000)) << "the game starts; " << p::DescribeScreen();
    ASSERT_TRUE(GameConfig::Instance() != nullptr && GameConfig::Instance()->UseTravelPoints());
    EXPECT_TRUE(MissionManager::Instance() != nullptr &&
                MissionManager::Instance()->IsInitialized())
        << "the start-up initialises the mission manager";
    EXPECT_FALSE(log.Contains(platform::LogType::Error, "can not be null"));
    EXPECT_FALSE(log.Contains(platform::LogType::Error, "can no be null"));

    // A body recovered in the city is laid at its safe point, on the floor.
    const platform::GameObject* safe =
        platform::GameObject::FindWithTag(DeadBodyInitBootstrap::SAFE_SPAWN_POINT_TAG);
    ASSERT_NE(safe, nullptr) << "the city has a safe point for a recovered body";
    platform::RaycastHit floor;
    EXPECT_TRUE(platform::Physics::Raycast(
        safe->transform()->position() + platform::Vector3(0, 10, 0), platform::Vector3(0, -1, 0),
        floor, 30.0f, platform::LayerMask::GetMask("Terrain")))
        << "the safe point lies on the city's floor";
    // The first visit's notifications prompt, answered.
    p::AnswerTheNotificationsPrompt();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(Global(), nullptr);
    Global()->SubtractItems(ItemIds::TravelPoint, TravelPoints());
    Global()->AddItems(ItemIds::TravelPoint, MissionManager::MAX_TRAVEL_POINTS);

    // Out of the city on foot.
    p::WalkOutToTheWorldMap("City");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(TravelPoints(), MissionManager::MAX_TRAVEL_POINTS) << "leaving the city is free";
    EXPECT_EQ(p::FindShown("Mission2 Marker/Button"), nullptr)
        << "a mission behind a locked connection shows no marker; " << p::DescribeScreen();

    const MissionConfig* mission = nullptr;
    ASSERT_TRUE(MissionDirectory::GetMissionConfig("Mission1", mission));
    ASSERT_GT(mission->m_travelCost, 0);
    ASSERT_LE(mission->m_travelCost, MissionManager::MAX_TRAVEL_POINTS);
    TravelFromMarker("Mission1");
    ASSERT_FALSE(HasFatalFailure());
    const int afterTrip = MissionManager::MAX_TRAVEL_POINTS - mission->m_travelCost;
    EXPECT_EQ(TravelPoints(), afterTrip) << "the trip is paid on arrival";
    std::shared_ptr<MissionData> record;
    EXPECT_TRUE(p::Player()->UserMissions().GetOrCreateMissionData("Mission1", record, false));
    EXPECT_EQ(p::Player()->UserMissions().LastPlayedMissionId(), "Mission1");
    EXPECT_EQ(platform::PlayerPrefs::GetInt(UserMissionsData::LAST_PLAYED_LEVEL_INDEX_KEY, -1), 1);

    // Out through the level's exit.
    p::WalkOutToTheWorldMap("Mission1");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(TravelPoints(), afterTrip) << "charged once";

    // The mission's record is in the save on disk.
    SaveGameManager::Instance()->SaveGame(true, true, false, false);
    p::Step(5);
    LocalFileSaveGameProvider disk;
    disk.SetFileMode(FileSaveModes::Compressed);
    std::shared_ptr<SerializableGameData> saved;
    disk.LoadGame(
        [&saved](bool ok, std::shared_ptr<SerializableGameData> data) {
            if (ok)
                saved = std::move(data);
        },
        false);
    p::Step(5);
    ASSERT_NE(saved, nullptr);
    std::shared_ptr<MissionData> savedMission;
    EXPECT_TRUE(saved->UserMissions().GetOrCreateMissionData("Mission1", savedMission, false));

    // Going back into the last played mission costs nothing.
    TravelFromMarker("Mission1");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(TravelPoints(), afterTrip);

    // Home: out to the map again, then the city's marker.
    p::WalkOutToTheWorldMap("Mission1");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(p::Tap("City Marker/Button")) << "world map: " << p::DescribeScreen();
    ASSERT_TRUE(p::StepUntil(InCity, 3000)) << "home: " << p::DescribeScreen();
    EXPECT_EQ(TravelPoints(), afterTrip) << "going home is free";
    EXPECT_FALSE(log.Contains(platform::LogType::Error, "no collider on the place"))
        << "every marker shown framed its place";
}

}  // namespace
}  // namespace game
