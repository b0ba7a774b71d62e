#include "platform/navigation/NavmeshCut.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/navigation/NavigationMesh.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/testing/EngineFixture.h"

namespace platform {
namespace {

// A wall across a 20 x 20 m floor with a 2 m doorway in its middle, and a cut
// that fills the doorway while it is enabled.
class NavmeshCutTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Box({0, -0.1f, 0}, {20, 0.2f, 20});
        Box({0, 1, -5.5f}, {0.4f, 2, 9});
        Box({0, 1, 5.5f}, {0.4f, 2, 9});
        GameObject* doorway = GameObject::Create("Doorway");
        doorway->SetActive(false);
        doorway->transform()->SetPosition({0, 1, 0});
        cut = doorway->AddComponent<NavmeshCut>();
        cut->size = {0.4f, 2, 2};
        doorway->SetActive(true);
        mesh = GameObject::Create("Navigation")->AddComponent<NavigationMesh>();
        Frames(1);
    }
    static void Box(Vector3 position, Vector3 size) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(size);
    }
    bool PathThrough() const {
        std::vector<Vector3> corners;
        return mesh->FindPath({-4, 0, 0}, {4, 0, 0}, corners);
    }
    NavmeshCut* cut = nullptr;
    NavigationMesh* mesh = nullptr;
};

TEST_F(NavmeshCutTest, AnEnabledCutClosesTheDoorwayAndADisabledOneOpensIt) {
    ASSERT_TRUE(mesh->IsBuilt());
    EXPECT_TRUE(cut->IsCutting()) << "cut before the mesh existed, applied when it was built";
    EXPECT_FALSE(PathThrough()) << "the wall's only opening is closed";
    cut->SetEnabled(false);
    EXPECT_FALSE(cut->IsCutting());
    EXPECT_TRUE(PathThrough());
    cut->SetEnabled(true);
    EXPECT_FALSE(PathThrough());
}

TEST_F(NavmeshCutTest, AMovedCutFollowsItsObjectOnTheNextFrame) {
    ASSERT_FALSE(PathThrough());
    const Vector3 across(-3, 0, 4);
    const Vector3 back(-3, 0, -4);
    ASSERT_FALSE(mesh->Linecast(across, back)) << "open floor before the move";
    // Placed 3 m aside, as a spawn point places its chest after making it:
    // the doorway opens, and the new place is closed.
    cut->transform()->SetPosition({-3, 1, 0});
    Frames(1);
    EXPECT_TRUE(cut->IsCutting());
    EXPECT_TRUE(PathThrough());
    EXPECT_TRUE(mesh->Linecast(across, back));
}

}  // namespace
}  // namespace platform
