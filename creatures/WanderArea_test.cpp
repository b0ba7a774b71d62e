/*
 * Checks the ground areas creatures move in: outlines and the points drawn from them, the zone
 * registry, building areas, zone meshes and the rescan of the navigation graph. Most tests build a
 * small outline whose distances can be worked out by hand, then compare the answers with those
 * numbers. Where random points are involved, a test either draws enough of them to reach the parts
 * it cares about or replays the same seed to predict the result. Zones register in Start, so tests
 * that use the registry run a frame before they read it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "creatures/OutlineSpline.h"
#include "creatures/RefreshGrid.h"
#include "creatures/SplineCollider.h"
#include "creatures/WanderAreaManager.h"
#include "creatures/ZoneMesh.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::GameObject;
using platform::Random;
using platform::Vector3;
using platform::Vector4;

namespace {

// Passed as a maximum distance where a test wants no upper limit.
constexpr float FMAX = std::numeric_limits<float>::max();

// A closed outline through the corners with straight segments (control
// points at a third and two thirds).
std::vector<Vector3> Outline(std::vector<Vector3> corners) {
    corners.push_back(corners.front());
    std::vector<Vector3> points;
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        const Vector3 a = corners[i];
        const Vector3 b = corners[i + 1];
        points.push_back(a);
        points.push_back(a + (b - a) * (1.0f / 3.0f));
        points.push_back(a + (b - a) * (2.0f / 3.0f));
    }
    points.push_back(corners.back());
    return points;
}

// An L: the bar along x (x 0..10, z 0..2) and the bar along z (x 0..2, z 0..10).
const std::vector<Vector3> kLCorners = {{0, 0, 0}, {10, 0, 0}, {10, 0, 2},
                                        {2, 0, 2}, {2, 0, 10}, {0, 0, 10}};

std::vector<Vector3> Square(float x, float z, float side) {
    return {{x, 0, z}, {x + side, 0, z}, {x + side, 0, z + side}, {x, 0, z + side}};
}

// Distance on the ground plane; height is left out, as it is in the zone lookup.
float Flat(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class WanderAreaTest : public platform::testkit::EngineTest {
protected:
    static OutlineSpline* MakeOutline(const std::vector<Vector3>& corners,
                                      const char* name = "Outline") {
        auto* spline = GameObject::Create(name)->AddComponent<OutlineSpline>();
        EXPECT_TRUE(spline->SetPoints(Outline(corners)));
        spline->SetLoop(true);
        return spline;
    }
    // The zone goes on the outline's own object because it looks its spline up there. The manager
    // does not list it until a frame has run its Start.
    static WanderZone* MakeZone(const std::vector<Vector3>& corners, const char* name) {
        OutlineSpline* spline = MakeOutline(corners, name);
        return spline->gameObject()->AddComponent<WanderZone>();
    }
};

}  // namespace

TEST_F(WanderAreaTest, ConcaveOutlineContainsBothArmsButNotTheBay) {
    OutlineSpline* l = MakeOutline(kLCorners);
    // The point at height 5 shows that y plays no part, and (5, 0, 0) lies exactly on an edge,
    // which counts as inside. The three points in the bay lie within the L's bounding square, so a
    // test against bounds alone would get them wrong.
    const struct {
        Vector3 point;
        bool inside;
    } cases[] = {
        {{8, 0, 1}, true},  {{1, 0, 8}, true},   {{1, 0, 1}, true},  {{1, 5, 1}, true},
        {{5, 0, 5}, false}, {{8, 0, 8}, false},  {{3, 0, 3}, false}, {{-1, 0, 1}, false},
        {{5, 0, 0}, true},  {{11, 0, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.z);
        EXPECT_EQ(l->ContainsPoint(c.point), c.inside);
    }
    // The weights are shares of the whole area, so they add up to 1 however the L is cut into
    // triangles.
    float total = 0.0f;
    for (const auto& triangle : l->AreaTriangles())
        total += triangle.weight;
    EXPECT_NEAR(total, 1.0f, 1e-4f);
    // Half the diagonal of the 10 by 10 extent: 5 * 5 + 5 * 5 = 50, whose root is about 7.07.
    EXPECT_NEAR(l->ApproximateRadius(), std::sqrt(50.0f), 0.2f);
}

TEST_F(WanderAreaTest, UniformPointsLieInsideAndCoverBothArms) {
    OutlineSpline* l = MakeOutline(kLCorners);
    int inBarX = 0;
    int inBarZ = 0;
    for (int i = 0; i < 400; ++i) {
        const Vector3 p = l->GetRandomPoint();
        ASSERT_TRUE(l->ContainsPoint(p)) << p.x << "," << p.z;
        EXPECT_EQ(p.y, 0.0f);
        // Inside the L a point with x above 3 has z of at most 2, so no point is counted for both
        // arms.
        if (p.x > 3.0f)
            ++inBarX;
        if (p.z > 3.0f)
            ++inBarZ;
    }
    // Each far arm holds 7/36 of the area: about 78 of 400 points.
    EXPECT_GT(inBarX, 40);
    EXPECT_GT(inBarZ, 40);
}

TEST_F(WanderAreaTest, WanderPointsKeepToTheRingAndTheSpawnLimit) {
    OutlineSpline* big = MakeOutline(Square(-50, -50, 100));
    // The start is 5 m from the spawn point, so the ring of up to 6 m reaches 11 m from it on the
    // far side. The 7 m spawn limit therefore cuts into the ring, and both limits are put to work.
    // The square reaches 50 m each way, so its outline does not interfere.
    const Vector3 start(3, 0, 4);
    const Vector3 spawn(0, 0, 0);
    for (int i = 0; i < 200; ++i) {
        Vector3 p;
        ASSERT_TRUE(big->TryGetRandomPoint(start, spawn, 2.0f, 6.0f, true, 7.0f, p));
        EXPECT_TRUE(big->ContainsPoint(p));
        EXPECT_GE(Flat(p, start), 2.0f - 1e-3f);
        EXPECT_LE(Flat(p, start), 6.0f + 1e-3f);
        EXPECT_LE(Flat(p, spawn), 7.0f + 1e-3f);
    }
    // The counters run on across calls: 200 successful calls need at least one attempt apiece. Ray
    // samples are taken because the calls ask for the ray check.
    EXPECT_GE(big->AttemptsMade(), 200);
    EXPECT_GT(big->RaySamplesMade(), 0);
}

TEST_F(WanderAreaTest, AnImpossibleDistanceFailsClearlyWithTheLastCandidate) {
    OutlineSpline* small = MakeOutline(Square(0, 0, 10));
    const Vector3 start(5, 0, 5);
    Vector3 p;
    // Every point of the area is nearer than 50 m.
    EXPECT_FALSE(small->TryGetRandomPoint(start, Vector3::zero(), 50.0f, 60.0f, false, FMAX, p));
    EXPECT_NEAR(Flat(p, start), 1.0f, 1e-3f);
    // Read before the second failing call, which would add its own attempts to the count.
    EXPECT_EQ(small->AttemptsMade(), OutlineSpline::MAX_ATTEMPTS);
    // A spawn limit nothing meets fails the same way.
    EXPECT_FALSE(small->TryGetRandomPoint(start, {100, 0, 100}, 1.0f, 4.0f, false, 2.0f, p));
}

TEST_F(WanderAreaTest, AStartFarOutsideTheOutlineGetsTheNearestOutlinePoint) {
    OutlineSpline* area = MakeOutline(Square(0, 0, 10));
    const Random::State before = Random::state();
    // The start is 10 m from the edge at x = 10 and the maximum is 5 m, so no point of the area is
    // in reach. Any point on that edge has x = 10, hence the tight tolerance there, while z
    // depends on where along the edge the nearest point is found and gets a looser one.
    const Vector3 p = area->GetRandomPoint({20, 0, 5}, 1.0f, 5.0f, true);
    EXPECT_NEAR(p.x, 10.0f, 1e-3f);
    EXPECT_NEAR(p.z, 5.0f, 0.5f);
    EXPECT_EQ(Random::state(), before);  // answered before any draw
}

TEST_F(WanderAreaTest, TheAreaSizeChoosesWholeAreaOrRingSampling) {
    // minDist 1, maxDist 5: a square of half diagonal 4 is sampled whole, one
    // of half diagonal 40 around the start. Each case replays the draws.
    const float small = 4.0f * std::sqrt(2.0f);
    const float large = 40.0f * std::sqrt(2.0f);
    const Vector3 start(0, 0, 0);
    {
        OutlineSpline* area = MakeOutline(Square(-small / 2, -small / 2, small));
        Vector3 expected;
        {
            // The scope ends before the real call seeds again, so the replay and the call start
            // from the same state. No point of this square is farther than 4 m from the start, so
            // it is the minimum of 1 m that turns draws down.
            Random::ScopedSeed seed(11);
            for (int i = 0; i < OutlineSpline::MAX_ATTEMPTS; ++i) {
                expected = area->GetRandomPoint();
                const float d = Flat(expected, start);
                if (d >= 1.0f && d <= 5.0f)
                    break;
            }
        }
        Random::ScopedSeed seed(11);
        const Vector3 p = area->GetRandomPoint(start, 1.0f, 5.0f, false);
        EXPECT_NEAR(p.x, expected.x, 1e-5f);
        EXPECT_NEAR(p.z, expected.z, 1e-5f);
    }
    {
        OutlineSpline* area = MakeOutline(Square(-large / 2, -large / 2, large));
        Vector3 expected;
        {
            Random::ScopedSeed seed(11);
            // Distance is drawn before angle; swapping the two would change the expected point.
            // The square reaches about 28.3 m to each side, so a candidate at most 5 m out is
            // inside and the first draw is accepted.
            const float dist = Random::Range(1.0f, 5.0f);
            const float angle = Random::Range(-3.14159265358979f, 3.14159265358979f);
            expected = {dist * std::cos(angle), 0, dist * std::sin(angle)};
        }
        Random::ScopedSeed seed(11);
        const Vector3 p = area->GetRandomPoint(start, 1.0f, 5.0f, false);
        EXPECT_NEAR(p.x, expected.x, 1e-5f);
        EXPECT_NEAR(p.z, expected.z, 1e-5f);
    }
}

TEST_F(WanderAreaTest, RaycastRejectsPointsAcrossTheConcaveBay) {
    // From the tip of the x bar, the upper z bar is hidden behind the bay.
    OutlineSpline* l = MakeOutline(kLCorners);
    const Vector3 start(9, 0, 1);
    // The line from (9, 1) past the inner corner (2, 2) drops 1 in z for every 7 in x, so it meets
    // x = 0 at z of about 2.29. Whatever lies above z = 4 in the upper bar is well out of sight.
    auto hidden = [](const Vector3& p) { return p.x < 2.0f && p.z > 4.0f; };
    int hiddenWithout = 0;
    for (int i = 0; i < 300; ++i) {
        if (hidden(l->GetRandomPoint(start, 0.0f, FMAX, false)))
            ++hiddenWithout;
        const Vector3 p = l->GetRandomPoint(start, 0.0f, FMAX, true);
        EXPECT_FALSE(hidden(p)) << p.x << "," << p.z;
        EXPECT_TRUE(l->ContainsPoint(p));
    }
    // The hidden part is 2 by 6, or 12 of the L's 36 square metres, so unchecked draws should land
    // there often. Without this count the ray check could pass merely because no draw ever went
    // there.
    EXPECT_GT(hiddenWithout, 20);
}

TEST_F(WanderAreaTest, BoundsSpanTheEndPointsGrownByTheExtrusion) {
    // End points span x 0..10 and z 5..8; a control point beyond them is ignored.
    auto* spline = GameObject::Create("Area")->AddComponent<OutlineSpline>();
    // Seven points make two segments with end points at indices 0, 3 and 6. The control point (20,
    // 0, 30) would stretch both axes if it were counted.
    ASSERT_TRUE(spline->SetPoints(
        {{0, 0, 5}, {20, 0, 30}, {10, 0, 8}, {10, 0, 8}, {7, 0, 6}, {3, 0, 6}, {0, 0, 5}}));
    // The vector holds minimum x, minimum z, width and depth. With 1.25 added on every side, x
    // starts at 0 - 1.25, z at 5 - 1.25, the width is 10 + 2.5 and the depth 3 + 2.5.
    const Vector4 b = spline->CalcBounds(1.25f);
    EXPECT_FLOAT_EQ(b.x, -1.25f);
    EXPECT_FLOAT_EQ(b.y, 3.75f);
    EXPECT_FLOAT_EQ(b.z, 12.5f);
    EXPECT_FLOAT_EQ(b.w, 5.5f);

    auto* collider = spline->gameObject()->AddComponent<SplineCollider>();
    EXPECT_EQ(collider->CalcBounds(), b);
    EXPECT_EQ(collider->Bounds2D(), b);
    // A primary area reports default bounds, whatever its outline spans.
    collider->SetIsPrimary(true);
    EXPECT_EQ(collider->CalcBounds(), Vector4());
}

TEST_F(WanderAreaTest, ClosestZoneIsTheHolderElseTheNearestOutline) {
    auto* manager = GameObject::Create("Manager")->AddComponent<WanderAreaManager>();
    Vector3 closest;
    // An empty registry answers null.
    EXPECT_EQ(manager->GetClosestAreaModule({1, 0, 1}, closest), nullptr);

    WanderZone* a = MakeZone(Square(0, 0, 10), "A");
    WanderZone* b = MakeZone(Square(30, 0, 10), "B");
    // C starts half a metre right of A's edge, so a point can be inside C and still within the 1 m
    // that ends the distance search at A.
    WanderZone* c = MakeZone(Square(10.5f, 0, 10), "C");
    Frames(1);
    ASSERT_EQ(manager->WanderZones().size(), 3u);
    manager->RegisterWanderZone(a);  // no duplicate
    EXPECT_EQ(manager->WanderZones().size(), 3u);

    // Past the holders, the nearest edge decides: from x = 27, B's edge is 3 m away and C's at
    // 20.5 is 6.5 m away.
    const struct {
        Vector3 position;
        WanderZone* zone;
        Vector3 point;
    } table[] = {
        {{9.9f, 0, 5}, a, {9.9f, 0, 5}},
        // Inside C, though A's outline (registered first) is within 1 m.
        {{10.9f, 0, 5}, c, {10.9f, 0, 5}},
        {{15, 0, 5}, c, {15, 0, 5}},
        {{27, 0, 5}, b, {30, 0, 5}},
        {{5, 0, 14}, a, {5, 0, 10}},
        {{35, 0, -3}, b, {35, 0, 0}},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(testing::Message() << t.position.x << "," << t.position.z);
        EXPECT_EQ(manager->GetClosestAreaModule(t.position, closest), t.zone);
        EXPECT_NEAR(closest.x, t.point.x, 0.3f);
        EXPECT_NEAR(closest.z, t.point.z, 0.3f);
    }

    platform::Object::Destroy(b->gameObject());
    // Destruction takes effect with the frame, and the zone's OnDestroy then takes it off the
    // list. C's corner at (20.5, 0) is now the nearest outline, about 14.8 m away against 25.2 m
    // for A.
    Frames(1);
    EXPECT_EQ(manager->WanderZones().size(), 2u);
    EXPECT_EQ(manager->GetClosestAreaModule({35, 0, -3}, closest), c);
}

TEST_F(WanderAreaTest, AZoneFromSceneJsonRegistersAndAnswers) {
    // The zone's object stands at x = 100 while its outline is written from 0 to 6, so the outline
    // covers x 100 to 106 in the world.
    WriteFile("scenes/Wander.json", R"({ "objects": [
      { "name": "Wander Area Manager", "components": [ { "type": "WanderAreaManager" } ] },
      { "name": "Zone", "position": [100, 0, 0], "components": [
        { "type": "OutlineSpline", "loop": true, "m_vertexCount": 40, "m_rayStep": 0.25,
          "m_collisionDetectionMode": "Convex",
          "points": [[0,0,0],[2,0,0],[4,0,0],[6,0,0],[6,0,2],[6,0,4],[6,0,6],
                     [4,0,6],[2,0,6],[0,0,6],[0,0,4],[0,0,2],[0,0,0]] },
        { "type": "WanderZone" } ] },
      { "name": "Building", "components": [
        { "type": "OutlineSpline", "loop": true,
          "points": [[0,0,0],[1,0,0],[2,0,0],[3,0,0]] },
        { "type": "SplineCollider", "m_bounds2D": [1, 2, 3, 4] } ] } ] })");
    // Capturing starts before the load so that errors raised while reading the scene are counted.
    platform::LogCapture log;
    ASSERT_TRUE(platform::SceneManager::LoadScene("Wander"));
    Frames(1);
    EXPECT_EQ(log.Count(platform::LogType::Error), 0u);

    WanderAreaManager* manager = WanderAreaManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->WanderZones().size(), 1u);
    WanderZone* zone = manager->WanderZones()[0].Get();
    ASSERT_NE(zone->Spline(), nullptr);
    EXPECT_EQ(zone->Spline()->VertexCount(), 40);
    EXPECT_EQ(zone->Spline()->CollisionMode(), CollisionDetectionMode::Convex);
    Vector3 closest;
    EXPECT_EQ(manager->GetClosestAreaModule({103, 0, 3}, closest), zone);
    EXPECT_TRUE(zone->Spline()->ContainsPoint({105, 0, 5}));
    // This point would be inside if the outline's points were taken as world positions.
    EXPECT_FALSE(zone->Spline()->ContainsPoint({5, 0, 5}));

    ASSERT_EQ(manager->SplineColliders().size(), 1u);
    SplineCollider* building = manager->SplineColliders()[0].Get();
    // The stored bounds survive loading and are not replaced by ones worked out from the outline.
    EXPECT_EQ(building->Bounds2D(), Vector4(1, 2, 3, 4));
    building->SetEnabled(false);
    EXPECT_TRUE(manager->SplineColliders().empty());
    building->SetEnabled(true);
    EXPECT_EQ(manager->SplineColliders().size(), 1u);
}

TEST_F(WanderAreaTest, ABrokenOutlineInSceneJsonIsReported) {
    // Three faults in one component: two points do not make a segment, a vertex count of 1 and an
    // unknown mode name. All three must be reported by a single load, so reading cannot stop at
    // the first.
    WriteFile("scenes/Broken.json", R"({ "objects": [
      { "name": "Zone", "components": [
        { "type": "OutlineSpline", "points": [[0,0,0],[1,0,0]], "m_vertexCount": 1,
          "m_collisionDetectionMode": "Round" },
        { "type": "WanderZone" } ] } ] })");
    platform::LogCapture log;
    EXPECT_FALSE(platform::SceneManager::LoadScene("Broken"));
    Frames(1);
    for (const char* field : {"points", "m_vertexCount", "m_collisionDetectionMode"})
        EXPECT_TRUE(log.Contains(field)) << field;
    EXPECT_EQ(GameObject::Find("Zone"), nullptr);

    // An outline without points has no area: no point is inside, and the
    // queries answer the object's ground position instead of failing.
    auto* empty = GameObject::Create("Empty")->AddComponent<OutlineSpline>();
    // The height of 2 is dropped from the answer, which lies on the ground at y = 0.
    empty->transform()->SetPosition({3, 2, 4});
    EXPECT_FALSE(empty->ContainsPoint({3, 0, 4}));
    EXPECT_EQ(empty->GetRandomPoint(), Vector3(3, 0, 4));
    Vector3 p;
    EXPECT_FALSE(empty->TryGetRandomPoint({3, 0, 4}, Vector3::zero(), 1.0f, 5.0f, true, FMAX, p));
}

TEST_F(WanderAreaTest, PrimaryAreaTakesTheManagersPrimarySlot) {
    auto* manager = GameObject::Create("Manager")->AddComponent<WanderAreaManager>();
    OutlineSpline* spline = MakeOutline(Square(0, 0, 4));
    auto* collider = spline->gameObject()->AddComponent<SplineCollider>();
    // The flag is set before Init, and the area then fills the single primary slot without also
    // entering the list of ordinary areas.
    collider->SetIsPrimary(true);
    collider->Init();
    EXPECT_EQ(manager->PrimarySplineCollider(), collider);
    EXPECT_TRUE(manager->SplineColliders().empty());
    EXPECT_EQ(collider->Spline(), spline);
    collider->Deregister();
    EXPECT_EQ(manager->PrimarySplineCollider(), nullptr);
    EXPECT_FALSE(collider->IsRegistered());
}

namespace {

// Four triangles of one unit square each along x: [k, k+1] x [0, 1] split
// on the diagonal, k = 0..1, so triangles 0 to 3 cover x from 0 to 2.
ZoneMesh* MakeZoneMesh(int seed) {
    GameObject* go = GameObject::Create("ZoneMesh");
    auto mesh = std::make_shared<platform::Mesh>("zone");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {2, 0, 0}, {2, 0, 1}});
    // The first two triangles make the left square and the last two the right one, which share the
    // edge at x = 1.
    mesh->SetTriangles({0, 3, 2, 0, 2, 1, 1, 2, 5, 1, 5, 4}, 0);
    go->AddComponent<platform::MeshFilter>()->SetMesh(mesh);
    auto* zone = go->AddComponent<ZoneMesh>();
    zone->SetSeed(seed);
    return zone;
}

}  // namespace

TEST_F(WanderAreaTest, ZoneMeshPointsRepeatWithTheSeedAndReachEveryTriangle) {
    ZoneMesh* first = MakeZoneMesh(1234);
    ZoneMesh* second = MakeZoneMesh(1234);
    second->transform()->SetPosition({0, 0, 0});
    // Taken after both zones are built, so it covers the drawing alone.
    const Random::State game = Random::state();
    bool rightSquare = false;
    bool leftSquare = false;
    for (int i = 0; i < 200; ++i) {
        const Vector3 p = first->GetRandomPoint();
        EXPECT_EQ(p, second->GetRandomPoint());
        EXPECT_TRUE(first->ContainsPoint2D(p));
        rightSquare |= p.x > 1.0f;
        leftSquare |= p.x < 1.0f;
    }
    EXPECT_TRUE(leftSquare);
    EXPECT_TRUE(rightSquare);          // the last two triangles are drawn too
    EXPECT_EQ(Random::state(), game);  // the zone's own stream

    const struct {
        platform::Vector2 point;
        bool inside;
    } cases[] = {{{0.5f, 0.5f}, true},
                 {{1.5f, 0.9f}, true},
                 {{2.5f, 0.5f}, false},
                 {{1.0f, 1.0f}, true},
                 {{0.5f, -0.1f}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(first->ContainsPoint2D(c.point), c.inside) << c.point.x << "," << c.point.y;

    // The first zone has already used 200 draws, so a fresh one with its seed is needed to compare
    // both streams from their beginning.
    ZoneMesh* other = MakeZoneMesh(99);
    int differs = 0;
    ZoneMesh* again = MakeZoneMesh(1234);
    for (int i = 0; i < 20; ++i)
        differs += other->GetRandomPoint() == again->GetRandomPoint() ? 0 : 1;
    EXPECT_GT(differs, 0);
}

TEST_F(WanderAreaTest, SwitchingAnObstacleRescansTheNavigationGraph) {
    auto box = [](const char* name, Vector3 position, Vector3 size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<platform::BoxCollider>()->SetSize(size);
        return go;
    };
    // The box is centred at -0.1 and 0.2 high, so its top is at y = 0, where the two end points
    // lie.
    box("Floor", {0, -0.1f, 0}, {20, 0.2f, 20});
    auto* graph = GameObject::Create("Navigation")->AddComponent<platform::NavigationMesh>();
    ASSERT_TRUE(graph->Build());
    const Vector3 from(-4, 0, 0);
    const Vector3 to(4, 0, 0);
    ASSERT_FALSE(graph->Linecast(from, to));

    // The wall is added after the graph was built and spans z from -4 to 4 at x = 0, right across
    // the line. The collider is attached before RefreshGrid, which has to find it.
    GameObject* wall = box("Barricade", {0, 1, 0}, {0.4f, 2, 8});
    auto* refresh = wall->AddComponent<RefreshGrid>();
    EXPECT_NE(refresh->ObstacleCollider(), nullptr);
    // Linecast answers true when the way is blocked. No frame runs between a switch and its check,
    // so the rescan has to happen within the switch itself.
    EXPECT_TRUE(graph->Linecast(from, to));

    wall->SetActive(false);
    EXPECT_FALSE(graph->Linecast(from, to));
    wall->SetActive(true);
    EXPECT_TRUE(graph->Linecast(from, to));
}
