/*
 * Checks the physics queries of the platform layer against small scenes whose answers can be
 * worked out by hand, or by asking one collider at a time. A typical test places named shapes
 * through the fixture's helpers, runs a ray, sphere or closest-point query, and compares the
 * collider's name, point, normal and distance with a table. Two tests use seeded crowds instead
 * and take as the right answer the nearest result of the colliders' own casts. The later tests
 * cover what keeps the query world in step with the objects: transform syncing, enabling and
 * disabling, destruction, mesh changes and JSON templates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsTesting.h"
#include "platform/scene/ObjectTemplate.h"

using namespace platform;
using mathtest::Near;
using physicstest::PhysicsTest;

namespace {

// Slack for positions and distances that went through float arithmetic. Closest-point checks use a
// tighter 1e-4, sphere casts and the convex mesh a looser one, and values that must come back
// unchanged use 0.
constexpr float kTolerance = 1e-3f;

// Null gives a printable name, so a miss can be compared and streamed like a hit without testing
// the pointer first.
std::string NameOf(const Collider* c) {
    return c != nullptr ? c->gameObject()->name() : "(none)";
}

// Exact comparison on purpose: it is for two queries that must compute the very same floats, where
// a tolerance would hide a difference between them.
bool Same(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Sorted, so an overlap result can be compared with a literal list whatever order the query
// returned its colliders in.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (const Collider* c : colliders)
        names.push_back(NameOf(c));
    std::sort(names.begin(), names.end());
    return names;
}

// GoogleTest wants one fixture class per suite, so these empty classes split the tests into three
// suites that share the set-up of PhysicsTest.
class RaycastTest : public PhysicsTest {};
class QueryTest : public PhysicsTest {};
class ColliderTest : public PhysicsTest {};

}  // namespace

// The shapes stand about 10 units from the origin, in different directions, so a ray along an axis
// can meet just one of them and the expected numbers stay simple.
TEST_F(RaycastTest, ReportsPointNormalAndDistanceOnEachShape) {
    Box("Box", {0, 0, 10}, {2, 2, 2});
    Ball("Ball", {10, 0, 0}, 1.0f);
    // The scale multiplies the radius: 0.5 * 4 = 2, so a ray going up from the origin meets the
    // ball at y = 10 - 2 = 8.
    Ball("Scaled", {0, 10, 0}, 0.5f)->transform()->SetLocalScale({4, 4, 4});
    // The height counts the round caps. With height 3 and radius 0.5 the tips are at y = 1.5 and
    // -1.5, and the straight side runs from -1 to 1.
    Pill("Pill", {0, 0, -10}, 0.5f, 3.0f);
    // The last argument picks the capsule's axis, 0 being x. Half the height of 4 puts the near
    // cap at x = -2.
    Pill("Rod", {0, -10, 0}, 0.5f, 4.0f, 0);
    const Quaternion turn = Quaternion::Euler(0, 30, 0);
    Box("Tilted", {-10, 0, 0}, {2, 2, 2})->transform()->SetRotation(turn);
    // The face lies 1 from the box's centre along its own normal, which is turned 30 degrees from
    // the ray. Along the ray that is 1 / cos 30 = 1.1547, so the ray from the origin travels about
    // 8.845.
    const float tiltedFace = 1.0f / std::cos(30.0f * Mathf::Deg2Rad);

    struct Case {
        const char* what;
        Vector3 origin, direction;
        float maxDistance;
        const char* expected;  // nullptr: a miss
        Vector3 point, normal;
        float distance;
    };
    // The box's front face is at z = 10 - 1 = 9, so a limit of 8.9 must miss. The direction {0, 0,
    // 7} must still report 9: distances are in world units, not in multiples of the direction's
    // length.
    const Case cases[] = {
        {"box face", {0, 0, 0}, {0, 0, 1}, Mathf::Infinity, "Box", {0, 0, 9}, {0, 0, -1}, 9},
        {"box off centre",
         {0.5f, -0.5f, 0},
         {0, 0, 1},
         100,
         "Box",
         {0.5f, -0.5f, 9},
         {0, 0, -1},
         9},
        {"sphere", {0, 0, 0}, {1, 0, 0}, 20, "Ball", {9, 0, 0}, {-1, 0, 0}, 9},
        {"scaled sphere", {0, 0, 0}, {0, 1, 0}, 20, "Scaled", {0, 8, 0}, {0, -1, 0}, 8},
        {"capsule side", {0, 0.5f, 0}, {0, 0, -1}, 20, "Pill", {0, 0.5f, -9.5f}, {0, 0, 1}, 9.5f},
        {"capsule cap", {0, 5, -10}, {0, -1, 0}, 20, "Pill", {0, 1.5f, -10}, {0, 1, 0}, 3.5f},
        {"x capsule side", {0, 0, 0}, {0, -1, 0}, 20, "Rod", {0, -9.5f, 0}, {0, 1, 0}, 9.5f},
        {"x capsule cap", {-10, -10, 0}, {1, 0, 0}, 20, "Rod", {-2, -10, 0}, {-1, 0, 0}, 8},
        {"rotated box",
         {0, 0, 0},
         {-1, 0, 0},
         20,
         "Tilted",
         {-10 + tiltedFace, 0, 0},
         turn * Vector3::right(),
         10 - tiltedFace},
        {"unnormalised direction", {0, 0, 0}, {0, 0, 7}, 20, "Box", {0, 0, 9}, {0, 0, -1}, 9},
        {"short of the box", {0, 0, 0}, {0, 0, 1}, 8.9f, nullptr, {}, {}, 0},
        {"between the shapes", {0, 0, 0}, {0, 1, 1}, Mathf::Infinity, nullptr, {}, {}, 0},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 20, nullptr, {}, {}, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance);
        EXPECT_EQ(found, c.expected != nullptr) << c.what;
        // The overload that fills in no hit must give the same answer as the one that does.
        EXPECT_EQ(Physics::Raycast(c.origin, c.direction, c.maxDistance), found) << c.what;
        // The hit is new in each turn, so a null collider after a miss shows that the query wrote
        // none into it. Leaving the turn here also keeps the lines below from following a null
        // collider.
        if (!found || c.expected == nullptr) {
            EXPECT_EQ(hit.collider, nullptr) << c.what;
            continue;
        }
        EXPECT_EQ(NameOf(hit.collider), c.expected) << c.what;
        EXPECT_TRUE(Near(hit.point, c.point, kTolerance)) << c.what;
        EXPECT_TRUE(Near(hit.normal, c.normal, kTolerance)) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, kTolerance) << c.what;
        // No shape here has a rigidbody, so the hit's transform is the collider's own. With a body
        // above the collider it would be the body's.
        EXPECT_EQ(hit.transform(), hit.collider->transform()) << c.what;
        EXPECT_EQ(hit.rigidbody(), nullptr) << c.what;
    }
}

// Rays that only touch a shape near its rim, slant across a capsule or run
// along its axis: the surfaces are met exactly where the shapes' geometry
// puts them, edges and corners of boxes included.
TEST_F(RaycastTest, MeetsEachShapeExactlyAtItsRimAndAlongOddDirections) {
    Box("Box", {0, 0, 10}, {2, 2, 2});
    Ball("Ball", {10, 0, 0}, 1.0f);
    Pill("Pill", {0, 0, -10}, 0.5f, 3.0f);
    // A roll of 90 degrees about z lays the upright capsule along x, with its tips at x = 1.5 and
    // -1.5. It reaches the same pose as a direction of 0 would, but by way of the transform's
    // rotation.
    const Quaternion lean = Quaternion::Euler(0, 0, 90);
    Pill("Leaning", {0, -10, 0}, 0.5f, 3.0f)->transform()->SetRotation(lean);
    // The components of a unit vector at 45 degrees, about 0.7071, so {slant, 0, slant} has length
    // 1.
    const float slant = std::sqrt(0.5f);

    struct Case {
        const char* what;
        Vector3 origin, direction;
        const char* expected;  // nullptr: a miss
        Vector3 point, normal;
    };
    // At the sphere's rim, y = 0.999 leaves sqrt(1 - 0.998) = 0.0447 of depth, so the point is at
    // x = 9.955. On the capsule cap, x = 0.49 leaves sqrt(0.25 - 0.2401) = 0.0995 above the cap's
    // centre at y = 1, and the normal is that offset divided by the radius 0.5. The slanting ray
    // heads for the capsule's axis and stops one radius short, 0.3536 back on both x and z.
    const Case cases[] = {
        {"box edge", {0.99f, 0.99f, 0}, {0, 0, 1}, "Box", {0.99f, 0.99f, 9}, {0, 0, -1}},
        {"past the box edge", {1.01f, 0.99f, 0}, {0, 0, 1}, nullptr, {}, {}},
        {"box side, slanting", {-3, 0, 8}, {slant, 0, slant}, "Box", {-1, 0, 10}, {-1, 0, 0}},
        {"sphere rim",
         {0, 0.999f, 0},
         {1, 0, 0},
         "Ball",
         {10 - std::sqrt(1 - 0.999f * 0.999f), 0.999f, 0},
         {-std::sqrt(1 - 0.999f * 0.999f), 0.999f, 0}},
        {"past the sphere rim", {0, 1.001f, 0}, {1, 0, 0}, nullptr, {}, {}},
        {"capsule side, slanting",
         {-5, 0.5f, -15},
         {slant, 0, slant},
         "Pill",
         {-slant * 0.5f, 0.5f, -10 - slant * 0.5f},
         {-slant, 0, -slant}},
        {"capsule cap from below", {0, -9, -10}, {0, 1, 0}, "Pill", {0, -1.5f, -10}, {0, -1, 0}},
        {"capsule cap rim",
         {0.49f, 5, -10},
         {0, -1, 0},
         "Pill",
         {0.49f, 1 + std::sqrt(0.25f - 0.49f * 0.49f), -10},
         {0.98f, 2 * std::sqrt(0.25f - 0.49f * 0.49f), 0}},
        {"past the capsule", {0.51f, 5, -10}, {0, -1, 0}, nullptr, {}, {}},
        {"turned capsule side", {0.5f, -5, 0}, {0, -1, 0}, "Leaning", {0.5f, -9.5f, 0}, {0, 1, 0}},
        {"turned capsule cap", {-9, -10, 0}, {1, 0, 0}, "Leaning", {-1.5f, -10, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, c.direction, hit, 30);
        // An ASSERT, so a wrong answer ends the test and names what was struck. Past this line a
        // found hit also means that an expected name exists.
        ASSERT_EQ(found, c.expected != nullptr) << c.what << " hit " << NameOf(hit.collider);
        if (!found)
            continue;
        EXPECT_EQ(NameOf(hit.collider), c.expected) << c.what;
        EXPECT_TRUE(Near(hit.point, c.point, kTolerance)) << c.what;
        EXPECT_TRUE(Near(hit.normal, c.normal.normalized(), kTolerance)) << c.what;
        // The table needs no distance column: the hit's distance must be the straight length from
        // the origin to the expected point.
        EXPECT_NEAR(hit.distance, Vector3::Distance(c.origin, c.point), kTolerance) << c.what;
        // The collider's own cast meets it at the same place.
        RaycastHit own;
        ASSERT_TRUE(hit.collider->Raycast(Ray(c.origin, c.direction), own, 30)) << c.what;
        EXPECT_TRUE(Near(own.point, hit.point, kTolerance)) << c.what;
    }
}

TEST_F(RaycastTest, LayerMaskFiltersByTheObjectsLayer) {
    LayerMask::SetLayerName(8, "Obstacle");
    Box("Near", {0, 0, 5}, Vector3::one(), 8);
    Box("Far", {0, 0, 10}, Vector3::one(), 0);
    // The nearest box of the three, on a layer the default mask leaves out. A query without that
    // filter would stop here and never reach "Near".
    Box("Invisible", {0, 0, 2}, Vector3::one(), LayerMask::NameToLayer("Ignore Raycast"));

    struct Case {
        int mask;
        const char* expected;
    };
    // The same ray each time; only the mask changes. Leaving out both "Obstacle" and "Ignore
    // Raycast" takes away the boxes at 5 and 2, so the one at 10 remains. A mask with none of the
    // three layers, or with no bits at all, hits nothing.
    const Case cases[] = {
        {Physics::DefaultRaycastLayers, "Near"},
        {Physics::AllLayers, "Invisible"},
        {LayerMask::GetMask("Obstacle"), "Near"},
        {LayerMask::GetMask("Default"), "Far"},
        {~LayerMask::GetMask("Obstacle", "Ignore Raycast"), "Far"},
        {LayerMask::GetMask("Water"), nullptr},
        {0, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100, c.mask);
        EXPECT_EQ(found, c.expected != nullptr) << c.mask;
        if (c.expected != nullptr) {
            EXPECT_EQ(NameOf(hit.collider), c.expected) << c.mask;
        }
    }
    LayerMask::SetLayerName(8, "");
}

// Plain TEST rather than a fixture: the layer names are reached through static calls and need no
// scene.
TEST(LayerMaskTest, NamesLayersAndBuildsMasksFromNames) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("TransparentFX"), 1);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Terrain"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "unnamed layers are not found by an empty name";
    EXPECT_EQ(LayerMask::LayerToName(4), "Water");
    EXPECT_EQ(LayerMask::LayerToName(7), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");

    ASSERT_TRUE(LayerMask::SetLayerName(15, "Terrain"));
    // Layers are bits of a 32-bit mask, so 31 is the last valid number and 32 is refused. The
    // lookups below rely on "Nowhere" having stayed unknown.
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Nowhere"));
    EXPECT_EQ(LayerMask::NameToLayer("Terrain"), 15);
    // Layers 0, 4 and 15 give 1 + 16 + 32768 = 32785.
    EXPECT_EQ(LayerMask::GetMask("Default", "Water", "Terrain"), 32785);
    // A name no layer has adds no bit and does not spoil the others: the result holds just bits 15
    // and 5.
    const std::vector<std::string> fromContent{"Terrain", "Nowhere", "UI"};
    EXPECT_EQ(LayerMask::GetMask(fromContent), (1 << 15) | (1 << 5));
    EXPECT_EQ(LayerMask::GetMask("Nowhere"), 0);
    const LayerMask mask = LayerMask::GetMask("Water");
    EXPECT_TRUE(LayerMask::Contains(mask, 4));
    EXPECT_FALSE(LayerMask::Contains(mask, 0));
    // Even a mask with all bits set holds no layer 32, since the number is outside the mask.
    EXPECT_FALSE(LayerMask::Contains(~0, 32));
    LayerMask::SetLayerName(15, "");
}

// The trigger stands in front of the wall, so the name of the first hit tells whether the query
// saw triggers.
TEST_F(RaycastTest, TriggersAreHitAsTheQueryAsks) {
    Box("Trigger", {0, 0, 5})->SetIsTrigger(true);
    Box("Wall", {0, 0, 10});
    // The result of the cast is not checked; a miss would show up as the name "(none)".
    auto first = [](QueryTriggerInteraction query) {
        RaycastHit hit;
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers, query);
        return NameOf(hit.collider);
    };
    EXPECT_EQ(first(QueryTriggerInteraction::Collide), "Trigger");
    EXPECT_EQ(first(QueryTriggerInteraction::Ignore), "Wall");
    EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), "Trigger");
    // The global setting decides only for UseGlobal. The explicit Collide just below must still
    // find the trigger while the setting is off.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), "Wall");
    EXPECT_EQ(first(QueryTriggerInteraction::Collide), "Trigger");
    // An overlap query with no trigger argument follows the global setting too, so it finds
    // nothing until Collide is asked for.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, 0.1f).size(), 0u);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, 0.1f, Physics::AllLayers,
                                     QueryTriggerInteraction::Collide)
                  .size(),
              1u);
}

TEST_F(RaycastTest, RayStartingInsideAColliderPassesThroughIt) {
    // Builds a cube of side 2 from its eight corners. The bits of i choose the signs: i = 5 has
    // bits 0 and 2 set and gives (1, -1, 1). One triangle is enough for a valid mesh, because once
    // the collider is convex its shape comes from the corners.
    auto convexCube = [] {
        auto* cube = GameObject::Create("Around")->AddComponent<MeshCollider>();
        std::vector<Vector3> corners;
        for (int i = 0; i < 8; ++i)
            corners.push_back(
                {(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f});
        cube->SetMesh(corners, {0, 1, 2});
        cube->SetConvex(true);
        return static_cast<Collider*>(cube);
    };
    // The shapes all contain the origin, where the ray starts. The ball is off centre by 0.5 with
    // radius 1, and the capsule's axis 2 is z, so the ray runs along its length.
    const std::function<Collider*()> shapes[] = {
        [] {
            return Box("Around", {0, 0, 0}, {2, 2, 2});
        },
        [] {
            return Ball("Around", {0, 0, 0.5f}, 1.0f);
        },
        [] {
            return Pill("Around", {0, 0, 0}, 0.5f, 3.0f, 2);
        },
        convexCube,
    };
    for (const auto& make : shapes) {
        // Each shape gets an empty world. A "Beyond" left over from the turn before would make
        // RaycastAll return two hits instead of one.
        Engine::Reset();
        Collider* around = make();
        Ball("Beyond", {0, 0, 10}, 1.0f);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_EQ(NameOf(hit.collider), "Beyond") << around->TypeName();
        EXPECT_NEAR(hit.distance, 9.0f, kTolerance);
        EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 1u) << around->TypeName();

        // The collider's own cast follows the same rule as the world query: no hit from inside, a
        // hit from z = -5. With a limit of 2 that ray ends at z = -3, before the nearest surface
        // of the four, the capsule's tip at -1.5.
        EXPECT_FALSE(around->Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100)) << around->TypeName();
        EXPECT_TRUE(around->Raycast(Ray({0, 0, -5}, {0, 0, 1}), hit, 100)) << around->TypeName();
        EXPECT_FALSE(around->Raycast(Ray({0, 0, -5}, {0, 0, 1}), hit, 2.0f)) << "too short";
    }
}

TEST_F(RaycastTest, AllAndNonAllocReportEachColliderOnceNearestFirst) {
    // Made from the farthest to the nearest, so results listed in creation order would come out
    // backwards and fail the check.
    for (int i = 5; i >= 1; --i)
        Box(("Box" + std::to_string(i)).c_str(), {0, 0, 2.0f * static_cast<float>(i)});

    const std::vector<RaycastHit> all = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 100);
    ASSERT_EQ(all.size(), 5u);
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(NameOf(all[i].collider), "Box" + std::to_string(i + 1));
        // Box i has its centre at 2i and is 1 deep, so the fronts are at 1.5, 3.5, 5.5, 7.5 and
        // 9.5. A limit of 5 therefore takes in two of them.
        EXPECT_NEAR(all[i].distance, 2.0f * static_cast<float>(i + 1) - 0.5f, kTolerance);
    }
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 5.0f).size(), 2u);

    // Five boxes are in range but there is room for three. The count stops at the buffer's size,
    // and the entries kept must be the nearest ones, in order.
    std::array<RaycastHit, 3> buffer{};
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {0, 0, 1}), buffer, 100), 3);
    EXPECT_EQ(NameOf(buffer[0].collider), "Box1");
    EXPECT_EQ(NameOf(buffer[2].collider), "Box3");

    std::array<RaycastHit, 4> roomy{};
    // A marker no real distance can equal. Three fronts lie within 7, so the fourth entry must
    // still hold it afterwards.
    roomy[3].distance = -7;
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, roomy, 7.0f), 3);
    EXPECT_EQ(roomy[3].distance, -7) << "entries past the count are left alone";
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, -1}, roomy), 0);
}

TEST_F(RaycastTest, NearestOfCollidersAtTheSameDistanceIsTheOneRaycastAllListsFirst) {
    // Coincident boxes: every ray meets them all at once, and the broadphase
    // walks them in an order of its own.
    std::vector<Collider*> boxes;
    for (int i = 0; i < 6; ++i)
        boxes.push_back(Box(("Box" + std::to_string(i)).c_str(), {0, 0, 5}, {2, 2, 2}));
    struct Case {
        const char* what;
        Vector3 origin;
        float maxDistance;
    };
    const Case cases[] = {
        {"short ray", {0, 0, 3.5f}, 1.0f},
        {"long ray", {0, 0, -20}, 100.0f},
        {"endless ray", {0, 0, -20}, Mathf::Infinity},
    };
    for (const Case& c : cases) {
        // The loop below switches the boxes off one after another, so each case first switches all
        // six on again.
        for (Collider* box : boxes)
            box->gameObject()->SetActive(true);
        // Ties are expected to fall in the order the boxes were made. The box that was first is
        // switched off at the end of the turn, which makes the next one the first, so the rule is
        // tried with six boxes down to one.
        for (const Collider* expected : boxes) {
            const std::vector<RaycastHit> all =
                Physics::RaycastAll(c.origin, {0, 0, 1}, c.maxDistance);
            ASSERT_FALSE(all.empty()) << c.what;
            EXPECT_EQ(all.front().collider, expected) << c.what;
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(c.origin, {0, 0, 1}, hit, c.maxDistance)) << c.what;
            EXPECT_EQ(NameOf(hit.collider), NameOf(expected)) << c.what;
            // Exact equality: both queries must arrive at the same float for the same collider,
            // not just at a close one.
            EXPECT_EQ(hit.distance, all.front().distance) << c.what;
            expected->gameObject()->SetActive(false);
        }
    }
}

TEST_F(RaycastTest, RaysMeetTheNearestColliderAsEachColliderAloneAnswers) {
    // A crowd of shapes on two layers, and rays of every length from all
    // over it: whatever the broadphase walk skips, the nearest collider the
    // ray meets must be the one that testing each collider alone finds.
    std::vector<Collider*> colliders;
    // A fixed seed makes the sequence of draws repeat from run to run, so a ray number in a
    // failure message can be looked up again.
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The unsigned product wraps, which is well defined. The low 8 bits, the least random ones
        // of such a generator, are dropped; the 24 that remain fit a float exactly and give a
        // value from 0 up to but not including 1.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    // Each draw in a statement of its own: the order in which a call's
    // arguments are evaluated is the compiler's.
    const auto between = [&next](float lo, float hi) { return lo + next() * (hi - lo); };
    const auto spot = [&between] {
        const float x = between(-12, 12);
        const float y = between(-2, 2);
        const float z = between(-12, 12);
        return Vector3(x, y, z);
    };
    // The index alone decides the mix: i % 3 picks the shape, i % 2 puts balls and boxes on layer
    // 0 or 1, and (i / 3) % 3 turns the capsules through the x, y and z axes.
    for (int i = 0; i < 120; ++i) {
        const std::string name = "Shape" + std::to_string(i);
        Collider* c = nullptr;
        switch (i % 3) {
            case 0:
                c = Ball(name.c_str(), spot(), 0.3f + next(), i % 2);
                break;
            case 1: {
                c = Box(name.c_str(), spot(), {0.5f + next(), 0.5f + next(), 0.5f + next()}, i % 2);
                const float pitch = between(0, 90);
                const float yaw = between(0, 90);
                c->transform()->SetRotation(Quaternion::Euler(pitch, yaw, 0));
                break;
            }
            default:
                c = Pill(name.c_str(), spot(), 0.4f, 2.0f, (i / 3) % 3);
                break;
        }
        colliders.push_back(c);
    }
    const float lengths[] = {0.5f, 1.0f, 3.9f, 4.1f, 12.0f, 60.0f, Mathf::Infinity};
    int hits = 0;
    for (int r = 0; r < 400; ++r) {
        const Vector3 origin = spot();
        // Aimed at another point of the crowd's own volume, so that rays tend to cross the crowd
        // instead of leaving it at once.
        const Vector3 direction = (spot() - origin).normalized();
        // Cycles of 7 lengths and 5 mask choices share no factor, so within 35 rays each length
        // has been tried with the narrow mask as well as with the default one.
        const float length = lengths[r % 7];
        const int mask = r % 5 == 0 ? 1 << 1 : Physics::DefaultRaycastLayers;
        const Collider* expected = nullptr;
        float nearest = Mathf::Infinity;
        for (const Collider* c : colliders) {
            RaycastHit alone;
            // The collider's own cast knows nothing of layers, so the mask is applied here by
            // hand. Otherwise the expected collider could be one the query was told to skip.
            if (!LayerMask::Contains(mask, c->gameObject()->layer()) ||
                !c->Raycast(Ray(origin, direction), alone, length))
                continue;
            if (alone.distance < nearest) {
                nearest = alone.distance;
                expected = c;
            }
        }
        RaycastHit hit;
        const bool found = Physics::Raycast(origin, direction, hit, length, mask);
        ASSERT_EQ(found, expected != nullptr) << "ray " << r;
        if (!found)
            continue;
        ++hits;
        EXPECT_EQ(NameOf(hit.collider), NameOf(expected)) << "ray " << r;
        // Against the colliders' own casts a tolerance is allowed. Between Raycast and RaycastAll,
        // below, distance and point must match exactly, so the two can stand in for each other.
        EXPECT_NEAR(hit.distance, nearest, kTolerance) << "ray " << r;
        const std::vector<RaycastHit> all = Physics::RaycastAll(origin, direction, length, mask);
        ASSERT_FALSE(all.empty()) << "ray " << r;
        EXPECT_EQ(all.front().collider, hit.collider) << "ray " << r;
        EXPECT_EQ(all.front().distance, hit.distance) << "ray " << r;
        EXPECT_TRUE(Same(all.front().point, hit.point)) << "ray " << r;
    }
    // A ray that rightly misses skips the detailed checks, so without this floor the test could
    // pass while checking almost nothing.
    EXPECT_GT(hits, 100) << "the rays should meet something often";
}

TEST_F(RaycastTest, ShortRaysMeetCollidersAtRestAndJustMovedAlike) {
    // Two crowds far apart: one left still for many steps (the broadphase's
    // resting proxies) and one just moved there (its moving ones). Bullet
    // steps from everywhere around both, inside each and in the empty space
    // between them must find what testing each collider alone finds.
    uint32_t seed = 777;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    const auto between = [&next](float lo, float hi) { return lo + next() * (hi - lo); };
    const auto spot = [&between](float xLo, float xHi) {
        const float x = between(xLo, xHi);
        const float y = between(-1, 1);
        const float z = between(-6, 6);
        return Vector3(x, y, z);
    };
    std::vector<Collider*> colliders;
    for (int i = 0; i < 60; ++i) {
        const std::string name = "Shape" + std::to_string(i);
        const Vector3 at = spot(-6, 6);
        colliders.push_back(i % 2 == 0 ? static_cast<Collider*>(Pill(name.c_str(), at, 0.4f, 2.0f))
                                       : Ball(name.c_str(), at, 0.3f + next() * 0.5f));
    }
    // Lets the crowd sit still long enough to count as resting before part of it is moved.
    Steps(10);
    // Every third shape, 20 of the 60, goes 40 along x: from centres between -6 and 6 to centres
    // between 34 and 46. The single step afterwards leaves them newly moved while the other 40
    // stay at rest.
    for (size_t i = 0; i < colliders.size(); i += 3)
        colliders[i]->transform()->SetPosition(colliders[i]->transform()->position() +
                                               Vector3(40, 0, 0));
    Steps(1);

    const float lengths[] = {1.0f, 1.0f, 1.0f, 0.5f, 3.9f, 4.1f, 12.0f};
    int restingHits = 0;
    int movedHits = 0;
    for (int r = 0; r < 1500; ++r) {
        // The range from -10 to 50 covers both crowds, the gap between them and a margin on either
        // side.
        const Vector3 origin = spot(-10, 50);
        const Vector3 direction = (spot(-10, 50) - origin).normalized();
        const float length = lengths[r % 7];
        const Collider* expected = nullptr;
        float nearest = Mathf::Infinity;
        for (const Collider* c : colliders) {
            RaycastHit alone;
            if (c->Raycast(Ray(origin, direction), alone, length) && alone.distance < nearest) {
                nearest = alone.distance;
                expected = c;
            }
        }
        RaycastHit hit;
        const bool found = Physics::Raycast(origin, direction, hit, length);
        ASSERT_EQ(found, expected != nullptr) << "ray " << r;
        if (!found)
            continue;
        EXPECT_EQ(NameOf(hit.collider), NameOf(expected)) << "ray " << r;
        EXPECT_NEAR(hit.distance, nearest, kTolerance) << "ray " << r;
        // The crowds are far apart, so x = 20 in the empty middle tells which one was struck. Each
        // is counted on its own, since hits in one would say nothing about the other.
        ++(hit.point.x > 20.0f ? movedHits : restingHits);
    }
    EXPECT_GT(restingHits, 20) << "the rays should meet the crowd at rest often";
    EXPECT_GT(movedHits, 10) << "the rays should meet the moved crowd often";
}

TEST_F(RaycastTest, NonAllocSkipsMaskedLayersAndHitsNameTheirObjectAndLayer) {
    Box("Near", {0, 0, 2}, Vector3::one(), 4);
    Box("Masked", {0, 0, 4}, Vector3::one(), 9);
    BoxCollider* child = Box("Child", {0, 0, 6}, Vector3::one(), 15);
    // A body above the collider: transform() steps up to it, gameObject() does not.
    GameObject* carrier = Place("Carrier", {0, 0, 0}, 0);
    carrier->AddComponent<Rigidbody>()->SetIsKinematic(true);
    child->transform()->SetParent(carrier->transform());

    std::array<RaycastHit, 4> buffer{};
    const int mask = (1 << 4) | (1 << 15);
    // The mask holds layers 4 and 15 but not 9, so the box at z = 4 is passed over and takes no
    // slot, although the buffer has room for it.
    ASSERT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, buffer, 100, mask), 2);
    EXPECT_EQ(buffer[0].gameObject()->name(), "Near");
    EXPECT_EQ(buffer[0].layer(), 4);
    EXPECT_EQ(buffer[1].gameObject(), child->gameObject());
    EXPECT_EQ(buffer[1].layer(), 15);
    EXPECT_EQ(buffer[1].transform(), carrier->transform());
    EXPECT_LT(buffer[0].distance, buffer[1].distance);

    // A hit that holds nothing can still be asked for its object and layer. It answers null and
    // -1, the number no layer has.
    EXPECT_EQ(RaycastHit{}.gameObject(), nullptr);
    EXPECT_EQ(RaycastHit{}.layer(), -1);
}

TEST_F(QueryTest, LinecastAndSphereCastStopAtTheFirstSurface) {
    Box("Around", {0, 0, 0}, {2, 2, 2});
    Box("Wall", {0, 0, 10}, {4, 4, 2});

    RaycastHit hit;
    // Starts past the far face of "Around" at z = 1, so the wall's front at 10 - 1 = 9 is the
    // first surface. A line that ends at 8.9 falls short of it.
    ASSERT_TRUE(Physics::Linecast({0, 0, 2}, {0, 0, 20}, hit));
    EXPECT_EQ(NameOf(hit.collider), "Wall");
    EXPECT_TRUE(Near(hit.point, {0, 0, 9}, kTolerance));
    EXPECT_FALSE(Physics::Linecast({0, 0, 2}, {0, 0, 8.9f}));
    EXPECT_FALSE(Physics::Linecast({0, 0, 2}, {0, 0, 2}, hit)) << "no length, no line";

    struct Case {
        Vector3 origin;
        float radius, maxDistance;
        const char* expected;
        Vector3 point;
        float distance;
    };
    // The distance is how far the sphere's centre travels, while the point lies on the wall: from
    // z = 2 with radius 0.5 it is 9 - 0.5 - 2 = 6.5, so a limit of 6.4 misses. At x = 3 the sphere
    // reaches in only to 2.5, past the wall's edge at 2.
    const Case cases[] = {
        {{0, 0, 2}, 0.5f, 20, "Wall", {0, 0, 9}, 6.5f},
        {{1, 1, 2}, 0.25f, 20, "Wall", {1, 1, 9}, 6.75f},
        // Starting inside "Around", the sphere leaves it unhit.
        {{0, 0, 0}, 0.5f, 20, "Wall", {0, 0, 9}, 8.5f},
        {{0, 0, 2}, 0.5f, 6.4f, nullptr, {}, 0},
        {{3, 0, 2}, 0.5f, 20, nullptr, {}, 0},
    };
    for (const Case& c : cases) {
        RaycastHit cast;
        const bool found = Physics::SphereCast(c.origin, c.radius, {0, 0, 1}, cast, c.maxDistance);
        EXPECT_EQ(found, c.expected != nullptr) << c.origin.x << "," << c.origin.z;
        if (c.expected == nullptr || !found)
            continue;
        EXPECT_EQ(NameOf(cast.collider), c.expected);
        EXPECT_TRUE(Near(cast.point, c.point, 1e-2f));
        EXPECT_TRUE(Near(cast.normal, {0, 0, -1}, 1e-2f));
        EXPECT_NEAR(cast.distance, c.distance, 1e-2f);
    }
}

TEST_F(QueryTest, WithoutAutoSyncQueriesSeeCollidersWhereTheLastSyncLeftThem) {
    BoxCollider* wall = Box("Wall", {0, 0, 10});
    // Returns -1 for a miss, a value no hit on this wall can give, since its front stays at
    // positive z.
    auto hitAt = [] {
        RaycastHit hit;
        return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100) ? hit.point.z : -1.0f;
    };
    EXPECT_NEAR(hitAt(), 9.5f, kTolerance);

    Physics::SetAutoSyncTransforms(false);
    wall->transform()->SetPosition({0, 0, 20});
    EXPECT_NEAR(hitAt(), 9.5f, kTolerance) << "not synced yet";
    Physics::SyncTransforms();
    EXPECT_NEAR(hitAt(), 19.5f, kTolerance);
    // Moved while syncing is still off. Switching it on must also make up for this earlier move,
    // not just for later ones: the front is then at 5 - 0.5 = 4.5.
    wall->transform()->SetPosition({0, 0, 5});
    Physics::SetAutoSyncTransforms(true);
    EXPECT_NEAR(hitAt(), 4.5f, kTolerance) << "queries sync again";
}

// Queries skip their sync while no collider's transform or parent moved,
// whatever else moves between them; a collider moved under new parents is
// seen moving with them.
TEST_F(QueryTest, QueriesSeeCollidersMovedByTheirParentsWhateverElseMoves) {
    GameObject* bullet = GameObject::Create("Bullet");
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    GameObject* grand = GameObject::Create("Grand");
    BoxCollider* wall = Box("Wall", {0, 0, 10});
    wall->transform()->SetParent(first->transform());
    auto hitAt = [] {
        RaycastHit hit;
        return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100) ? hit.point.z : -1.0f;
    };
    struct Move {
        const char* what;
        std::function<void()> act;
        float expected;
    };
    // The moves build on each other, so their order matters. The wall keeps its local z of 10
    // throughout: under "Second" at 5 its front is at 15 - 0.5 = 14.5, and with "Grand" at -4 it
    // is at 10.5. The scale of 2 then doubles offsets and depth alike: the centre is at -4 + 2 *
    // 15 = 26 and the half depth is 1, so the front is at 25.
    const Move moves[] = {
        {"as placed", [] {}, 9.5f},
        {"another object moved",
         [&] {
             bullet->transform()->SetPosition({0, 0, 3});
         },
         9.5f},
        {"its parent moved",
         [&] {
             first->transform()->SetPosition({0, 0, 2});
         },
         11.5f},
        {"moved under another parent, keeping its local place",
         [&] { wall->transform()->SetParent(second->transform(), false); }, 9.5f},
        {"another object moved again",
         [&] {
             bullet->transform()->SetPosition({0, 0, 4});
         },
         9.5f},
        {"the new parent moved",
         [&] {
             second->transform()->SetPosition({0, 0, 5});
         },
         14.5f},
        {"the new parent under a grandparent",
         [&] { second->transform()->SetParent(grand->transform(), false); }, 14.5f},
        {"the grandparent moved",
         [&] {
             grand->transform()->SetPosition({0, 0, -4});
         },
         10.5f},
        {"the grandparent scaled",
         [&] {
             grand->transform()->SetLocalScale({1, 1, 2});
         },
         25.0f},
    };
    for (const Move& m : moves) {
        m.act();
        EXPECT_NEAR(hitAt(), m.expected, kTolerance) << m.what;
    }
}

TEST_F(QueryTest, OverlapSphereFindsWhatTouchesOrLiesInside) {
    Box("Under", {0, 0, 0}, {1, 1, 1});
    Box("Beside", {3, 0, 0}, {1, 1, 1});
    Ball("Far", {10, 0, 0}, 1.0f, 8);
    Pill("Pill", {0, 0, 3.0f}, 0.5f, 2.0f);

    // "Beside" begins at x = 2.5 and the pill at z = 2.5, so radii of 2.6 and 2.4 fall on either
    // side of touching them.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2.6f)),
              (std::vector<std::string>{"Beside", "Pill", "Under"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2.4f)), (std::vector<std::string>{"Under"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 20.0f, 1 << 8)),
              (std::vector<std::string>{"Far"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 0.1f)), (std::vector<std::string>{"Under"}))
        << "a sphere wholly inside a collider overlaps it";

    // All four shapes are within 20, but the buffer takes two. Which two is left open; they must
    // only be different. An empty span must give 0 and not be written to.
    std::array<Collider*, 2> buffer{};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 20.0f, buffer), 2);
    EXPECT_NE(buffer[0], buffer[1]);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 20.0f, std::span<Collider*>()), 0);

    // The first sphere is 0.5 from "Beside" and has radius 0.6. The second sits in the gap from
    // 3.5 to 9, at least 2.5 from either side. The third is inside "Far", whose layer 8 the mask
    // leaves out.
    EXPECT_TRUE(Physics::CheckSphere({2, 0, 0}, 0.6f));
    EXPECT_FALSE(Physics::CheckSphere({6, 0, 0}, 1.0f));
    EXPECT_FALSE(Physics::CheckSphere({10, 0, 0}, 0.5f, LayerMask::GetMask("Default")));
}

TEST_F(QueryTest, ClosestPointIsOnTheSurfaceOrThePointItselfInside) {
    BoxCollider* box = Box("Box", {0, 0, 0}, {2, 2, 2});
    BoxCollider* turned = Box("Turned", {0, 0, -10}, {2, 2, 2});
    turned->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    SphereCollider* ball = Ball("Ball", {0, 0, 10}, 2.0f);
    CapsuleCollider* pill = Pill("Pill", {10, 0, 0}, 0.5f, 3.0f);

    struct Case {
        const Collider* collider;
        Vector3 point, expected;
    };
    // Outside points go to the nearest surface point and inside points come back as they were. The
    // box turned by 45 degrees points an edge at +x, so its reach there is half the diagonal of
    // its square, sqrt(2), rather than 1.
    const Case cases[] = {
        {box, {5, 0.5f, 0}, {1, 0.5f, 0}},
        {box, {5, 5, 5}, {1, 1, 1}},
        {box, {0.2f, 0.3f, -0.4f}, {0.2f, 0.3f, -0.4f}},
        {turned, {5, 0, -10}, {std::sqrt(2.0f), 0, -10}},
        {ball, {0, 0, 20}, {0, 0, 12}},
        {ball, {0, 1, 10}, {0, 1, 10}},
        {pill, {13, 0.5f, 0}, {10.5f, 0.5f, 0}},
        {pill, {10, 5, 0}, {10, 1.5f, 0}},
        {pill, {10, 1.2f, 0}, {10, 1.2f, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(c.collider->ClosestPoint(c.point), c.expected, 1e-4f))
            << NameOf(c.collider) << " " << c.point.x << "," << c.point.y << "," << c.point.z;
    }
    // The pose passed in replaces the collider's own transform while its shape is kept: the box
    // put at z = 5 has its near face at 4. The ball, which really stands at z = 10, is measured as
    // if it were at the origin.
    EXPECT_TRUE(Near(Physics::ClosestPoint({0, 0, 0}, box, {0, 0, 5}, Quaternion::identity()),
                     {0, 0, 4}, 1e-4f))
        << "at a pose of the caller's";
    EXPECT_TRUE(Near(Physics::ClosestPoint({0, 0, 5}, ball, {0, 0, 0}, Quaternion::identity()),
                     {0, 0, 2}, 1e-4f));
    // Bounds are aligned to the world's axes, so they grow around a turned box: sqrt(2) on x and
    // z, and still 1 on y, the axis it was turned about.
    EXPECT_TRUE(Near(turned->bounds().extents, {std::sqrt(2.0f), 1, std::sqrt(2.0f)}, 1e-4f));
}

TEST_F(ColliderTest, FollowsItsTransformPositionRotationAndScale) {
    GameObject* parent = GameObject::Create("Parent");
    BoxCollider* box = Box("Box", {0, 0, 10});
    box->transform()->SetParent(parent->transform());
    // A miss gives (-1, -1, -1), a point that none of the expected hits has.
    auto hitAt = [](Vector3 origin) {
        RaycastHit hit;
        return Physics::Raycast(origin, {0, 0, 1}, hit, 100) ? hit.point : Vector3(-1, -1, -1);
    };
    EXPECT_TRUE(Near(hitAt({0, 0, 0}), {0, 0, 9.5f}, kTolerance));

    box->transform()->SetPosition({5, 0, 10});
    EXPECT_TRUE(Near(hitAt({0, 0, 0}), {-1, -1, -1}, 0)) << "gone from where it was";
    EXPECT_TRUE(Near(hitAt({5, 0, 0}), {5, 0, 9.5f}, kTolerance));

    parent->transform()->SetPosition({0, 3, 0});
    EXPECT_TRUE(Near(hitAt({5, 3, 0}), {5, 3, 9.5f}, kTolerance)) << "moved with its parent";

    // The scale acts on the offset from the parent and on the box itself: the centre goes from 10
    // to 40 and the half depth from 0.5 to 2, so the front is at 38.
    parent->transform()->SetLocalScale({1, 1, 4});
    EXPECT_TRUE(Near(hitAt({5, 3, 0}), {5, 3, 38}, kTolerance)) << "scaled with its parent";
    parent->transform()->SetLocalScale(Vector3::one());

    // The centre offset moves the middle to z = 11 and the half depth becomes 1.5, so the front is
    // at 9.5.
    box->SetSize({1, 1, 3});
    box->SetCenter({0, 0, 1});
    EXPECT_TRUE(Near(hitAt({5, 3, 0}), {5, 3, 9.5f}, kTolerance)) << "its own size and centre";

    // A quarter turn about y carries the parent's local z onto world x, and local x = 5 onto z =
    // -5. The box spans 9.5 to 12.5 along its local z, so a ray coming from x = 20 meets it at
    // 12.5.
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({20, 3, -5}, {-1, 0, 0}, hit, 100));
    EXPECT_EQ(hit.collider, box) << "turned with its parent onto the x axis";
    EXPECT_NEAR(hit.point.x, 12.5f, kTolerance);
}

TEST_F(ColliderTest, LeavesTheWorldWhenDisabledDeactivatedOrDestroyed) {
    BoxCollider* box = Box("Box", {0, 0, 5});
    GameObject* go = box->gameObject();
    auto hits = [] { return Physics::Raycast({0, 0, 0}, {0, 0, 1}); };
    ASSERT_TRUE(hits());

    box->SetEnabled(false);
    EXPECT_FALSE(hits());
    EXPECT_TRUE(Near(box->bounds().size(), Vector3::zero(), 0)) << "no bounds out of the world";
    box->SetEnabled(true);
    EXPECT_TRUE(hits());
    EXPECT_TRUE(Near(box->bounds().size(), Vector3::one(), 1e-5f));

    go->SetActive(false);
    EXPECT_FALSE(hits());
    go->SetActive(true);
    EXPECT_TRUE(hits());

    // Stands at z = 2, in front of the box at 5. If its collider had entered the world, the ray
    // would report it instead of the box.
    GameObject* asleep = GameObject::Create("Asleep");
    asleep->SetActive(false);
    asleep->transform()->SetPosition({0, 0, 2});
    asleep->AddComponent<BoxCollider>();
    EXPECT_TRUE(hits());
    RaycastHit hit;
    Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit);
    EXPECT_EQ(hit.collider, box) << "a collider added to an inactive object is not in the world";

    // A frame is run after Destroy so that the removal has taken effect before the queries.
    // Neither go nor box may be used after this.
    Object::Destroy(go);
    Frames(1);
    EXPECT_FALSE(hits());
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, 1.0f).empty());
}

TEST_F(ColliderTest, MeshCollidersAreHitOnTheirFrontFaces) {
    GameObject* floorObject = GameObject::Create("Floor");
    auto* floor = floorObject->AddComponent<MeshCollider>();
    // Clockwise seen from above, so the front faces up.
    ASSERT_TRUE(
        floor->SetMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 3, 1}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, floor);
    EXPECT_TRUE(Near(hit.point, {1, 0, 1}, kTolerance));
    EXPECT_TRUE(Near(hit.normal, {0, 1, 0}, kTolerance));
    // The same spot from below. The winding makes this the back of both triangles, so the ray
    // passes through.
    EXPECT_FALSE(Physics::Raycast({1, -3, 1}, {0, 1, 0})) << "the back face is not hit";
    // The point (1, 1) lies on the diagonal the two triangles share, yet the collider must be
    // listed once and not once per triangle.
    EXPECT_EQ(Physics::RaycastAll({1, 3, 1}, {0, -1, 0}).size(), 1u);

    // Doubles the floor's half width from 5 to 10, so a ray at 9, which would have missed before,
    // now lands on it.
    floorObject->transform()->SetLocalScale({2, 1, 2});
    EXPECT_TRUE(Physics::Raycast({9, 3, 9}, {0, -1, 0})) << "scaled with its object";

    {
        // Captures the errors that the two refused meshes are meant to log. The first has an index
        // past its two vertices; the second has valid indices, but two of them cannot make a
        // triangle.
        LogCapture log;
        EXPECT_FALSE(floor->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}));
        EXPECT_TRUE(log.Contains(LogType::Error, "index 2 is outside the 2 vertices"));
        EXPECT_FALSE(floor->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1}));
        EXPECT_TRUE(log.Contains(LogType::Error, "not a multiple of 3"));
    }
    // The list holds indices, three for each triangle, so the floor's two triangles give 6.
    EXPECT_EQ(floor->triangles().size(), 6u) << "a refused mesh leaves the old one";

    GameObject* cubeObject = GameObject::Create("Cube");
    cubeObject->transform()->SetPosition({0, 10, 0});
    auto* cube = cubeObject->AddComponent<MeshCollider>();
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back({(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f});
    // The lone triangle lies on the cube's z = -1 side. The nearest point found below, the middle
    // of the top face at y = 11, can only come from a hull around all eight corners.
    ASSERT_TRUE(cube->SetMesh(corners, {0, 1, 2}));
    cube->SetConvex(true);
    EXPECT_TRUE(Near(cube->ClosestPoint({0, 15, 0}), {0, 11, 0}, 0.02f));
    // A point inside comes back untouched, hence the tolerance of 0; points on the hull's surface
    // are allowed 0.02.
    EXPECT_TRUE(Near(cube->ClosestPoint({0.5f, 10, 0}), {0.5f, 10, 0}, 0)) << "inside";
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, cube);
    EXPECT_NEAR(hit.point.y, 11.0f, 0.02f);
}

TEST_F(ColliderTest, TemplatesSetTheSerializedFields) {
    WriteFile("templates/Crate.json", R"({
      "name": "Crate",
      "components": [
        { "type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 2, 3], "isTrigger": true },
        { "type": "SphereCollider", "center": [1, 0, 0], "radius": 0.25 },
        { "type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "direction": 2 },
        { "type": "Rigidbody", "mass": 4, "drag": 0.5, "angularDrag": 1, "useGravity": false,
          "isKinematic": true, "constraints": ["FreezeRotation", "FreezePositionY"] }
      ]
    })");
    // The name given here is that of the file under templates, without its extension. The
    // components are then compared with the JSON values, which were chosen to be told apart from
    // one another.
    GameObject* go = Instantiate("Crate");
    ASSERT_NE(go, nullptr);
    auto* box = go->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_TRUE(Near(box->center(), {0, 0.5f, 0}, 0));
    EXPECT_TRUE(Near(box->size(), {1, 2, 3}, 0));
    EXPECT_EQ(go->GetComponent<SphereCollider>()->radius(), 0.25f);
    auto* pill = go->GetComponent<CapsuleCollider>();
    EXPECT_EQ(pill->direction(), 2);
    EXPECT_EQ(pill->height(), 1.8f);
    auto* body = go->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mass(), 4.0f);
    EXPECT_EQ(body->drag(), 0.5f);
    EXPECT_EQ(body->angularDrag(), 1.0f);
    EXPECT_FALSE(body->useGravity());
    EXPECT_TRUE(body->isKinematic());
    // The list of names in the JSON becomes one set of flags, the names combined with a bitwise
    // or.
    EXPECT_EQ(body->constraints(),
              RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
    // The box is 3 deep, so it reaches z = 1.5 and holds a small sphere at 1.4, where the capsule,
    // ending at 0.9, and the ball at x = 1 do not reach. Collide is needed because the box is a
    // trigger.
    EXPECT_TRUE(Physics::CheckSphere({0, 0.5f, 1.4f}, 0.05f, Physics::AllLayers,
                                     QueryTriggerInteraction::Collide))
        << "in the world at its serialized size";

    struct Bad {
        const char* component;
        const char* field;
    };
    // Each template has one thing wrong: a value out of range, an unknown constraint or a misspelt
    // key. The second entry is the text the logged error must contain, so that the message points
    // at the cause.
    const Bad bad[] = {
        {R"({ "type": "CapsuleCollider", "direction": 3 })", "direction"},
        {R"({ "type": "SphereCollider", "radius": -1 })", "radius"},
        {R"({ "type": "Rigidbody", "mass": 0 })", "mass"},
        {R"({ "type": "Rigidbody", "constraints": ["FreezeEverything"] })", "FreezeEverything"},
        {R"({ "type": "BoxCollider", "sise": [1, 1, 1] })", "sise"},
    };
    for (const Bad& b : bad) {
        WriteFile("templates/Bad.json",
                  std::string(R"({ "name": "Bad", "components": [ )") + b.component + " ] }");
        // The same file is rewritten in each turn under the same name, so the cache is emptied to
        // have the new text read.
        ObjectTemplate::ClearCache();
        // A new capture for each template, so an error logged for an earlier one cannot satisfy
        // the check.
        LogCapture log;
        EXPECT_EQ(Instantiate("Bad"), nullptr) << b.component;
        EXPECT_TRUE(log.Contains(LogType::Error, b.field)) << b.component;
    }
}
