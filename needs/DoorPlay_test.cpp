// Doors played headless: a fence across the level with the shipped simple
// door in its one gap. The door opens for the survivor walking at it and
// closes behind it; while it is closed the path graph has no way through the
// gap, and a locked door stays shut and shows its locked icon on the HUD's
// minimap.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "camera_hud/MiniMap.h"
#include "camera_hud/MiniMapMarker.h"
#include "camera_hud/PlayerUI.h"
#include "core/grid/GridEntity.h"
#include "creatures/CreaturePlayTesting.h"
#include "needs/BasicDoorController.h"
#include "platform/input/Input.h"
#include "platform/input/TouchJoystick.h"
#include "platform/io/Application.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "platform/time/Engine.h"
#include "platform/ui/Graphic.h"
#include "player/SurvivorPlayFixture.h"
#include "presentation/BatterySavingMode.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

constexpr float kDoorZ = 5.0f;

// The game UI holding the shipped HUD on its gameplay canvas, as the master
// gameplay template does.
constexpr const char* kGameUI = R"({ "name": "Game UI",
  "components": [
    { "type": "GameUI", "m_uiLayers": [
        { "m_layerType": "Gameplay", "m_canvas": "Gameplay" } ],
      "m_gamePLayUis": [ "Gameplay/PlayerUI" ] } ],
  "children": [
    { "name": "Gameplay", "components": [ { "type": "RectTransform" }, { "type": "Canvas" },
                                         { "type": "CanvasGroup" } ],
      "children": [ { "template": "PlayerUI" } ] } ] })";

class DoorPlayTest : public testing::SurvivorPlayTest {
protected:
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        platform::Application::SetPersistentDataPath(Root() / "persistent");
        platform::PlayerPrefs::DeleteAll();
        BatterySavingMode::Reset();
        WriteFile("templates/Survivor Player.json", testing::SeenSurvivorTemplate());
        CopyShippedTemplate("PlayerUI");
        CopyShippedTemplate("FenceSimpleDoor");
        WriteFile("templates/Game UI.json", kGameUI);
        // A locked copy of the shipped door.
        std::string locked = ReadShipped("templates/FenceSimpleDoor.json");
        const std::string open = R"("m_delayToClose": 1.5 })";
        locked.replace(locked.find("\"FenceSimpleDoor\""), 17, "\"LockedDoor\"");
        locked.replace(locked.find(open), open.size(),
                       R"("m_delayToClose": 1.5, "m_isLocked": true })");
        WriteFile("templates/LockedDoor.json", locked);
    }
    void TearDown() override {
        platform::PlayerPrefs::DeleteAll();
        platform::Clock::UseSystemClock();
        BatterySavingMode::Reset();
        SurvivorPlayTest::TearDown();
        platform::Application::SetPersistentDataPath({});
    }

    // A 20 m wide level crossed by a fence at z = 5 whose only gap holds the
    // door; the navigation mesh is built from it when the level starts.
    // With the HUD, whose joystick then is the stick.
    void PlayWithDoor(const char* door, bool withHud) {
        std::string level = testing::kLevel;
        level.insert(level.find('[') + 1, std::string(R"(
  { "name": "SceneManagers", "components": [ { "type": "GridManager" },
      { "type": "NavigationMesh", "agentRadius": 0.3 } ] },
)" + std::string(withHud ? R"({ "template": "Game UI" },)" : "") +
                                                      R"(
  { "name": "Fence West", "position": [-5.5, 1, 5],
    "components": [ { "type": "BoxCollider", "size": [9, 2, 0.3] } ] },
  { "name": "Fence East", "position": [5.5, 1, 5],
    "components": [ { "type": "BoxCollider", "size": [9, 2, 0.3] } ] },
  { "template": ")") + door + R"(", "position": [0, 0, 5] },)");
        // The level's ground: 20 m wide, so the fence closes it off.
        const std::string ground = "[200, 1, 200]";
        level.replace(level.find(ground), ground.size(), "[20, 1, 40]");
        WriteFile("scenes/Level.json", level);
        Play();
        if (HasFatalFailure())
            return;
        doorObject = GameObject::Find(door);
        ASSERT_NE(doorObject, nullptr);
        this->door = doorObject->GetComponent<BasicDoorController>();
        ASSERT_NE(this->door, nullptr);
        mesh = platform::NavigationMesh::Active();
        ASSERT_NE(mesh, nullptr);
        ASSERT_TRUE(mesh->IsBuilt());
    }

    bool PathThroughTheGap() const {
        std::vector<Vector3> corners;
        return mesh->FindPath({0, 0, 2}, {0, 0, 8}, corners);
    }
    float LeafYaw() const {
        const float yaw = doorObject->transform()->Find("Leaf")->localEulerAngles().y;
        return yaw > 180.0f ? yaw - 360.0f : yaw;
    }
    bool Blocking() const {
        return doorObject->transform()
            ->Find("Blocking")
            ->GetComponent<platform::Collider>()
            ->enabled();
    }

    GameObject* doorObject = nullptr;
    BasicDoorController* door = nullptr;
    platform::NavigationMesh* mesh = nullptr;
};

TEST_F(DoorPlayTest, TheDoorOpensForTheSurvivorWalkingAtItAndClosesBehindIt) {
    PlayWithDoor("FenceSimpleDoor", false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(door->Initialized());
    EXPECT_FALSE(door->IsOpen());
    EXPECT_TRUE(Blocking());
    EXPECT_FALSE(PathThroughTheGap()) << "a closed door closes the gap to path agents";

    Stick(0, 1);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return door->IsOpen(); }, 100, testing::kFrame))
        << "the survivor walking at the door opens it";
    EXPECT_FALSE(Blocking());
    EXPECT_TRUE(PathThroughTheGap()) << "an open door lets a zombie's path through";
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] { return survivor->transform()->position().z > kDoorZ + 3.0f; }, 200, testing::kFrame))
        << "and walks through it";
    EXPECT_NEAR(std::abs(LeafYaw()), 100.0f, 1.0f) << "the leaf stood open";
    Stick(0, 0);

    // Past the door's volume, it closes: the way at once, the leaf after its
    // delay.
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return !door->IsOpen(); }, 50, testing::kFrame));
    EXPECT_TRUE(Blocking());
    EXPECT_FALSE(PathThroughTheGap());
    platform::Engine::RunFrames(static_cast<int>(1.0f / testing::kFrame), testing::kFrame);
    EXPECT_NEAR(std::abs(LeafYaw()), 100.0f, 1.0f) << "the delay has not passed";
    platform::Engine::RunFrames(static_cast<int>(1.5f / testing::kFrame), testing::kFrame);
    EXPECT_NEAR(LeafYaw(), 0.0f, 0.5f);
}

TEST_F(DoorPlayTest, ALockedDoorStaysShutAndShowsItsLockedIconOnTheMinimap) {
    PlayWithDoor("LockedDoor", true);
    ASSERT_FALSE(HasFatalFailure());
    auto* entity = doorObject->GetComponent<GridEntity>();
    EXPECT_EQ(entity->Icon(), EntityIconType::FenceSimpleDoorLocked);
    MiniMap* map = MiniMap::Instance();
    ASSERT_NE(map, nullptr) << "the HUD holds the shipped minimap";
    platform::Engine::RunFrames(5, testing::kFrame);
    const MiniMapEntity* drawn = map->FindMapEntity(entity);
    ASSERT_NE(drawn, nullptr) << "a door near the survivor is on the minimap";
    ASSERT_NE(drawn->m_marker.Get(), nullptr);
    ASSERT_NE(drawn->m_marker->Icon(), nullptr);
    EXPECT_EQ(drawn->m_marker->Icon()->sprite(), "Icon_FenceDoorLocked");

    auto* joystick = MiniMap::Instance()
                         ->gameObject()
                         ->GetComponentInParent<PlayerUI>()
                         ->gameObject()
                         ->GetComponentInChildren<platform::TouchJoystick>();
    ASSERT_NE(joystick, nullptr) << "the HUD's joystick is the stick";
    platform::Input::AddPlayer(0);
    joystick->Touch(1, {0.0f, 1.0f});
    platform::Engine::RunFrames(150, testing::kFrame);
    EXPECT_FALSE(door->IsOpen());
    EXPECT_LT(survivor->transform()->position().z, kDoorZ) << "the shut door stopped the survivor";
    EXPECT_FALSE(PathThroughTheGap());
}

}  // namespace
}  // namespace game
