#include "player/HumanController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/log/Debug.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene/ObjectTemplate.h"
#include "player/HumanControllerTestRig.h"

namespace game {
namespace {

using Lock = BaseMovementController::LockAction;
using platform::Quaternion;
using platform::Vector3;
using testing::HumanControllerTest;

// --- Aiming time ---------------------------------------------------------------

class HumanAimingTest : public HumanControllerTest {
protected:
    void SetUp() override {
        HumanControllerTest::SetUp();
        Build();
    }
    // Holds the aim input for `frames` frames, then releases it, and returns
    // how long aiming went on after the last held frame.
    float HoldThenRelease(int frames) {
        input->SetIsAiming(true);
        Frames(frames, kFrame);
        input->SetIsAiming(false);
        for (int k = 1; k <= 100; ++k) {
            Frames(1, kFrame);
            if (!controller->IsAiming().first)
                return static_cast<float>(k) * kFrame;
        }
        return 100.0f;
    }
};

TEST_F(HumanAimingTest, HeldTimeGrowsOncePerFrameHoweverOftenItIsAsked) {
    input->SetIsAiming(true);
    Stick(0.0f, 1.0f);  // the speed module asks as well while moving
    for (int frame = 0; frame < 15; ++frame) {
        Frames(1, kFrame);
        for (int ask = 0; ask < 3; ++ask)  // flashlight, weapon sequence, ...
            EXPECT_EQ(controller->IsAiming(), std::make_pair(true, true));
    }
    EXPECT_NEAR(controller->TotalAimingTime(), 0.3f, 1e-4f)
        << "0.3 s of holding, not 0.3 s times the number of queries";
    input->SetIsAiming(false);
    Frames(1, kFrame);
    EXPECT_FALSE(controller->IsAiming().first) << "a short press ends aiming at once";
}

TEST_F(HumanAimingTest, ReleasingKeepsAimingForAWindowThatGrowsWithTheHeldTime) {
    struct Case {
        int heldFrames;
        float window;  // keep time 0.6: a quarter at 0.75 s held, all of it from 1.35 s
    };
    const Case cases[] = {{35, 0.0f}, {50, 0.3375f}, {75, 0.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heldFrames);
        platform::Engine::Reset();
        Build();
        const float lasted = HoldThenRelease(c.heldFrames);
        EXPECT_NEAR(lasted, c.window, kFrame + 1e-3f);
        EXPECT_NEAR(controller->TotalAimingTime(),
                    c.window > 0.0f ? 0.0f : static_cast<float>(c.heldFrames) * kFrame, 1e-4f)
            << "a window that runs out clears the held time";
    }
}

TEST_F(HumanAimingTest, ShortPressesAddUpUntilAWindowRunsOut) {
    EXPECT_NEAR(HoldThenRelease(25), kFrame, 1e-4f) << "0.5 s: ends at once";
    EXPECT_NEAR(controller->TotalAimingTime(), 0.5f, 1e-4f) << "releasing keeps the held time";
    EXPECT_NEAR(HoldThenRelease(25), 0.3375f, kFrame + 1e-3f) << "0.5 + 0.5 s held";
}

TEST_F(HumanAimingTest, CrouchingOrAnAimingLockStopsAimingAndClearsTheTime) {
    input->SetIsAiming(true);
    Frames(10, kFrame);
    input->SetIsCrouching(true);
    EXPECT_EQ(controller->IsAiming(), std::make_pair(false, false));
    EXPECT_EQ(controller->TotalAimingTime(), 0.0f);
    input->SetIsCrouching(false);

    controller->SetAimOverrideLock(true);
    input->SetIsAiming(false);
    EXPECT_EQ(controller->IsAiming(), std::make_pair(true, false)) << "aims as if held";
    controller->SetAimOverrideLock(false);
}

TEST_F(HumanControllerTest, CrouchingMakesTheSurvivorASmallTargetUntilItStandsUp) {
    withVisualTarget = true;
    Build();
    Stick(0.0f, 1.0f);
    const std::pair<bool, VisualSizes> steps[] = {
        {true, VisualSizes::Small}, {false, VisualSizes::Normal}, {true, VisualSizes::Small}};
    for (const auto& [crouching, size] : steps) {
        SCOPED_TRACE(crouching);
        input->SetIsCrouching(crouching);
        Frames(2, kFrame);
        EXPECT_EQ(visualTarget->CurrentVisualSize(), size);
    }
}

// --- Locks -----------------------------------------------------------------------

class HumanLocksTest : public HumanControllerTest {
protected:
    void SetUp() override {
        HumanControllerTest::SetUp();
        Build();
        Stick(0.0f, 1.0f);
        Frames(50, kFrame);
        ASSERT_GT(HorizontalVelocity().magnitude(), 3.9f);
    }
};

TEST_F(HumanLocksTest, MovementLocksAreCountedAndStopTheBodyAtOnce) {
    body->SetVelocity({0.0f, -1.0f, 4.0f});
    controller->LockApplyMovement(Lock::Lock);
    controller->LockApplyMovement(Lock::Lock);
    EXPECT_EQ(body->velocity(), Vector3(0.0f, -1.0f, 0.0f)) << "only the vertical speed is kept";
    EXPECT_EQ(controller->DesiredVelocity(), Vector3::zero());
    controller->LockApplyMovement(Lock::Unlock);
    Frames(5, kFrame);
    EXPECT_EQ(HorizontalVelocity(), Vector3::zero()) << "one holder is left";
    controller->LockApplyMovement(Lock::Unlock);
    Frames(2, kFrame);
    EXPECT_GT(HorizontalVelocity().z, 3.9f);
}

TEST_F(HumanLocksTest, AnimatorLocksResetTheLocomotionParametersUntilTheLastRelease) {
    ASSERT_TRUE(animator->GetBool("Moving"));
    ASSERT_GT(animator->GetFloat("ZVelocity"), 0.5f);
    animator->SetFloat("SpeedMultiplier", 1.3f);
    controller->LockAnimatorMovement(Lock::Lock);
    controller->LockAnimatorMovement(Lock::Lock);
    EXPECT_FALSE(animator->GetBool("Moving"));
    EXPECT_EQ(animator->GetFloat("SpeedMultiplier"), 1.0f);
    controller->LockAnimatorMovement(Lock::Unlock);
    Frames(3, kFrame);
    EXPECT_FALSE(animator->GetBool("Moving")) << "no parameters while one holder is left";
    controller->LockAnimatorMovement(Lock::Unlock);
    Frames(1, kFrame);
    EXPECT_TRUE(animator->GetBool("Moving"));
}

TEST_F(HumanLocksTest, AimingLocksAreCounted) {
    input->SetIsAiming(true);
    Frames(5, kFrame);
    controller->LockAiming(Lock::Lock);
    controller->LockAiming(Lock::Lock);
    controller->LockAiming(Lock::Unlock);
    Frames(2, kFrame);
    EXPECT_FALSE(controller->IsAiming().first);
    EXPECT_FALSE(animator->GetBool("Aiming"));
    EXPECT_EQ(controller->TotalAimingTime(), 0.0f);
    controller->LockAiming(Lock::Unlock);
    Frames(1, kFrame);
    EXPECT_TRUE(animator->GetBool("Aiming"));
}

TEST_F(HumanLocksTest, RotationLocksHoldTheBodyAndEveryReleaseTakesItsFacing) {
    const Quaternion before = body->rotation();
    controller->LockApplyRotation(Lock::Lock);
    controller->LockApplyRotation(Lock::Lock);
    Stick(1.0f, 0.0f);  // wants to face +x
    Frames(10, kFrame);
    EXPECT_EQ(body->rotation(), before);
    controller->LockApplyRotation(Lock::Unlock);
    EXPECT_EQ(controller->TargetRotation(), body->rotation())
        << "even a release that leaves a holder";
    controller->LockApplyRotation(Lock::Unlock);
    Frames(10, kFrame);
    EXPECT_GT(Vector3::Dot(survivor->transform()->forward(), Vector3::right()), 0.99f);
}

TEST_F(HumanLocksTest, OverridesReplaceTheStepsOfTheFrame) {
    controller->ToggleRigidbodyVelocityOverride(true);
    controller->SetRigidbodyVelocityOverride({0.0f, 0.0f, -2.0f});
    controller->ToggleRigidbodyRotationOverride(true);
    const Quaternion turned = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    controller->OverrideTargetRotation(turned);
    Frames(60, kFrame);
    EXPECT_NEAR(HorizontalVelocity().z, -2.0f, 1e-4f);
    EXPECT_GT(Quaternion::Dot(body->rotation(), turned), 0.9999f);

    controller->ToggleRigidbodyVelocityOverride(false);
    controller->ToggleRigidbodyRotationOverride(false);
    controller->SetOverrideMovementDirection({-1.0f, 0.0f, 0.0f});
    controller->LockOverrideDirection(Lock::Lock);
    Frames(2, kFrame);
    EXPECT_EQ(controller->MovementDirection(), Vector3(-1.0f, 0.0f, 0.0f))
        << "the imposed direction wins over the stick";
}

TEST_F(HumanLocksTest, ANotANumberVelocityIsLoggedAndTheBodyIsStopped) {
    platform::LogCapture log;
    controller->ToggleRigidbodyVelocityOverride(true);
    controller->SetRigidbodyVelocityOverride({std::nanf(""), 0.0f, 1.0f});
    Frames(1, kFrame);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "NaN value detected: "));
    EXPECT_EQ(body->velocity(), Vector3::zero());
    EXPECT_EQ(controller->DesiredVelocity(), Vector3::zero());
}

// --- Turning in place, animator ---------------------------------------------------------

class HumanTurnTest : public HumanControllerTest {
protected:
    void SetUp() override {
        HumanControllerTest::SetUp();
        Build();
        controller->ToggleCalculateAimDirection(true);
        input->SetIsAiming(true);
    }
    void AimAt(float x, float z) { input->SetAimAxisInput({x, z}); }
    Vector3 TargetForward() const { return controller->TargetRotation() * Vector3::forward(); }
};

TEST_F(HumanTurnTest, AnAimFarToTheSideTurnsANinetyDegreeStep) {
    struct Case {
        float x, z;
        int selector;
        float turnedDot;  // of the new target forward with the old forward
    };
    // 120 degrees to the right, 120 to the left, 170 to the right.
    const Case cases[] = {
        {0.866f, -0.5f, 1, 0.0f}, {-0.866f, -0.5f, -1, 0.0f}, {0.17f, -0.985f, 2, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        platform::Engine::Reset();
        Build();
        controller->ToggleCalculateAimDirection(true);
        input->SetIsAiming(true);
        AimAt(c.x, c.z);
        Frames(1, kFrame);
        EXPECT_EQ(animator->GetInteger("AimTurnSelector"), c.selector);
        EXPECT_NEAR(Vector3::Dot(TargetForward(), Vector3::forward()), c.turnedDot, 1e-4f);
        EXPECT_GT(Vector3::Dot(TargetForward(), controller->AimDirection()), 0.5f)
            << "the step turns toward the aim";
        EXPECT_TRUE(animator->GetBool("AimTurn"));
        EXPECT_TRUE(animator->GetBool("Aiming"));
    }
}

TEST_F(HumanTurnTest, TurnsComeNoSoonerThanAQuarterSecondAndTheAnimationOncePer0_7s) {
    controller->LockApplyRotation(Lock::Lock);  // the body keeps facing +z
    AimAt(0.866f, -0.5f);
    Frames(1, kFrame);
    ASSERT_EQ(animator->GetInteger("AimTurnSelector"), 1);
    animator->SetBool("AimTurn", false);  // the animation took it

    AimAt(-0.866f, -0.5f);
    Frames(10, kFrame);  // 0.2 s
    EXPECT_EQ(animator->GetInteger("AimTurnSelector"), 1) << "too soon for another turn";
    Frames(3, kFrame);
    EXPECT_EQ(animator->GetInteger("AimTurnSelector"), -1);
    EXPECT_FALSE(animator->GetBool("AimTurn")) << "the turn animation waits 0.7 s";
    Frames(13, kFrame);  // the turn at 0.52 s is still too soon for it
    EXPECT_FALSE(animator->GetBool("AimTurn"));
    Frames(13, kFrame);  // the turn at 0.78 s plays it
    EXPECT_TRUE(animator->GetBool("AimTurn"));

    AimAt(0.1f, 1.0f);
    Frames(1, kFrame);
    EXPECT_FALSE(animator->GetBool("AimTurn")) << "an aim ahead ends the turn";
}

TEST_F(HumanTurnTest, ASidewaysInputMovesTheBodyButLeavesMovingFalse) {
    input->SetIsAiming(false);
    controller->LockApplyRotation(Lock::Lock);
    Stick(1.0f, 0.0f);
    Frames(30, kFrame);
    EXPECT_GT(HorizontalVelocity().x, 3.0f);
    EXPECT_FALSE(animator->GetBool("Moving"));
    EXPECT_GT(animator->GetFloat("XVelocity"), 0.5f);
    EXPECT_GT(controller->AccumulatedMovingTime(), 0.5f);
}

// --- Set-up and the slope limit --------------------------------------------------------

class HumanSetUpTest : public HumanControllerTest {};

TEST_F(HumanSetUpTest, TheControllerRunsOnlyOnceInitializedAndWithItsParts) {
    Build({}, false);
    EXPECT_FALSE(controller->enabled()) << "off until the survivor sets it up";
    body->SetUseGravity(true);
    platform::LogCapture log;
    controller->Initialize(input, nullptr, body, nullptr);
    EXPECT_TRUE(controller->enabled());
    EXPECT_FALSE(body->useGravity()) << "the ground snap replaces the body's gravity";
    EXPECT_TRUE(log.Contains("must have its gravity off"));

    platform::GameObject* bare = platform::GameObject::Create("Bare");
    auto* bareController = bare->AddComponent<HumanController>();
    bareController->Initialize(nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(bareController->enabled());
    EXPECT_TRUE(log.Contains("[ERROR] Can't find rigidbody in Bare"));
    bare->AddComponent<platform::Rigidbody>();
    bareController->Initialize(nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(bareController->enabled());
    EXPECT_TRUE(log.Contains("[ERROR] Can't fin animation in Bare"));
}

class HumanSlopeTest : public HumanControllerTest {
protected:
    static constexpr int kWallLayer = 9;
    void SetUp() override {
        HumanControllerTest::SetUp();
        Build();
        body->SetConstraints(platform::RigidbodyConstraints::FreezeRotation);
        auto* capsule = survivor->AddComponent<platform::CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.8f);
        controller->SetFloorLayerMask(1 << kWallLayer);
        // A ramp leaning 60 degrees, its face toward the survivor at x < 1.
        platform::GameObject* ramp = platform::GameObject::Create("Ramp");
        ramp->SetLayer(kWallLayer);
        ramp->AddComponent<platform::BoxCollider>()->SetSize({1.0f, 10.0f, 40.0f});
        ramp->transform()->SetPosition({1.5f, 0.0f, 0.0f});
        ramp->transform()->SetEulerAngles({0.0f, 0.0f, -30.0f});
        faceNormal = -ramp->transform()->right();
    }
    Vector3 faceNormal;
};

TEST_F(HumanSlopeTest, WalkingIntoATooSteepRampSlidesAlongItAndWalkingAwayReleases) {
    ASSERT_LT(Vector3::Dot(faceNormal, Vector3::up()), 0.7f) << "steeper than 45 degrees";
    Stick(0.7071f, 0.7071f);  // into the ramp and along it
    ASSERT_TRUE(
        platform::Engine::RunUntil([&] { return controller->OverSlopeLimit(); }, 200, kFrame));
    Frames(5, kFrame);
    EXPECT_TRUE(controller->OverSlopeLimit());
    const Vector3 v = HorizontalVelocity();
    const Vector3 n = Vector3(faceNormal.x, 0.0f, faceNormal.z).normalized();
    EXPECT_NEAR(Vector3::Dot(v, n), 0.0f, 0.05f) << "nothing into the ramp";
    EXPECT_GT(v.z, 2.0f) << "the share along the ramp is kept";

    Stick(-1.0f, 0.0f);
    Frames(5, kFrame);
    EXPECT_FALSE(controller->OverSlopeLimit());
    EXPECT_LT(HorizontalVelocity().x, -0.5f);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(HumanSetUpTest, TheMovementSettingsComeFromTheSurvivorsTemplate) {
    WriteFile("templates/Mover.json", R"({ "name": "Mover", "components": [
        { "type": "Rigidbody", "useGravity": false },
        { "type": "StoppingPowerController", "m_timeToStartReducing": 0.2,
          "m_timeToBackToNormal": 0.5, "m_minStoppingMultiplier": 0.3,
          "m_hitReactionOnReachingMaxStopping": "KnockDown" },
        { "type": "HumanControllerMovementSpeed", "m_walkSpeed": 1.2, "m_deceleration": 10,
          "m_enableSprint": false, "m_backMovementModifierCurve": [[-1, 1], [1, 0]] },
        { "type": "HumanController", "m_rotationSpeed": 50, "m_maxSlopeAngle": 60,
          "m_useRotationAnimations": false, "floorLayerMask": 512 } ] })");
    platform::LogCapture log;
    platform::GameObject* mover = platform::Instantiate("Mover");
    ASSERT_NE(mover, nullptr);
    EXPECT_FALSE(log.Contains(platform::LogType::Error, "")) << "every field is known";
    auto* stoppingPower = mover->GetComponent<StoppingPowerController>();
    EXPECT_EQ(stoppingPower->MinStoppingMultiplier(), 0.3f);
    EXPECT_EQ(stoppingPower->HitReactionOnReachingMaxStopping(), HitForceTypes::KnockDown);
    auto* moverSpeed = mover->GetComponent<HumanControllerMovementSpeed>();
    EXPECT_EQ(moverSpeed->m_walkSpeed, 1.2f);
    EXPECT_FALSE(moverSpeed->m_enableSprint);
    EXPECT_EQ(moverSpeed->m_backMovementModifierCurve.Evaluate(-1.0f), 1.0f);
    auto* moverController = mover->GetComponent<HumanController>();
    EXPECT_EQ(moverController->m_maxSlopeAngle, 60.0f);
    EXPECT_FALSE(moverController->m_useRotationAnimations);
    EXPECT_FALSE(moverController->enabled()) << "waits for the survivor's set-up";
}

}  // namespace
}  // namespace game
