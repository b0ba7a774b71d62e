#include <gtest/gtest.h>

#include "platform/animation/SpringBone.h"
#include "platform/math/MathTesting.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"

using namespace platform;

namespace {

// Carrier / Anchor (the spring) / Bone / Tip: a chain hanging 1 m down.
class SpringBoneTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        carrier = GameObject::Create("Carrier");
        anchor = Link(carrier, "Anchor", Vector3(0, 2, 0));
        bone = Link(anchor, "Bone", Vector3(0, -0.5f, 0));
        Link(bone, "Tip", Vector3(0, -0.5f, 0));
        spring = anchor->AddComponent<SpringBone>();
        spring->SetStiffness(0.2f);
        spring->SetDamping(0.2f);
    }
    GameObject* Link(GameObject* parent, const char* name, Vector3 local) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->SetLocalPosition(local);
        return go;
    }
    // Degrees the anchor's bone is swung away from hanging straight down.
    float Swing() const {
        return Vector3::Angle(anchor->transform()->rotation() * Vector3::down(), Vector3::down());
    }

    GameObject* carrier = nullptr;
    GameObject* anchor = nullptr;
    GameObject* bone = nullptr;
    SpringBone* spring = nullptr;
};

}  // namespace

TEST_F(SpringBoneTest, ChainSwingsBehindItsCarrierAndSettlesBackToRest) {
    spring->SetUp();
    ASSERT_EQ(spring->Chain().size(), 3u);
    Frames(3);
    EXPECT_LT(Swing(), 0.01f) << "a chain at rest stays at rest";

    carrier->transform()->SetPosition(Vector3(0.3f, 0, 0));
    Frames(1);
    const float first = Swing();
    EXPECT_GT(first, 5.0f) << "the ends lag behind the move";
    EXPECT_LT(anchor->transform()->Find("Bone")->position().x, 0.3f);

    Frames(300);
    EXPECT_LT(Swing(), 0.5f) << "and swing back to rest";
    EXPECT_NEAR(Vector3::Distance(bone->transform()->position(), anchor->transform()->position()),
                0.5f, 1e-4f)
        << "bones keep their lengths";
}

TEST_F(SpringBoneTest, SwitchedOffItRestsAndSetUpAfterAMoveDropsTheStalePositions) {
    spring->SetUp();
    carrier->transform()->SetPosition(Vector3(1, 0, 0));
    Frames(1);
    ASSERT_GT(Swing(), 5.0f);
    spring->SetEnabled(false);
    EXPECT_LT(Swing(), 0.01f) << "switched off, the chain shows its rest pose";
    carrier->transform()->SetPosition(Vector3(2, 0, 0));
    Frames(3);
    EXPECT_LT(Swing(), 0.01f) << "and does not move";

    spring->SetEnabled(true);  // switching on sets it up where it now is
    Frames(1);
    EXPECT_LT(Swing(), 0.01f);

    // Teleported to a new anchor: set up again, it does not whip.
    anchor->transform()->SetParent(nullptr, false);
    anchor->transform()->SetPosition(Vector3(10, 2, 10));
    spring->SetUp();
    Frames(5);
    EXPECT_LT(Swing(), 0.01f);

    spring->SetGravity(Vector3(0, 0, 50));  // a wind along z
    Frames(30);
    EXPECT_GT(Swing(), 1.0f);
    spring->ResetPose();
    EXPECT_LT(Swing(), 0.01f);
}
