// Placeable items spawning their world objects: on the ground under the held
// item (slope, no ground, a building's floor), on a wall whose handler may
// or may not take the object, and into the level's saved state only from
// the placing device.
#include "combat/AttachableItem.h"

#include <gtest/gtest.h>

#include <string>

#include "combat/IAttachableObject.h"
#include "combat/IAttachmentHandler.h"
#include "core/grid/GridEntity.h"
#include "core/grid/GridManager.h"
#include "creatures/RandomSpawnPointGenerator.h"
#include "flow/LevelInitBootstrap.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "player/Survivor.h"
#include "realtime/MatchEntityData.h"
#include "realtime/ServerEntity.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;

// The placed object's side: what the item told it, and a networked entity
// registered under a fixed id as a trap registers its own.
class PlacedProbe : public platform::Component, public IAttachableObject {
public:
    bool IsManaged() const override { return managed; }
    void SetIsManaged(bool isManaged) override { managed = isManaged; }
    bool IsWallMounted() const override { return wallMounted; }
    void Init(IDamageDoer* damageDoer, bool isWallMounted) override {
        doer = damageDoer;
        wallMounted = isWallMounted;
        ++inits;
        // The entity gets its id only when the item calls Init, so the level state can hold
        // "placed-probe" only if the item saves after Init.
        if (auto* entity = GetComponent<ServerEntity>())
            entity->RegisterInClient("placed-probe");
    }
    void SetStats(ActorStatModule* /*stats*/) override { statsSet = true; }
    void Trigger(bool /*isServer*/, bool /*triggeredByDamage*/) override {}
    void Serialize(platform::BinaryWriter& /*writer*/) override {}
    void Deserialize(platform::BinaryReader& /*reader*/) override {}
    int GetServerStateIndex() const override { return 0; }
    void ReadServerStateIndex(int /*index*/, bool /*isUpdate*/) override {}

    bool managed = true;  // the item must set it either way
    bool wallMounted = false;
    bool statsSet = false;
    IDamageDoer* doer = nullptr;
    // A count rather than a flag, so that a second Init on the same object would show.
    int inits = 0;
};
// Lets the JSON template in SetUp name this component by its type.
REGISTER_COMPONENT(PlacedProbe);

// A surface that takes placed objects or refuses them.
class ProbeHandler : public platform::Component, public IAttachmentHandler {
public:
    bool IsUsable() const override { return true; }
    float Priority() const override { return 0.0f; }
    // Records the call before answering, so a test can tell a handler that refused from one that
    // was not asked.
    bool Attach(platform::GameObject* obj, int index) override {
        attached = obj;
        lastIndex = index;
        return accepts;
    }
    bool GetPointEstimate(const Vector3& /*source*/, Vector3& /*point*/, Vector3& /*normal*/,
                          platform::Transform*& /*parent*/) override {
        return false;
    }

    bool accepts = true;
    platform::GameObject* attached = nullptr;
    // Starts at a value other than the -1 the item passes, so the check on it cannot pass without
    // a call.
    int lastIndex = 0;
};

// Supplies the template that items spawn and builds survivors, held items and box colliders by
// hand. Tests that loop over cases destroy the main objects themselves, because SetUp runs once
// per test and not once per case.
class AttachableItemTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // ServerEntity and PlacedProbe sit on the same object, which is what lets both the probe's
        // Init and the item's save find the entity with GetComponent.
        WriteFile("templates/PlacedThing.json",
                  R"({ "name": "PlacedThing", "tag": "PlacedTest",
                      "components": [ { "type": "ServerEntity", "m_type": "AntipersonnelMine" }, { "type": "PlacedProbe" } ] })");
    }

    Survivor* MakeSurvivor(const Vector3& position, bool isLocal) {
        GameObject* body = GameObject::Create(isLocal ? "Local" : "Remote");
        body->transform()->SetPosition(position);
        auto* survivor = body->AddComponent<Survivor>();
        survivor->SetIsLocalPlayer(isLocal);
        return survivor;
    }
    AttachableItem* MakeItem(const Vector3& position) {
        GameObject* held = GameObject::Create("HeldMine");
        held->transform()->SetPosition(position);
        auto* item = held->AddComponent<AttachableItem>();
        item->SetObjectToSpawn("PlacedThing");
        return item;
    }
    // The position is the centre of the box, so a level top face lies half the height above it: a
    // floor 1 high centred at y -0.5 has its top at 0.
    static GameObject* Box(const char* name, const Vector3& size, const Vector3& position,
                           const Quaternion& rotation = Quaternion::identity()) {
        GameObject* box = GameObject::Create(name);
        box->AddComponent<platform::BoxCollider>()->SetSize(size);
        box->transform()->SetPositionAndRotation(position, rotation);
        return box;
    }
};

// The default tolerance of 0.001 is far below the 0.025 ground offset, so a placement that lost
// the offset would fail.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(AttachableItemTest, AGroundPlacementSitsOnTheSurfaceTiltedToItAndFacingAway) {
    // A slope of 20 degrees falling across the survivor's line of sight,
    // its top face through the origin.
    const Quaternion tilt = Quaternion::Euler({0.0f, 0.0f, 20.0f});
    // The centre is moved half the box's height along its own tilted down axis, not along world
    // down; that is what brings the tilted top face through the origin.
    Box("Slope", {10.0f, 1.0f, 10.0f}, tilt * Vector3(0.0f, -0.5f, 0.0f), tilt);
    const Vector3 slopeNormal = tilt * Vector3::up();
    Survivor* survivor = MakeSurvivor({0.0f, 0.0f, -2.0f}, true);
    // From y 1 the ground ray covers 1.25 to -1.25, so it meets the slope at y 0 directly below
    // the item.
    AttachableItem* item = MakeItem({0.0f, 1.0f, 0.0f});

    GameObject* placed = item->Spawn(survivor);
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->activeSelf());
    EXPECT_EQ(placed->transform()->parent(), nullptr);
    // The slope passes through the origin: the ground under the item is at
    // the origin, and the object sits 0.025 m above it.
    ExpectNear(placed->transform()->position(), {0.0f, 0.025f, 0.0f});
    // The slope tilts about z and the survivor stands on the z axis, so the heading is
    // perpendicular to the normal. The object can therefore match the normal exactly and still
    // face straight away.
    ExpectNear(placed->transform()->up(), slopeNormal);
    // Away from the survivor, who stands on -z.
    EXPECT_GT(placed->transform()->forward().z, 0.9f);
    auto* probe = placed->GetComponent<PlacedProbe>();
    EXPECT_EQ(probe->inits, 1);
    EXPECT_TRUE(probe->statsSet);
    EXPECT_EQ(probe->doer, survivor);
    EXPECT_FALSE(probe->wallMounted);
    // With no parent there is no handler to ask, so the item must turn the probe's initial true
    // into false.
    EXPECT_FALSE(probe->managed);
}

TEST_F(AttachableItemTest, WithoutGroundInReachTheObjectStaysAtTheItemWithUpAsNormal) {
    struct Case {
        const char* what;
        float groundY;  // top face of a floor under the item, held at y 3
    };
    // Held at y 3, the ray runs from 3.25 down to 0.75. A top face at 0.49 lies below its end. The
    // floor with its top at 3.3 spans 3.2 to 3.3, so the ray starts inside that box, and this is
    // expected to count as no ground.
    const Case cases[] = {
        {"ground 2.26 m below the start of the test", 0.49f},
        {"ground above the start of the test", 3.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* floor = Box("Floor", {10.0f, 0.1f, 10.0f}, {0.0f, c.groundY - 0.05f, 0.0f});
        Survivor* survivor = MakeSurvivor({-3.0f, 0.0f, 0.0f}, true);
        AttachableItem* item = MakeItem({0.0f, 3.0f, 0.0f});
        Vector3 point;
        Vector3 normal;
        item->GetSpawnPoint(point, normal);
        ExpectNear(point, {0.0f, 3.0f, 0.0f});
        ExpectNear(normal, Vector3::up());
        GameObject* placed = item->Spawn(survivor);
        ASSERT_NE(placed, nullptr);
        ExpectNear(placed->transform()->position(), {0.0f, 3.0f, 0.0f});
        // The survivor is 3 lower and 3 to the side, so the raw direction is (3, 3, 0). Flattened
        // it becomes (3, 0, 0) and forward.x is 1; with the height left in, it would be about 0.71
        // and fail.
        EXPECT_GT(placed->transform()->forward().x, 0.99f);
        // The placed object is at the root here, so it needs destroying by itself before the next
        // case builds its own floor.
        for (GameObject* made : {floor, placed, survivor->gameObject(), item->gameObject()})
            platform::Object::DestroyImmediate(made);
    }
}

TEST_F(AttachableItemTest, OnABuildingsFloorTheObjectBecomesItsChild) {
    GameObject::Create("Grid")->AddComponent<GridManager>();
    Box("Floor", {20.0f, 1.0f, 20.0f}, {0.0f, -0.5f, 0.0f});
    GameObject* building = GameObject::Create("Building");
    // Type and layer are set while the object is inactive, so they are already in place when it
    // becomes active.
    building->SetActive(false);
    building->transform()->SetPosition({1.0f, 0.0f, 1.0f});
    auto* entity = building->AddComponent<GridEntity>();
    entity->SetType(EntityType::Building);
    // The floor lookup reads this layer alone; a building filed on another would not be found.
    entity->SetLayer(GridLayerType::Other);
    building->SetActive(true);
    platform::Engine::RunFrame(0.02f);
    // Stops the test here if the grid has not filed the building, since the parent check after
    // Spawn would then fail for a different reason.
    ASSERT_EQ(AttachableItem::FindParentObjectInFloor({1.0f, 0.0f, 1.0f}), building->transform());

    Survivor* survivor = MakeSurvivor({1.0f, 0.0f, -1.0f}, true);
    GameObject* placed = MakeItem({1.0f, 1.0f, 1.0f})->Spawn(survivor);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform()->parent(), building->transform());
    // Kept where it was placed, not moved with the parenting.
    ExpectNear(placed->transform()->position(), {1.0f, 0.025f, 1.0f});
    // Far from the building's cell, nothing to parent to.
    EXPECT_EQ(AttachableItem::FindParentObjectInFloor({200.0f, 0.0f, 200.0f}), nullptr);
}

// All three cases parent the object to the wall at the given pose; only the managed flag depends
// on the handler.
TEST_F(AttachableItemTest, AWallPlacementIsManagedOnlyWhenItsHandlerTakesIt) {
    struct Case {
        const char* what;
        bool hasHandler;
        bool accepts;
        bool managed;
    };
    const Case cases[] = {
        {"a hard point that accepts", true, true, true},
        {"a hard point that refuses", true, false, false},
        {"a plain wall", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* wall = Box("Wall", {4.0f, 3.0f, 0.2f}, {0.0f, 1.5f, 2.0f});
        ProbeHandler* handler = nullptr;
        if (c.hasHandler) {
            handler = wall->AddComponent<ProbeHandler>();
            handler->accepts = c.accepts;
        }
        Survivor* survivor = MakeSurvivor({0.0f, 0.0f, 0.0f}, true);
        // The item is held away from the pose passed to Spawn, so the position check shows that
        // the given pose was used and not the ground under the item.
        AttachableItem* item = MakeItem({0.0f, 1.2f, 0.5f});
        // Up is the wall's outward normal: the wall is 0.2 thick and centred at z 2, so the face
        // towards the survivor is at z 1.9 and looks along -z.
        const Quaternion rotation = Quaternion::LookRotation(Vector3::down(), Vector3::back());
        GameObject* placed =
            item->Spawn(survivor, {0.0f, 1.4f, 1.9f}, rotation, true, wall->transform());
        ASSERT_NE(placed, nullptr);
        // Holds for the refusing handler too: a refusal clears the managed flag but does not undo
        // the parenting.
        EXPECT_EQ(placed->transform()->parent(), wall->transform());
        ExpectNear(placed->transform()->position(), {0.0f, 1.4f, 1.9f});
        auto* probe = placed->GetComponent<PlacedProbe>();
        EXPECT_TRUE(probe->wallMounted);
        EXPECT_EQ(probe->managed, c.managed);
        if (handler != nullptr) {
            EXPECT_EQ(handler->attached, placed);
            EXPECT_EQ(handler->lastIndex, -1);
        }
        // The placed object is a child of the wall and goes with it, so it is not listed.
        for (GameObject* made : {wall, survivor->gameObject(), item->gameObject()})
            platform::Object::DestroyImmediate(made);
    }
}

TEST_F(AttachableItemTest, OnlyThePlacingDeviceWritesTheObjectIntoTheLevelState) {
    for (const bool isLocal : {false, true}) {
        SCOPED_TRACE(isLocal ? "the local player" : "a squad member's copy");
        GameObject* levelObject = GameObject::Create("Level");
        levelObject->AddComponent<RandomSpawnPointGenerator>();
        auto* level = levelObject->AddComponent<LevelInitBootstrap>();
        // The item saves nothing without an active level, so without this check the squad member's
        // case could pass for the wrong reason.
        ASSERT_EQ(LevelInitBootstrap::Active(), level);
        Survivor* survivor = MakeSurvivor({0.0f, 0.0f, -1.0f}, isLocal);
        GameObject* placed = MakeItem({0.0f, 0.5f, 0.0f})->Spawn(survivor);
        ASSERT_NE(placed, nullptr);
        MatchEntityData saved;
        // The record must be there for the local player and absent for the other, so the expected
        // result is `isLocal` itself.
        EXPECT_EQ(level->LevelData()->GetEntity("placed-probe", saved), isLocal);
        // The next pass registers the same fixed id again and expects its own level to be the
        // active one, so both objects have to go now.
        platform::Object::DestroyImmediate(placed);
        platform::Object::DestroyImmediate(levelObject);
    }
}

// Covers both ways to get null: an empty id, which returns before any lookup, and an id that no
// template answers to.
TEST_F(AttachableItemTest, AnItemWithoutAnObjectToSpawnPlacesNothing) {
    Survivor* survivor = MakeSurvivor({0.0f, 0.0f, -1.0f}, true);
    AttachableItem* item = MakeItem({0.0f, 0.5f, 0.0f});
    item->SetObjectToSpawn("");
    EXPECT_EQ(item->Spawn(survivor), nullptr);
    item->SetObjectToSpawn("NoSuchTemplate");
    EXPECT_EQ(item->Spawn(survivor), nullptr);
    EXPECT_EQ(item->GetAttackDistance(), 0.0f);
}

}  // namespace
}  // namespace game
