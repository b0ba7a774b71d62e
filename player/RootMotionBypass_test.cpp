/*
 * Checks that root motion reaches the actor's root only while the bypass is switched on. The
 * fixture writes a controller with one looping state that moves 2 units per second along z, and
 * the test steps the animator by hand.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/math/MathTesting.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "player/RootMotionBypass.h"

using namespace platform;
using game::RootMotionBypass;

namespace {

class RootMotionBypassTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AnimatorController::SetFolder(Root() / "controllers");
        WriteFile("controllers/Walker.json", R"({ "layers": [ { "name": "Base",
            "states": [ { "name": "Walk", "length": 1, "loop": true,
                          "rootMotionSpeed": [0, 0, 2] } ] } ] })");
    }
    void TearDown() override {
        // The folder is a static setting that outlasts the test, so it is put back.
        AnimatorController::SetFolder("assets/controllers");
        EngineTest::TearDown();
    }
};

}  // namespace

TEST_F(RootMotionBypassTest, RootMotionMovesTheActorRootOnlyWhileSwitchedOn) {
    GameObject* actor = GameObject::Create("Actor");
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetParent(actor->transform());
    auto* animator = model->AddComponent<Animator>();
    ASSERT_TRUE(animator->SetController("Walker"));
    animator->SetApplyRootMotion(true);
    // Added after the parenting, because the bypass picks the top of the hierarchy when it wakes.
    auto* bypass = model->AddComponent<RootMotionBypass>();
    EXPECT_EQ(bypass->RootParent(), actor->transform());

    animator->Update(0.5f);
    EXPECT_TRUE(mathtest::Near(actor->transform()->position(), Vector3::zero(), 1e-6f));
    EXPECT_TRUE(mathtest::Near(model->transform()->localPosition(), Vector3::zero(), 1e-6f))
        << "the bypass takes the root motion over from the animator";

    bypass->SetAutoApplyRootMotionMovement(true);
    animator->Update(0.5f);
    // 2 units per second for 0.5 s gives 1; the half second spent switched off is not made up.
    EXPECT_TRUE(mathtest::Near(actor->transform()->position(), Vector3(0, 0, 1), 1e-5f));
    EXPECT_TRUE(mathtest::Near(model->transform()->localPosition(), Vector3::zero(), 1e-6f));
}
