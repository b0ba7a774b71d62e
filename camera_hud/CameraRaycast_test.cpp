#include "camera_hud/CameraRaycast.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/physics/PhysicsTesting.h"
#include "platform/render/Camera.h"

namespace game {
namespace {

using platform::GameObject;
using platform::RaycastHit;
using platform::Vector3;

constexpr int FLOOR_LAYER = 8;
constexpr int FLOOR_MASK = 1 << FLOOR_LAYER;
// The centre of the camera's default 1920 x 1080 pixel rect.
constexpr Vector3 CENTRE{960.0f, 540.0f, 0.0f};

// What the city picks under a touch.
class Pickable : public platform::Component {};

class CameraRaycastTest : public platform::physicstest::PhysicsTest {
protected:
    // The main camera 10 units above the origin, looking straight down.
    CameraRaycast* MakeRaycaster(const char* name = "Main Camera") {
        GameObject* go = GameObject::Create(name);
        go->SetTag("MainCamera");
        go->transform()->SetPosition({0, 10, 0});
        go->transform()->SetEulerAngles({90, 0, 0});
        go->AddComponent<platform::Camera>();
        auto* raycaster = go->AddComponent<CameraRaycast>();
        raycaster->SetFooLayerMask(FLOOR_MASK);
        return raycaster;
    }
    // A floor slab whose top is at height y.
    static platform::BoxCollider* Floor(float y) {
        return Box("Floor", {0, y - 0.5f, 0}, {200, 1, 200}, FLOOR_LAYER);
    }
};

TEST_F(CameraRaycastTest, FloorQueriesSeeOnlyTheFloorLayersWithinTheirRange) {
    struct Case {
        const char* what;
        float floorHeight;  // the camera is at 10
        bool crateOnTop;    // a crate on another layer between camera and floor
        bool hit;
        Vector3 point;
    };
    const Case cases[] = {
        {"floor 10 below", 0.0f, false, true, {0, 0, 0}},
        {"a crate in between is not floor", 0.0f, true, true, {0, 0, 0}},
        {"floor 600 below is out of range", -590.0f, false, false, Vector3::zero()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Engine::Reset();
        CameraRaycast* raycaster = MakeRaycaster();
        Floor(c.floorHeight);
        if (c.crateOnTop)
            Box("Crate", {0, 2, 0}, {2, 2, 2}, 0);

        const auto [hit, point] = raycaster->GetMousePositionToTheFloor(CENTRE);
        EXPECT_EQ(hit, c.hit);
        EXPECT_TRUE(platform::mathtest::Near(point, c.point, 1e-3f));
        Vector3 middle{7, 7, 7};
        EXPECT_EQ(raycaster->GetFloorPositionFromMiddleOfScreen(middle), c.hit);
        EXPECT_TRUE(platform::mathtest::Near(middle, c.point, 1e-3f));
        // Beyond the floor range, the all-hits query still sees the floor.
        EXPECT_EQ(raycaster->GetObjectsWithRayCast(CENTRE).size(), c.crateOnTop ? 2u : 1u);
    }
}

TEST_F(CameraRaycastTest, TheMiddleOfScreenQueryUsesTheEnginesMainCamera) {
    CameraRaycast* raycaster = MakeRaycaster();
    Floor(0.0f);
    raycaster->gameObject()->SetTag("Untagged");
    Vector3 position{1, 1, 1};
    EXPECT_FALSE(raycaster->GetFloorPositionFromMiddleOfScreen(position)) << "no main camera";
    EXPECT_EQ(position, Vector3::zero());
    EXPECT_TRUE(raycaster->GetMousePositionToTheFloor(CENTRE).first)
        << "its own camera still works";

    // Another main camera, looking at the floor from elsewhere.
    GameObject* other = GameObject::Create("Other");
    other->SetTag("MainCamera");
    other->transform()->SetPosition({30, 10, 0});
    other->transform()->SetEulerAngles({90, 0, 0});
    other->AddComponent<platform::Camera>();
    EXPECT_TRUE(raycaster->GetFloorPositionFromMiddleOfScreen(position));
    EXPECT_TRUE(platform::mathtest::Near(position, {30, 0, 0}, 1e-3f));
}

TEST_F(CameraRaycastTest, HitsAndConversionsGoThroughItsCamera) {
    CameraRaycast* raycaster = MakeRaycaster();
    platform::BoxCollider* floor = Floor(0.0f);
    platform::BoxCollider* crate = Box("Crate", {0, 2, 0}, {2, 2, 2}, 3);
    platform::BoxCollider* zone = Box("Zone", {0, 5, 0}, {2, 2, 2}, 0);
    zone->SetIsTrigger(true);

    const auto [hit, record] = raycaster->GetMouseHitPosition(CENTRE, 1 << 3);
    ASSERT_TRUE(hit);
    EXPECT_EQ(record.collider, crate);
    EXPECT_EQ(record.transform(), crate->transform());
    EXPECT_TRUE(platform::mathtest::Near(record.point, {0, 3, 0}, 1e-3f));
    EXPECT_FALSE(raycaster->GetMouseHitPosition({5000, 540, 0}, 1 << 3).first);

    EXPECT_EQ(raycaster->GetObjectsWithRayCast(CENTRE).size(), 2u) << "triggers left out";
    const std::vector<RaycastHit> all = raycaster->GetObjectsWithRayCast(CENTRE, true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, zone) << "in the physics query's order";

    std::array<RaycastHit, 1> buffer{};
    EXPECT_EQ(
        raycaster->GetObjectsWithRayCastNonAlloc(CENTRE, buffer, platform::Physics::AllLayers), 1);
    EXPECT_EQ(buffer[0].collider, zone) << "the nearest that fits; triggers as the world says";
    raycaster->MainCamera()->SetFarClipPlane(5.0f);
    std::array<RaycastHit, 4> roomy{};
    EXPECT_EQ(raycaster->GetObjectsWithRayCastNonAlloc(CENTRE, roomy, FLOOR_MASK), 0)
        << "the floor lies beyond the far clip distance";
    EXPECT_EQ(floor->gameObject()->layer(), FLOOR_LAYER);

    const Vector3 viewport = raycaster->WorldPositionToViewportPoint({0, 0, 0});
    EXPECT_TRUE(platform::mathtest::Near(viewport, {0.5f, 0.5f, 10}, 1e-3f));
    EXPECT_TRUE(platform::mathtest::Near(raycaster->ScreenToViewportPoint({480, 270, 0}),
                                         {0.25f, 0.25f, 0}, 1e-5f));
    const platform::Ray ray = raycaster->ScreenPointToRay(CENTRE);
    EXPECT_TRUE(platform::mathtest::Near(ray.direction(), {0, -1, 0}, 1e-4f));
}

TEST_F(CameraRaycastTest, FirstObjectInPositionHonoursTheSelectedObject) {
    platform::BoxCollider* a = Box("A", {0, 0, 0});
    platform::BoxCollider* b = Box("B", {0, 2, 0});
    platform::BoxCollider* c = Box("C", {0, 4, 0});
    platform::BoxCollider* other = Box("Other", {0, 6, 0});
    a->gameObject()->AddComponent<Pickable>();
    c->gameObject()->AddComponent<Pickable>();
    std::vector<RaycastHit> hits(3);
    hits[0].collider = a;
    hits[1].collider = b;
    hits[2].collider = c;

    struct Case {
        const char* what;
        GameObject* selected;
        GameObject* expected;
    };
    const Case cases[] = {
        {"no selection: the first", nullptr, a->gameObject()},
        {"the selected one when under the touch", c->gameObject(), c->gameObject()},
        {"an unrelated selection: the last", other->gameObject(), c->gameObject()},
        {"a selection without the kind: the last", b->gameObject(), c->gameObject()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto [found, go] =
            CameraRaycast::GetFirstObjectInPosition<Pickable>(hits, k.selected);
        EXPECT_TRUE(found);
        EXPECT_EQ(go, k.expected);
    }
    const std::vector<RaycastHit> onlyB(1, hits[1]);
    EXPECT_EQ(CameraRaycast::GetFirstObjectInPosition<Pickable>(onlyB),
              (std::pair<bool, GameObject*>{false, nullptr}));
}

TEST_F(CameraRaycastTest, NearestObjectOfTypeFallsBackToTheFloorPoint) {
    struct Case {
        const char* what;
        float first, second;  // distances of two pickables from the floor point
        bool underTouch;      // a pickable crate under the touch
        const char* expected;
    };
    const Case cases[] = {
        {"the closer of two in range", 1.4f, 1.0f, false, "Second"},
        {"both out of range", 1.6f, 1.6f, false, nullptr},
        {"one under the touch wins", 0.1f, 0.1f, true, "Crate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Engine::Reset();
        CameraRaycast* raycaster = MakeRaycaster();
        Floor(0.0f);
        Place("First", {c.first, 0, 0}, 0)->AddComponent<Pickable>();
        Place("Second", {0, 0, -c.second}, 0)->AddComponent<Pickable>();
        if (c.underTouch)
            Box("Crate", {0, 2, 0}, {1, 1, 1}, 0)->gameObject()->AddComponent<Pickable>();

        const auto [found, go] = raycaster->GetNearestObjectOfType<Pickable>(CENTRE);
        EXPECT_EQ(found, c.expected != nullptr);
        EXPECT_EQ(go != nullptr ? go->name() : "none", c.expected != nullptr ? c.expected : "none");
    }

    platform::Engine::Reset();
    CameraRaycast* raycaster = MakeRaycaster();
    Place("Near", {0, 0, 0}, 0)->AddComponent<Pickable>();
    EXPECT_FALSE(raycaster->GetNearestObjectOfType<Pickable>(CENTRE).first)
        << "no floor under the touch";
}

TEST_F(CameraRaycastTest, TheFirstRaycasterRegistersAndOneWithoutACameraSaysSo) {
    platform::LogCapture log;
    EXPECT_EQ(CameraRaycast::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "Camera Raycast not Initialized"));

    CameraRaycast* first = MakeRaycaster("First");
    CameraRaycast* second = MakeRaycaster("Second");
    EXPECT_EQ(CameraRaycast::Instance(), first);
    platform::Object::DestroyImmediate(second->gameObject());
    EXPECT_EQ(CameraRaycast::Instance(), first);
    platform::Object::DestroyImmediate(first->gameObject());
    log.Clear();
    EXPECT_EQ(CameraRaycast::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "Camera Raycast not Initialized"));

    Floor(0.0f);
    GameObject* plain = GameObject::Create("Plain");
    plain->transform()->SetPosition({0, 10, 0});
    auto* blind = plain->AddComponent<CameraRaycast>();
    blind->SetFooLayerMask(FLOOR_MASK);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] The script Camera Raycast need to be placed in an Camera. "
                             "The GameObject Plain doesn't have a camera"));
    EXPECT_EQ(blind->MainCamera(), nullptr);
    EXPECT_EQ(blind->GetMousePositionToTheFloor(CENTRE),
              (std::pair<bool, Vector3>{false, Vector3::zero()}));
    EXPECT_TRUE(blind->GetObjectsWithRayCast(CENTRE).empty());
    std::array<RaycastHit, 2> buffer{};
    EXPECT_EQ(blind->GetObjectsWithRayCastNonAlloc(CENTRE, buffer, FLOOR_MASK), 0);
    EXPECT_FALSE(blind->GetNearestObjectOfType<Pickable>(CENTRE).first);
}

}  // namespace
}  // namespace game
