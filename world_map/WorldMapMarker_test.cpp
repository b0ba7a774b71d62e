#include "world_map/WorldMapMarker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera_hud/BoundsToUI.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/RectTransform.h"
#include "player/SurvivorPlayer.h"
#include "world_map/WorldMapController.h"

namespace game {
namespace {

using platform::GameObject;

// A fixture map read from a scene file: a camera over three places, the
// city's marker and the markers of the missions at nodes 1 and 2, built
// hidden as the map's scene holds them.
class WorldMapMarkerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        for (int node : {1, 2})
            WriteFile("definitions/missions/Node" + std::to_string(node) + ".json",
                      R"({ "type": "MissionConfig", "m_missionId": "Node)" + std::to_string(node) +
                          R"(", "m_missionType": "CampaignMission", "m_worldMapNodeIndex": )" +
                          std::to_string(node) + R"(, "m_sceneName": "Nowhere" })");
    }
    void TearDown() override {
        platform::AssetDatabase::Reset();
        EngineTest::TearDown();
    }

    // `markers` are the canvas's children after the three good ones.
    void WriteMap(const std::string& markers = "") {
        WriteFile("scenes/Map.json", R"({ "objects": [
    { "name": "Main Camera", "tag": "MainCamera", "position": [0, 20, -20], "rotation": [45, 0, 0],
      "components": [ { "type": "Camera" } ] },
    { "name": "World Map", "components": [ { "type": "WorldMapController" } ] },
    { "name": "City Place", "position": [-6, 0, 0],
      "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2] } ] },
    { "name": "Node1 Place", "position": [0, 0, 0],
      "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2] } ] },
    { "name": "Node2 Place", "position": [6, 0, 4],
      "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2] } ] },
    { "name": "Map UI", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
      "children": [
        { "name": "City Marker", "active": false,
          "components": [ { "type": "RectTransform" }, { "type": "BoundsToUI", "m_image": "Button" },
            { "type": "WorldMapCityMarker", "m_button": "Button", "m_place": "City Place" } ],
          "children": [ { "name": "Button", "active": false, "components": [
            { "type": "RectTransform", "pivot": [0.5, 0.5] }, { "type": "Image" },
            { "type": "Button" }, { "type": "VantorButton" } ] } ] },
        { "name": "Node1 Marker", "active": false,
          "components": [ { "type": "RectTransform" }, { "type": "BoundsToUI", "m_image": "Button" },
            { "type": "WorldMapMissionMarker", "m_mission": "missions/Node1", "m_button": "Button",
              "m_place": "Node1 Place" } ],
          "children": [ { "name": "Button", "active": false, "components": [
            { "type": "RectTransform", "pivot": [0.5, 0.5] }, { "type": "Image" },
            { "type": "Button" }, { "type": "VantorButton" } ] } ] },
        { "name": "Node2 Marker", "active": false,
          "components": [ { "type": "RectTransform" }, { "type": "BoundsToUI", "m_image": "Button" },
            { "type": "WorldMapMissionMarker", "m_mission": "missions/Node2", "m_button": "Button",
              "m_place": "Node2 Place" } ],
          "children": [ { "name": "Button", "active": false, "components": [
            { "type": "RectTransform", "pivot": [0.5, 0.5] }, { "type": "Image" },
            { "type": "Button" }, { "type": "VantorButton" } ] } ] })" +
                                         markers + R"( ] } ] })");
    }
    void LoadMap(const std::string& markers = "") {
        WriteMap(markers);
        ASSERT_TRUE(platform::SceneManager::LoadScene("Map"));
        Frames(1);
        controller = WorldMapController::Instance();
        ASSERT_NE(controller, nullptr);
    }
    static GameObject* Marker(const std::string& name) {
        platform::Transform* found = GameObject::Find("Map UI")->transform()->Find(name);
        return found != nullptr ? found->gameObject() : nullptr;
    }
    static bool Shown(const std::string& name) {
        const GameObject* marker = Marker(name);
        const platform::Transform* button =
            marker != nullptr ? marker->transform()->Find("Button") : nullptr;
        return button != nullptr && button->gameObject()->activeInHierarchy();
    }
    static SurvivorPlayer* MakePlayer() {
        auto* player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        player->SetupPlayer(true, 0, "Player", "", 1, 0.0f, Teams::None);
        return player;
    }

    WorldMapController* controller = nullptr;
};

TEST_F(WorldMapMarkerTest, MissionMarkersShowWhileAnUnlockedConnectionTouchesTheirNode) {
    ASSERT_NO_FATAL_FAILURE(LoadMap());
    EXPECT_FALSE(Shown("City Marker")) << "nothing shows before the map is set up";
    controller->RefreshMarkers();
    EXPECT_TRUE(Shown("City Marker")) << "the way home shows even without a player";
    EXPECT_FALSE(Shown("Node1 Marker"));

    struct Case {
        const char* what;
        std::vector<std::pair<uint16_t, uint16_t>> connections;
        bool node1;
        bool node2;
    };
    const Case cases[] = {
        {"nothing unlocked", {}, false, false},
        {"the start connection", {{0, 1}}, true, false},
        {"past node 1", {{0, 1}, {1, 2}}, true, true},
        {"only beyond node 2", {{2, 3}}, false, true},
    };
    SurvivorPlayer* player = MakePlayer();
    for (const Case& c : cases) {
        player->UserMissionConnectionData() = UserMissionConnectionData();
        for (const auto& [a, b] : c.connections)
            player->UserMissionConnectionData().AddConnection(ConnectionData(a, b), false);
        controller->RefreshMarkers();
        EXPECT_EQ(Shown("Node1 Marker"), c.node1) << c.what;
        EXPECT_EQ(Shown("Node2 Marker"), c.node2) << c.what;
        EXPECT_TRUE(Shown("City Marker")) << c.what;
    }
}

TEST_F(WorldMapMarkerTest, UnlockingAPathOnTheMapShowsTheMarkersOnIt) {
    ASSERT_NO_FATAL_FAILURE(LoadMap());
    SurvivorPlayer* player = MakePlayer();
    player->UserMissionConnectionData().AddConnection(ConnectionData(0, 1), false);
    controller->RefreshMarkers();
    ASSERT_FALSE(Shown("Node2 Marker"));
    std::vector<ConnectionData> list;
    controller->UnlockPath(2, list);
    EXPECT_TRUE(Shown("Node2 Marker"));
    EXPECT_TRUE(Shown("Node1 Marker"));
}

TEST_F(WorldMapMarkerTest, AShownMarkerFramesItsPlaceOnScreen) {
    ASSERT_NO_FATAL_FAILURE(LoadMap());
    controller->RefreshMarkers();
    Frames(1);
    const platform::Camera* camera = platform::Camera::main();
    ASSERT_NE(camera, nullptr);
    // Hidden and shown again: the frame follows its place anew.
    Marker("City Marker")->SetActive(false);
    controller->RefreshMarkers();
    Frames(1);
    ASSERT_TRUE(Shown("City Marker"));
    const auto* frame = Marker("City Marker")->GetComponent<BoundsToUI>();
    EXPECT_TRUE(frame->Initialized());
    const auto* button =
        Marker("City Marker")->transform()->Find("Button")->GetComponent<platform::RectTransform>();
    const platform::Vector3 place =
        camera->WorldToScreenPoint(GameObject::Find("City Place")->transform()->position());
    EXPECT_NEAR(button->position().x, place.x, 5.0f);
    EXPECT_NEAR(button->position().y, place.y, 5.0f);
    EXPECT_GT(button->sizeDelta().x, 10.0f) << "as wide as the place on screen";
}

TEST_F(WorldMapMarkerTest, AMapWhoseMarkerNamesAnUnknownMissionIsRefusedWithTheField) {
    platform::LogCapture log;
    WriteMap(R"(,
        { "name": "Lost Marker", "active": false,
          "components": [ { "type": "WorldMapMissionMarker", "m_mission": "missions/Atlantis" } ] })");
    EXPECT_FALSE(platform::SceneManager::LoadScene("Map"));
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "missions/Atlantis"));
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "m_mission"));
}

TEST_F(WorldMapMarkerTest, AMarkerWithoutItsPlaceIsReportedAndShowsNoFrame) {
    platform::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(LoadMap(R"(,
        { "name": "Homeless Marker", "active": false,
          "components": [ { "type": "RectTransform" }, { "type": "BoundsToUI", "m_image": "Button" },
            { "type": "WorldMapCityMarker", "m_button": "Button", "m_place": "Nowhere Place" } ],
          "children": [ { "name": "Button", "active": false, "components": [
            { "type": "RectTransform" }, { "type": "Image" },
            { "type": "Button" }, { "type": "VantorButton" } ] } ] })"));
    controller->RefreshMarkers();
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "Nowhere Place"));
    EXPECT_FALSE(Shown("Homeless Marker")) << "no frame without a place to frame";
    EXPECT_TRUE(Shown("City Marker")) << "the good markers work on";
}

}  // namespace
}  // namespace game
