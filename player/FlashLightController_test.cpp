/*
 * Runs the flashlight on the survivor from the shared human controller rig and checks its
 * position, rotation and scale after a number of frames. The light carries the component itself
 * and sets no paths, so the fallbacks in Awake choose the light, its anchor and the player.
 */
#include "player/FlashLightController.h"

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "player/HumanControllerTestRig.h"

namespace game {
namespace {

using platform::Quaternion;
using platform::Vector3;
using testing::HumanControllerTest;

class FlashLightControllerTest : public HumanControllerTest {
protected:
    void Make(bool initialize = true) {
        Build({}, initialize);
        platform::GameObject* light = platform::GameObject::Create("Flashlight");
        // Parented before the component is added, so that Awake finds the survivor as the light's
        // parent and takes it as the anchor.
        light->transform()->SetParent(survivor->transform(), false);
        flashlight = light->AddComponent<FlashLightController>();
    }
    Quaternion LocalRotation() const { return flashlight->transform()->localRotation(); }
    FlashLightController* flashlight = nullptr;
};

TEST_F(FlashLightControllerTest, TheLightEasesToItsOffsetAndSnapsWhenFarAway) {
    Make();
    platform::Transform* light = flashlight->transform();
    light->SetLocalPosition({1.0f, 0.0f, 0.0f});
    Frames(1, kFrame);
    // With speed 1 and a target of 0, one ease from 1 leaves 1 - dt.
    EXPECT_NEAR(light->localPosition().x, 1.0f - kFrame, 1e-4f) << "eased by dt x speed";

    light->SetLocalPosition({0.0f, 0.0f, 4.0f});  // beyond sqrt(10)
    Frames(1, kFrame);
    EXPECT_NEAR(light->localPosition().z, 0.0f, 1e-5f);
}

TEST_F(FlashLightControllerTest, AimingTurnsTheLightTowardTheAimAndStillingTurnsItBack) {
    Make();
    input->SetIsAiming(true);
    const Quaternion aimed = Quaternion::LookRotation(Vector3::right());
    // Each frame closes only a part of the remaining angle, so many frames are needed to come
    // within the 2 degrees.
    for (int i = 0; i < 400; ++i) {
        controller->OverrideAimDirection(Vector3::right());
        Frames(1, kFrame);
    }
    EXPECT_LT(Quaternion::Angle(flashlight->transform()->rotation(), aimed), 2.0f)
        << "in the world, whichever way the body has turned";

    input->SetIsAiming(false);
    Frames(400, kFrame);
    EXPECT_LT(Quaternion::Angle(LocalRotation(), Quaternion::identity()), 2.0f)
        << "neither aiming nor moving: back to the rest rotation";
}

TEST_F(FlashLightControllerTest, ANearObstacleShortensTheCone) {
    Make();
    platform::GameObject* wall = platform::GameObject::Create("Wall");
    wall->AddComponent<platform::BoxCollider>()->SetSize({10.0f, 10.0f, 1.0f});
    wall->transform()->SetPosition({0.0f, 1.0f, 3.0f});  // face at 2.5 m
    Frames(300, kFrame);
    EXPECT_NEAR(flashlight->NearestObstacle(), 2.5f, 0.05f);
    // The default cone distance is 5, so 2.5 / 5 gives half size; the 300 frames let the damped
    // scale settle there.
    EXPECT_NEAR(flashlight->transform()->localScale().x, 0.5f, 0.02f);
}

TEST_F(FlashLightControllerTest, NothingMovesBeforeTheHumanControllerIsInitialised) {
    Make(false);
    platform::Transform* light = flashlight->transform();
    light->SetLocalPosition({1.0f, 0.0f, 0.0f});
    flashlight->SetNearestObstacle(0.0f);
    Frames(5, kFrame);
    // Exact comparison is fine here: LateUpdate returns before it writes to the light, so the
    // values are the ones set above.
    EXPECT_EQ(light->localPosition().x, 1.0f);
    EXPECT_EQ(light->localScale().x, 1.0f);
}

}  // namespace
}  // namespace game
