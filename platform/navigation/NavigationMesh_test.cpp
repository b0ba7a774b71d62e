/*
 * Builds small worlds out of box colliders, bakes the navigation mesh over them and checks what
 * its queries report. Most tests share a fixture that lays the floor and adds the mesh component
 * but leaves Build to the test, so walls and layers must be in place before that call. Later
 * changes to colliders reach the graph through Rescan or UpdateGraphs, while obstacles take effect
 * by themselves. The last tests load JSON scenes instead, to cover deserialization and the build
 * at scene start.
 */
#include "platform/navigation/NavigationMesh.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"

namespace platform {
namespace {

// Sums the 3D lengths of the segments. Starting at index 1 makes an empty or one-corner path 0
// long.
float PathLength(const std::vector<Vector3>& corners) {
    float length = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i)
        length += Vector3::Distance(corners[i - 1], corners[i]);
    return length;
}

// SetUp stops short of Build because the graph is made from the colliders present at that moment;
// each test adds its own first.
class NavigationMeshTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A 20 x 20 m floor whose top is at y = 0.
        Box("Floor", {0, -0.1f, 0}, {20, 0.2f, 20});
        mesh = GameObject::Create("Navigation")->AddComponent<NavigationMesh>();
    }
    // `position` is the box's centre: at y = 1 with height 2 it stands on the floor and reaches
    // from 0 to 2. The collider is returned for tests that later disable it or change its layer.
    static BoxCollider* Box(const char* name, Vector3 position, Vector3 size, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->SetLayer(layer);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    NavigationMesh* mesh = nullptr;
};

TEST_F(NavigationMeshTest, APathGoesAroundAWallAndIsLongerThanTheStraightLine) {
    // A wall 8 m long across the way, 2 m high: too high to climb.
    Box("Wall", {0, 1, 0}, {0.4f, 2, 8});
    ASSERT_TRUE(mesh->Build());
    EXPECT_EQ(NavigationMesh::Active(), mesh);
    const Vector3 from(-4, 0, 0);
    const Vector3 to(4, 0, 0);
    std::vector<Vector3> corners;
    ASSERT_TRUE(mesh->FindPath(from, to, corners));
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(Vector3::Distance(corners.front(), from), 0.0f, 0.2f);
    EXPECT_NEAR(Vector3::Distance(corners.back(), to), 0.0f, 0.2f);
    // The straight line is 8 m. The wall ends at z = 4 and -4, so going round takes at least 2 *
    // sqrt(4 * 4 + 4 * 4), about 11.3 m, which leaves a margin over the 10 m asked for.
    EXPECT_GT(PathLength(corners), Vector3::Distance(from, to) + 2.0f);
    // Every turn lies beyond the wall's end (and its agent radius).
    for (size_t i = 1; i + 1 < corners.size(); ++i)
        EXPECT_GT(std::fabs(corners[i].z), 4.0f) << "corner " << i;
}

TEST_F(NavigationMeshTest, AClosedRoomHasNoPathToItsInside) {
    // Four walls overlapping at the corners, so no gap is left: the side walls run from z = 3 to
    // 7, the centre lines of the other two. The floor inside stays walkable but forms an island of
    // its own.
    for (const auto& [position, size] :
         std::vector<std::pair<Vector3, Vector3>>{{{5, 1, 3}, {6.4f, 2, 0.4f}},
                                                  {{5, 1, 7}, {6.4f, 2, 0.4f}},
                                                  {{2, 1, 5}, {0.4f, 2, 4}},
                                                  {{8, 1, 5}, {0.4f, 2, 4}}})
        Box("RoomWall", position, size);
    ASSERT_TRUE(mesh->Build());
    std::vector<Vector3> corners;
    EXPECT_FALSE(mesh->FindPath({-5, 0, -5}, {5, 0, 5}, corners));
    EXPECT_TRUE(corners.empty());
    // Inside, the room is walkable.
    EXPECT_TRUE(mesh->FindPath({4, 0, 5}, {6, 0, 5}, corners));
}

TEST_F(NavigationMeshTest, RaycastAndLinecastStopAtTheWallAndPassInTheOpen) {
    Box("Wall", {0, 1, 0}, {0.4f, 2, 8});
    ASSERT_TRUE(mesh->Build());
    Vector3 hit;
    EXPECT_TRUE(mesh->Raycast({-4, 0, 0}, {4, 0, 0}, hit));
    // The wall's face is at x = -0.2 and the mesh stops an agent radius of 0.3 before it, so the
    // hit is expected near -0.5.
    EXPECT_LT(hit.x, 0.0f);
    EXPECT_GT(hit.x, -1.0f);
    EXPECT_TRUE(mesh->Linecast({-4, 0, 0}, {4, 0, 0}));

    // At z = 6 the line passes 2 m beyond the wall's end.
    EXPECT_FALSE(mesh->Raycast({-4, 0, 6}, {4, 0, 6}, hit));
    EXPECT_NEAR(hit.x, 4.0f, 1e-4f);
    EXPECT_FALSE(mesh->Linecast({-4, 0, 6}, {4, 0, 6}));
    // Off the mesh's edge.
    EXPECT_TRUE(mesh->Raycast({0, 0, 6}, {30, 0, 6}, hit));
    // The floor ends at x = 10 and the mesh about 0.3 m earlier; the tolerance covers that inset.
    EXPECT_NEAR(hit.x, 10.0f, 0.5f);
}

TEST_F(NavigationMeshTest, GetNearestSnapsToTheFloorWithinReachOnly) {
    ASSERT_TRUE(mesh->Build());
    Vector3 nearest;
    ASSERT_TRUE(mesh->GetNearest({1, 0.8f, 2}, 1.0f, nearest));
    EXPECT_NEAR(nearest.x, 1.0f, 1e-3f);
    EXPECT_NEAR(nearest.z, 2.0f, 1e-3f);
    EXPECT_NEAR(nearest.y, 0.0f, 0.2f);
    // Straight above the floor, but 5 m up with a reach of 1 m; the next point is 30 m past the
    // floor's edge.
    EXPECT_FALSE(mesh->GetNearest({1, 5, 2}, 1.0f, nearest));
    EXPECT_FALSE(mesh->GetNearest({40, 0, 2}, 3.0f, nearest));
}

TEST_F(NavigationMeshTest, AnEndOffTheMeshEndsThePathAtTheNearestWalkablePoint) {
    ASSERT_TRUE(mesh->Build());
    std::vector<Vector3> corners;
    // The target lies 1.5 m past the floor's edge, so the path should end near 10 - 0.3 = 9.7.
    ASSERT_TRUE(mesh->FindPath({0, 0, 0}, {11.5f, 0, 0}, corners));
    EXPECT_NEAR(corners.back().x, 10.0f - mesh->agentRadius, 0.3f);
}

TEST_F(NavigationMeshTest, AnObstacleAcrossACorridorCutsThePathUntilRemoved) {
    // A corridor 2 m wide along x, between two long walls.
    Box("North", {0, 1, 1.2f}, {20, 2, 0.4f});
    Box("South", {0, 1, -1.2f}, {20, 2, 0.4f});
    ASSERT_TRUE(mesh->Build());
    std::vector<Vector3> corners;
    const Vector3 from(-6, 0, 0);
    const Vector3 to(6, 0, 0);
    ASSERT_TRUE(mesh->FindPath(from, to, corners));
    const float open = PathLength(corners);

    // The box is 3 m wide in z, from -1.5 to 1.5, so it overlaps both walls, whose inner faces are
    // at -1 and 1. As the walls run the floor's full length, there is no way round.
    const int door = mesh->AddObstacle(Bounds({0, 1, 0}, {0.5f, 2, 3}));
    ASSERT_GE(door, 0);
    EXPECT_FALSE(mesh->FindPath(from, to, corners));
    EXPECT_TRUE(mesh->Linecast(from, to));

    // A rebuild keeps the obstacle.
    mesh->Rescan();
    EXPECT_FALSE(mesh->FindPath(from, to, corners));

    mesh->RemoveObstacle(door);
    mesh->RemoveObstacle(door);  // twice: ignored
    ASSERT_TRUE(mesh->FindPath(from, to, corners));
    EXPECT_NEAR(PathLength(corners), open, 0.1f);
}

TEST_F(NavigationMeshTest, UpdateGraphsRebuildsTheTilesWhereCollidersChanged) {
    // At 30 m the wall overshoots the 20 m floor on both sides, so no path can go round its ends.
    BoxCollider* wall = Box("Wall", {0, 1, 0}, {0.4f, 2, 30});
    ASSERT_TRUE(mesh->Build());
    std::vector<Vector3> corners;
    EXPECT_FALSE(mesh->FindPath({-4, 0, 0}, {4, 0, 0}, corners));

    wall->SetEnabled(false);
    // Disabling the collider alone leaves the graph as built. The area encloses the whole wall, so
    // all the tiles it had cut are rebuilt and the path is the straight 8 m again.
    mesh->UpdateGraphs(Bounds({0, 1, 0}, {1, 2, 30}));
    ASSERT_TRUE(mesh->FindPath({-4, 0, 0}, {4, 0, 0}, corners));
    EXPECT_NEAR(PathLength(corners), 8.0f, 0.1f);
}

TEST_F(NavigationMeshTest, ObstacleLayersBlockAndOtherLayersAreIgnored) {
    // The mesh lists layers by name while objects carry a number, so layer 9 needs its name before
    // Build.
    LayerMask::SetLayerName(9, "Blocking");
    mesh->obstacleLayers = {"Blocking"};
    // A low box: climbable on a walkable layer, blocking on an obstacle layer.
    BoxCollider* step = Box("Step", {0, 0.1f, 0}, {0.6f, 0.2f, 30}, 9);
    // Layer 5 is in neither list, so the path from x = 1 to 5 may run straight through this wall
    // at x = 3.
    Box("Ignored", {3, 1, 0}, {0.4f, 2, 30}, 5);
    ASSERT_TRUE(mesh->Build());
    std::vector<Vector3> corners;
    EXPECT_FALSE(mesh->FindPath({-4, 0, 0}, {4, 0, 0}, corners));
    EXPECT_TRUE(mesh->FindPath({1, 0, 0}, {5, 0, 0}, corners));

    // On a walkable layer the same step is climbed.
    step->gameObject()->SetLayer(0);
    mesh->Rescan();
    EXPECT_TRUE(mesh->FindPath({-4, 0, 0}, {4, 0, 0}, corners));
    LayerMask::SetLayerName(9, "");
}

TEST_F(NavigationMeshTest, NothingWalkableLeavesNoGraphAndQueriesFail) {
    // The floor is still there, but no collider counts as walkable any more.
    mesh->walkableLayers = {};
    EXPECT_FALSE(mesh->Build());
    EXPECT_FALSE(mesh->IsBuilt());
    std::vector<Vector3> corners;
    Vector3 point;
    EXPECT_FALSE(mesh->FindPath({0, 0, 0}, {1, 0, 0}, corners));
    EXPECT_FALSE(mesh->GetNearest({0, 0, 0}, 1.0f, point));
    // Without a graph a line counts as blocked, so a caller never takes a missing mesh for a clear
    // way.
    EXPECT_TRUE(mesh->Linecast({0, 0, 0}, {1, 0, 0}));
    // An obstacle is kept for the next build.
    EXPECT_GE(mesh->AddObstacle(Bounds({0, 0, 0}, {1, 1, 1})), 0);
}

// Uses the bare fixture, since the loaded scene brings its own floor and mesh.
class NavigationSceneTest : public testkit::EngineTest {};

TEST_F(NavigationSceneTest, ASceneWithANavigationMeshBuildsItsGraphAtStart) {
    WriteFile("scenes/Level.json", R"({"objects": [
        {"name": "Floor", "position": [0, -0.1, 0],
         "components": [ {"type": "BoxCollider", "size": [12, 0.2, 12]} ]},
        {"name": "Wall", "position": [0, 1, 0],
         "components": [ {"type": "BoxCollider", "size": [0.4, 2, 6]} ]},
        {"name": "Navigation", "components": [
            {"type": "NavigationMesh", "agentRadius": 0.4, "agentHeight": 1.7, "agentMaxClimb": 0.3,
             "agentMaxSlope": 40, "cellSize": 0.2, "cellHeight": 0.1, "tileSize": 32,
             "walkableLayers": ["Default"], "obstacleLayers": []} ]} ]})");
    ASSERT_TRUE(SceneManager::LoadScene("Level"));
    Frames(1);
    NavigationMesh* mesh = NavigationMesh::Active();
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->IsBuilt());
    // These values differ from the defaults of 0.3 and 64, so they can only have come from the
    // scene.
    EXPECT_FLOAT_EQ(mesh->agentRadius, 0.4f);
    EXPECT_EQ(mesh->tileSize, 32);
    std::vector<Vector3> corners;
    ASSERT_TRUE(mesh->FindPath({-3, 0, 0}, {3, 0, 0}, corners));
    // The straight line is 6 m; round the wall's end at z = 3 it is at least 2 * sqrt(18), about
    // 8.5 m.
    EXPECT_GT(PathLength(corners), 7.0f);
}

TEST_F(NavigationSceneTest, BrokenSettingsRefuseTheScene) {
    // Each round spoils one field and leaves the rest at their defaults, so that field alone must
    // make the load fail, before any frame runs.
    for (const char* field : {R"("agentRadius": -1)", R"("tileSize": 4)", R"("agentMaxSlope": 120)",
                              R"("cellSize": 0)"}) {
        WriteFile("scenes/Bad.json", std::string(R"({"objects": [ {"name": "N", "components": [
            {"type": "NavigationMesh", )") +
                                         field + "} ]} ]}");
        EXPECT_FALSE(SceneManager::LoadScene("Bad")) << field;
    }
}

}  // namespace
}  // namespace platform
