#include "platform/navigation/GridGraph.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/navigation/Seeker.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"

namespace platform {
namespace {

float PathLength(const std::vector<Vector3>& corners) {
    float length = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i)
        length += Vector3::Distance(corners[i - 1], corners[i]);
    return length;
}

// A 20 x 20 grid of 1 m nodes centred on the origin: node (x, z) has its
// centre at (x - 9.5, 0, z - 9.5).
class GridGraphTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* go = GameObject::Create("City Grid");
        go->SetActive(false);
        grid = go->AddComponent<GridGraph>();
        grid->width = 20;
        grid->depth = 20;
        grid->nodeSize = 1.0f;
        go->SetActive(true);
    }
    // A wall along x = 10 (world x 0.5) from z0 to z1, inclusive.
    void Wall(int z0, int z1) {
        for (int z = z0; z <= z1; ++z)
            grid->SetWalkable(10, z, false);
    }
    // Every segment of the path is clear of blocked nodes.
    void ExpectWalkable(const std::vector<Vector3>& corners) const {
        for (size_t i = 1; i < corners.size(); ++i)
            EXPECT_FALSE(grid->Linecast(corners[i - 1], corners[i])) << "segment " << i;
    }
    GridGraph* grid = nullptr;
};

TEST_F(GridGraphTest, APathIsStraightWhenClearAndGoesAroundAWallWithoutCuttingCorners) {
    ASSERT_EQ(GridGraph::Active(), grid);
    const Vector3 from(-5.2f, 0, 0.3f);
    const Vector3 to(5.4f, 0, 0.1f);
    std::vector<Vector3> corners;
    ASSERT_TRUE(grid->FindPath(from, to, corners));
    EXPECT_EQ(corners.size(), 2u) << "nothing in the way";

    Wall(3, 19);
    Wall(0, 1);
    // The only gap is the node (10, 2); a wall from the bottom edge to z = 1.
    ASSERT_TRUE(grid->FindPath(from, to, corners));
    EXPECT_EQ(corners.front(), from);
    EXPECT_EQ(corners.back(), to);
    EXPECT_GT(corners.size(), 2u);
    ExpectWalkable(corners);
    EXPECT_GT(PathLength(corners), Vector3::Distance(from, to));

    // A wall of nodes touching only at their corners (the diagonal x = z)
    // leaves no way through: stepping diagonally between two of them would
    // cut both their corners.
    for (int x = 0; x < 20; ++x) {
        for (int z = 0; z < 20; ++z)
            grid->SetWalkable(x, z, x != z);
    }
    const Vector3 below(5.5f, 0, -6.5f);  // node (15, 3)
    const Vector3 above(-6.5f, 0, 5.5f);  // node (3, 15)
    EXPECT_FALSE(grid->FindPath(below, above, corners));
    EXPECT_TRUE(corners.empty());
    EXPECT_TRUE(grid->Linecast(below, above));
    EXPECT_FALSE(grid->Linecast(below, {8.5f, 0, -8.5f})) << "along its own side";
}

TEST_F(GridGraphTest, AClosedWallHasNoPathUntilARescanOpensAGap) {
    Wall(0, 19);
    std::vector<Vector3> corners;
    EXPECT_FALSE(grid->FindPath({-4, 0, 0}, {4, 0, 0}, corners));
    // The layout's owner answers for the nodes; a gap at z = 15 after a
    // piece was removed there.
    std::set<std::pair<int, int>> blocked;
    for (int z = 0; z < 20; ++z) {
        if (z != 15)
            blocked.insert({10, z});
    }
    grid->SetWalkableProvider([&](int x, int z) { return blocked.count({x, z}) == 0; });
    const uint32_t before = grid->Version();
    grid->UpdateArea(10, 14, 10, 16);
    EXPECT_GT(grid->Version(), before);
    ASSERT_TRUE(grid->FindPath({-4, 0, 0}, {4, 0, 0}, corners));
    ExpectWalkable(corners);
    bool throughTheGap = false;
    for (const Vector3& c : corners)
        throughTheGap |= c.z > 4.0f;
    EXPECT_TRUE(throughTheGap);
}

TEST_F(GridGraphTest, ASideClosedBetweenWalkableNodesIsAWallToo) {
    // A fence on the sides between columns 9 and 10, from z = 0 to 17: every
    // node stays walkable.
    const auto fenced = [](int x, int z, int dx, int /*dz*/) {
        const bool across = (x == 9 && dx == 1) || (x == 10 && dx == -1);
        return !(across && z <= 17);
    };
    grid->SetCrossingProvider(fenced);
    const Vector3 from(-4, 0, -5);
    const Vector3 to(4, 0, -5);
    EXPECT_TRUE(grid->Linecast(from, to));
    std::vector<Vector3> corners;
    ASSERT_TRUE(grid->FindPath(from, to, corners));
    ExpectWalkable(corners);
    bool aroundTheEnd = false;
    for (const Vector3& c : corners)
        aroundTheEnd |= c.z > 8.0f;
    EXPECT_TRUE(aroundTheEnd) << "around the fence's open end";

    grid->SetCrossingProvider(nullptr);
    EXPECT_FALSE(grid->Linecast(from, to));
}

TEST_F(GridGraphTest, EndsOnBlockedNodesMoveToTheNearestWalkableNode) {
    for (int x = 12; x <= 14; ++x) {
        for (int z = 9; z <= 11; ++z)
            grid->SetWalkable(x, z, false);
    }
    // (3.5, 0, 1.5) is the middle of the blocked block; its nearest open
    // nodes are one node away.
    Vector3 nearest;
    ASSERT_TRUE(grid->GetNearest({3.5f, 0, 0.5f}, 5.0f, nearest));
    int x = 0, z = 0;
    ASSERT_TRUE(grid->NodeAt(nearest, x, z));
    EXPECT_TRUE(grid->IsWalkable(x, z));
    EXPECT_NEAR(Vector3::Distance(nearest, {3.5f, 0, 0.5f}), 2.0f, 0.01f);
    EXPECT_FALSE(grid->GetNearest({3.5f, 0, 0.5f}, 1.0f, nearest)) << "none within a metre";

    std::vector<Vector3> corners;
    ASSERT_TRUE(grid->FindPath({-6, 0, 0.5f}, {3.5f, 0, 0.5f}, corners));
    ASSERT_TRUE(grid->NodeAt(corners.back(), x, z));
    EXPECT_TRUE(grid->IsWalkable(x, z));
    EXPECT_FALSE(grid->IsWalkable(-1, 0)) << "outside the grid nothing is walkable";
}

TEST_F(GridGraphTest, ASeekerInASceneWithoutAMeshAsksTheGridGraph) {
    Wall(0, 17);
    auto* seeker = GameObject::Create("Walker")->AddComponent<Seeker>();
    Path delivered;
    bool done = false;
    seeker->StartPath({-4, 0, -5}, {4, 0, -5}, [&](const Path& path) {
        delivered = path;
        done = true;
    });
    Frames(2);
    ASSERT_TRUE(done);
    ASSERT_FALSE(delivered.error);
    EXPECT_GT(delivered.vectorPath.size(), 2u) << "around the wall's open end";
}

TEST_F(GridGraphTest, SettingsThatMakeNoGridAreRefused) {
    LogCapture log;
    grid->width = 0;
    EXPECT_FALSE(grid->Resize());
    EXPECT_TRUE(log.Contains(LogType::Error, "GridGraph"));
    std::vector<Vector3> corners;
    EXPECT_FALSE(grid->FindPath({0, 0, 0}, {1, 0, 1}, corners));
    EXPECT_TRUE(grid->Linecast({0, 0, 0}, {1, 0, 1}));
}

}  // namespace
}  // namespace platform
