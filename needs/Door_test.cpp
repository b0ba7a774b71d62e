// Doors that open for the actors walking at them: the heading band, the side
// the leaves swing to, locks, several actors in the doorway and actors the
// door does not know. The trigger's notices are handed in as the physics
// step gives them.
#include "needs/BasicDoorController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "city/CityData.h"
#include "combat/BasicDamageTarget.h"
#include "core/grid/GridEntity.h"
#include "items/inventory/Inventory.h"
#include "platform/log/Debug.h"
#include "platform/navigation/NavmeshCut.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

// A single door in the x-y plane, facing +z: its leaf hinges at the left post
// and turns 90 degrees; walkers heading within 60 degrees of sideways pass by.
// Its trigger volume floats out of every walker's reach: the tests hand in
// the notices themselves.
std::string DoorTemplate(bool locked) {
    return R"({ "name": "Door", "components": [
  { "type": "BoxCollider", "isTrigger": true, "center": [0, 20, 0], "size": [0.1, 0.1, 0.1] },
  { "type": "NavmeshCut", "center": [0, 1, 0], "size": [2, 2, 0.4] },
  { "type": "GridEntity", "m_type": "Obstacle", "m_icon": "FenceSimpleDoor" },
  { "type": "BasicDoorController", "m_firstVisual": "Leaf", "m_doorCollider": "Blocker",
    "m_groupTriggered": ["Player"], "m_minDotToNotOpen": -0.5, "m_maxDotToNotOpen": 0.5,
    "m_maxAngleToRotate": [0, 90, 0], "m_timeToOpen": 0.5, "m_delayToClose": 1,
    "m_isLocked": )" +
           std::string(locked ? "true" : "false") + R"( } ],
  "children": [
    { "name": "Leaf", "position": [-1, 0, 0] },
    { "name": "Blocker", "components": [
        { "type": "BoxCollider", "center": [0, 1, 0], "size": [2, 2, 0.2] } ] } ] })";
}

class DoorTest : public platform::testkit::EngineTest {
protected:
    BasicDoorController* MakeDoor(bool locked = false) {
        WriteFile(std::string("templates/Door") + (locked ? "Locked" : "") + ".json",
                  DoorTemplate(locked));
        platform::ObjectTemplate::ClearCache();
        const auto door =
            platform::ObjectTemplate::Load(std::string("Door") + (locked ? "Locked" : ""));
        GameObject* go = door->Instantiate(nullptr);
        Frames(1);
        return go->GetComponent<BasicDoorController>();
    }
    // A walker of the group at `at` moving at `velocity`; its collider is what
    // the trigger reports.
    platform::Collider* Walker(const Vector3& at, const Vector3& velocity,
                               DamageGroups group = DamageGroups::Player) {
        GameObject* go = GameObject::Create("Walker");
        go->transform()->SetPosition(at);
        auto* body = go->AddComponent<platform::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetVelocity(velocity);
        auto* capsule = go->AddComponent<platform::CapsuleCollider>();
        go->AddComponent<BasicDamageTarget>()->SetDamageGroup(group);
        return capsule;
    }
    static void Walk(BasicDoorController& door, platform::Collider* walker) {
        door.OnTriggerEnter(walker);
        door.OnTriggerStay(walker);
    }
    static float LeafYaw(const BasicDoorController& door) {
        float yaw = door.transform()->Find("Leaf")->localEulerAngles().y;
        return yaw > 180.0f ? yaw - 360.0f : yaw;
    }
    static bool WayClosed(const BasicDoorController& door) {
        return door.transform()
                   ->Find("Blocker")
                   ->gameObject()
                   ->GetComponent<platform::Collider>()
                   ->enabled() &&
               door.GetComponent<platform::NavmeshCut>()->enabled();
    }
};

TEST_F(DoorTest, AWalkerHeadingAtTheDoorOpensItAndOneAlongItPassesBy) {
    const struct {
        const char* name;
        Vector3 at;
        Vector3 velocity;
        bool opens;
    } cases[] = {
        {"straight at it", {0, 0, 2}, {0, 0, -3}, true},
        {"at it from behind", {0, 0, -2}, {0, 0, 3}, true},
        {"along it", {0, 0, 1}, {3, 0, 0}, false},
        {"away from it", {0, 0, 2}, {0, 0, 3}, true},
        {"another group", {0, 0, 2}, {0, 0, -3}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BasicDoorController* door = MakeDoor();
        ASSERT_TRUE(door->Initialized());
        EXPECT_TRUE(WayClosed(*door));
        const DamageGroups group =
            std::string(c.name) == "another group" ? DamageGroups::Zombie : DamageGroups::Player;
        Walk(*door, Walker(c.at, c.velocity, group));
        EXPECT_EQ(door->IsOpen(), c.opens);
        EXPECT_EQ(WayClosed(*door), !c.opens) << "the way opens with the door, at once";
        if (c.opens) {
            EXPECT_FLOAT_EQ(door->VelocityToOpen(), 3.0f);
        }
        GameObject::DestroyImmediate(door->gameObject());
    }
}

TEST_F(DoorTest, TheLeafSwingsAwayFromTheWalkerAndAPlacedLeftDoorToTheOtherSide) {
    auto openedYaw = [&](const Vector3& from, const CityItemData* placed) {
        BasicDoorController* door = MakeDoor();
        if (placed != nullptr)
            door->Initialize(placed);
        Walk(*door, Walker(from, Vector3(0, 0, from.z > 0 ? -2.0f : 2.0f)));
        Frames(40);
        EXPECT_FALSE(door->IsAnimating()) << "a walker at 2 m/s opens it within 0.25 s";
        const float yaw = LeafYaw(*door);
        GameObject::DestroyImmediate(door->gameObject());
        return yaw;
    };
    const float fromFront = openedYaw({0, 0, 2}, nullptr);
    const float fromBehind = openedYaw({0, 0, -2}, nullptr);
    EXPECT_NEAR(std::abs(fromFront), 90.0f, 0.5f);
    EXPECT_NEAR(fromFront, -fromBehind, 0.5f) << "the leaf swings away from the walker";

    const CityItemData up("door-up", 0, 0, ItemIds::None, Directions::Up, nullptr, false, nullptr,
                          false);
    const CityItemData left("door-left", 0, 0, ItemIds::None, Directions::Left, nullptr, false,
                            nullptr, false);
    EXPECT_NEAR(openedYaw({0, 0, 2}, &up), fromFront, 0.5f);
    EXPECT_NEAR(openedYaw({0, 0, 2}, &left), -fromFront, 0.5f);
}

TEST_F(DoorTest, ALockedDoorNeverOpensAndShowsTheLockedIconOfItsKind) {
    BasicDoorController* door = MakeDoor(true);
    EXPECT_EQ(door->GetComponent<GridEntity>()->Icon(), EntityIconType::FenceSimpleDoorLocked);
    Walk(*door, Walker({0, 0, 2}, {0, 0, -3}));
    EXPECT_FALSE(door->IsOpen());
    EXPECT_TRUE(WayClosed(*door));
    EXPECT_EQ(MakeDoor(false)->GetComponent<GridEntity>()->Icon(), EntityIconType::FenceSimpleDoor);
}

TEST_F(DoorTest, OneOfTwoLeavingClosesTheDoorAndTheOtherReopensItWalkingAtIt) {
    BasicDoorController* door = MakeDoor();
    platform::Collider* ann = Walker({0, 0, 1}, {0, 0, -2});
    platform::Collider* bob = Walker({0.5f, 0, 1}, {0, 0, -2});
    Walk(*door, ann);
    Walk(*door, bob);
    Frames(20);
    ASSERT_TRUE(door->IsOpen());
    ASSERT_EQ(door->CollidersInTrigger().size(), 2u);
    door->OnTriggerExit(ann);
    EXPECT_FALSE(door->IsOpen());
    EXPECT_TRUE(WayClosed(*door)) << "the way closes at once";
    EXPECT_EQ(door->CollidersInTrigger().size(), 1u);
    // The closing leaf waits its delay before it turns back.
    Frames(10);
    EXPECT_NEAR(std::abs(LeafYaw(*door)), 90.0f, 0.5f);
    door->OnTriggerStay(bob);
    EXPECT_TRUE(door->IsOpen());

    // Nobody left: after the delay the leaf swings shut.
    door->OnTriggerExit(bob);
    Frames(100);
    EXPECT_NEAR(LeafYaw(*door), 0.0f, 0.5f);
    EXPECT_FALSE(door->IsAnimating());
}

TEST_F(DoorTest, AnActorWithoutADamageTargetMakesTheDoorIgnoreItsTriggerUntilAWalkerEnters) {
    BasicDoorController* door = MakeDoor();
    platform::Collider* walker = Walker({0, 0, 2}, {0, 0, -3});
    door->OnTriggerEnter(walker);
    GameObject* crate = GameObject::Create("Crate");
    auto* crateCollider = crate->AddComponent<platform::CapsuleCollider>();
    door->OnTriggerEnter(crateCollider);
    door->OnTriggerStay(walker);
    EXPECT_FALSE(door->IsOpen()) << "the crate was the last to enter";
    door->OnTriggerEnter(walker);
    door->OnTriggerStay(walker);
    EXPECT_TRUE(door->IsOpen());

    // A broken door ignores its trigger and leaves the way free.
    door->Close();
    door->Destroy();
    EXPECT_TRUE(door->DoorDestroyed());
    EXPECT_FALSE(door->transform()->Find("Leaf")->gameObject()->activeSelf());
    EXPECT_FALSE(WayClosed(*door));
    Walk(*door, walker);
    EXPECT_FALSE(door->IsOpen());
}

}  // namespace
}  // namespace game
