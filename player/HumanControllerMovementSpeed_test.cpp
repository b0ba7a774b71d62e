#include "player/HumanControllerMovementSpeed.h"

#include <gtest/gtest.h>

#include "platform/math/AnimationCurve.h"
#include "player/HumanControllerTestRig.h"

namespace game {
namespace {

using testing::HumanControllerTest;
using testing::SpeedStats;

class MovementSpeedTest : public HumanControllerTest {};

// Stats: Speed 4, aiming 3 forward and 2 backward, crouch 2.5, sprint 6.
TEST_F(MovementSpeedTest, StickInputsGiveTheSpeedOfTheirRuleAfterAcceleration) {
    struct Case {
        const char* name;
        float stickX, stickY;
        bool aim, crouch;
        float clamp;  // 0: no cap
        float seconds;
        float afterOneFrame;  // acceleration 5 m/s² from rest
        float settled;
    };
    const Case cases[] = {
        {"walk caps at the walk speed", 0.0f, 0.5f, false, false, 0, 2.0f, 0.1f, 1.5f},
        {"run reaches the Speed stat", 0.0f, 1.0f, false, false, 0, 2.0f, 0.1f, 4.0f},
        {"aim while walking forward", 0.0f, 0.5f, true, false, 0, 2.0f, 0.1f, 1.0f},
        {"aim while walking backward", 0.0f, -0.5f, true, false, 0, 2.0f, 0.1f, 0.5f},
        {"aim while running", 0.0f, 1.0f, true, false, 0, 2.0f, 0.1f, 3.0f},
        {"crouch while walking", 0.5f, 0.0f, false, true, 0, 2.0f, 0.1f, 0.5f},
        {"crouch while running", 0.0f, 1.0f, false, true, 0, 2.0f, 0.1f, 2.5f},
        {"sprint after 3 s of running", 0.0f, 1.0f, false, false, 0, 5.0f, 0.1f, 6.0f},
        {"the cap holds the run", 0.0f, 1.0f, false, false, 2.0f, 2.0f, 0.1f, 2.0f},
        {"a diagonal walk stick", 0.4f, 0.4f, false, false, 0, 2.0f, 0.1f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Engine::Reset();
        Build();
        // Fully the backward speed once the stick points half back.
        speed->m_backMovementModifierCurve =
            platform::AnimationCurve::Linear(-0.5f, 1.0f, 0.5f, 0.0f);
        if (c.clamp > 0.0f)
            speed->ToggleClampSpeed(true, c.clamp);
        input->SetIsAiming(c.aim);
        input->SetIsCrouching(c.crouch);
        Stick(c.stickX, c.stickY);
        Frames(1, kFrame);
        EXPECT_NEAR(controller->CurrentMoveSpeed(), c.afterOneFrame, 1e-4f);
        Frames(static_cast<int>(c.seconds / kFrame) - 1, kFrame);
        EXPECT_NEAR(controller->CurrentMoveSpeed(), c.settled, 1e-4f);
        EXPECT_NEAR(HorizontalVelocity().magnitude(), c.settled, 1e-3f)
            << "the body moves at the speed of the frame";
        EXPECT_EQ(controller->TotalAimingTime() > 0.0f, c.aim && !c.crouch)
            << "crouching cancels aiming";
    }
}

TEST_F(MovementSpeedTest, ReleasingTheStickDeceleratesAlongTheLastDirection) {
    Build();
    Stick(1.0f, 0.0f);
    Frames(100, kFrame);
    ASSERT_NEAR(controller->CurrentMoveSpeed(), 4.0f, 1e-4f);
    Stick(0.0f, 0.0f);
    Frames(5, kFrame);  // 15 m/s² for 0.1 s
    EXPECT_NEAR(controller->CurrentMoveSpeed(), 2.5f, 1e-4f);
    EXPECT_GT(HorizontalVelocity().x, 2.4f) << "it glides on along +x";
    EXPECT_FALSE(controller->Moving());
    Frames(20, kFrame);
    EXPECT_EQ(controller->CurrentMoveSpeed(), 0.0f);
}

TEST_F(MovementSpeedTest, TheSprintStartsPartWayUpItsCurveAndAnySlowDownResetsIt) {
    Build();
    Stick(0.0f, 1.0f);
    Frames(149, kFrame);  // just under 3 s of running: not yet past the start
    EXPECT_NEAR(speed->TargetSpeed(), 4.0f, 1e-4f);
    Frames(2, kFrame);
    const float w = speed->m_sprintAccelerationCurve.Evaluate(speed->CurrentSprintTime() / 3.7f);
    EXPECT_GT(w, 0.5f) << "read at the whole running time over 3.7 s";
    EXPECT_NEAR(speed->TargetSpeed(), 4.0f + w * 2.0f, 1e-4f);

    stopping->IncreaseStoppingForce(10.0f);
    Frames(1, kFrame);
    EXPECT_EQ(speed->CurrentSprintTime(), 0.0f);
    EXPECT_NEAR(speed->TargetSpeed(), 4.0f, 1e-4f);
}

TEST_F(MovementSpeedTest, ACustomSpeedSkipsAccelerationButNotStoppingPowerOrTheGeneralModifier) {
    SpeedStats stats;
    stats.general = 1.0f;
    Build(stats);
    stopping->IncreaseStoppingForce(50.0f);
    speed->SetCustomMovementSpeed(4.0f);
    Stick(0.0f, 1.0f);
    Frames(1, kFrame);
    EXPECT_NEAR(speed->CurrentSpeed(), 4.0f, 1e-5f);
    EXPECT_NEAR(controller->CurrentMoveSpeed(), 4.0f * stopping->CurrentStoppingForce(), 1e-4f);
    EXPECT_LT(controller->CurrentMoveSpeed(), 2.1f);
    speed->CancelCustomMovementSpeed();
    EXPECT_EQ(speed->CustomMovementSpeed(), 1.0f);
}

TEST_F(MovementSpeedTest, TheCapOffIs9999NotTheConstructionValue) {
    Build();
    EXPECT_EQ(speed->ClampSpeed(), 99999.0f);
    speed->ToggleClampSpeed(true, 2.0f);
    EXPECT_EQ(speed->ClampSpeed(), 2.0f);
    speed->ToggleClampSpeed(false, 2.0f);
    EXPECT_EQ(speed->ClampSpeed(), 9999.0f);
}

TEST_F(MovementSpeedTest, NamedModifiersApplyOnceAndRemovalRestoresEveryStatExactly) {
    Build();
    const ActorStatTypes types[] = {
        ActorStatTypes::Speed, ActorStatTypes::CrouchSpeed, ActorStatTypes::MovSpeedWhileAiming,
        ActorStatTypes::MoveBackwardSpeedWhileAiming, ActorStatTypes::SprintSpeed};
    auto totals = [&] {
        std::vector<float> t;
        for (ActorStatTypes type : types)
            t.push_back(statModule->GetTotalValue(type));
        return t;
    };
    const std::vector<float> original = totals();

    speed->ApplySpeedModifier("Water", 0.5f);
    const std::vector<float> slowed = totals();
    for (size_t i = 0; i < slowed.size(); ++i)
        EXPECT_LT(slowed[i], original[i]) << "every speed stat is scaled, index " << i;
    EXPECT_TRUE(speed->IsSpeedModifierInUse("Water"));

    speed->ApplySpeedModifier("Water", 0.5f);
    speed->ApplySpeedModifier("Water", 0.1f);
    EXPECT_EQ(totals(), slowed) << "an identifier in use is not applied again";

    speed->RemoveSpeedModifiers("Water");
    EXPECT_EQ(totals(), original);
    EXPECT_FALSE(speed->IsSpeedModifierInUse("Water"));
    speed->RemoveSpeedModifiers("Water");
    speed->RemoveSpeedModifiers("Never applied");
    EXPECT_EQ(totals(), original);

    speed->ApplySpeedModifier("Water", 0.9f);
    EXPECT_EQ(totals(), slowed) << "re-applied with the multiplier it was made with";

    speed->ApplySpeedModifier("Mud", 0.5f);
    speed->RemoveSpeedModifiers("Water");
    speed->RemoveSpeedModifiers("Mud");
    EXPECT_EQ(totals(), original);
}

class StoppingPowerTest : public HumanControllerTest {};

TEST_F(StoppingPowerTest, AHitSlowsTheRunThenTheSpeedComesBackOverTheFade) {
    Build();
    Stick(0.0f, 1.0f);
    Frames(100, kFrame);
    ASSERT_NEAR(controller->CurrentMoveSpeed(), 4.0f, 1e-4f);

    stopping->IncreaseStoppingForce(-50.0f);  // the sign is ignored
    EXPECT_TRUE(stopping->enabled());
    EXPECT_NEAR(stopping->CurrentStoppingForce(), 0.5f, 1e-5f);
    Frames(1, kFrame);
    EXPECT_NEAR(controller->CurrentMoveSpeed(), 4.0f * stopping->CurrentStoppingForce(), 1e-4f);
    EXPECT_LT(controller->CurrentMoveSpeed(), 2.1f) << "halved";
    Frames(1, kFrame);
    EXPECT_LT(HorizontalVelocity().magnitude(), 2.1f) << "the body follows at the physics step";

    Frames(25, kFrame);  // about half of the 1 s fade
    EXPECT_NEAR(stopping->CurrentStoppingForce(), 0.75f, 0.02f);
    Frames(30, kFrame);
    EXPECT_EQ(stopping->CurrentStoppingForce(), 1.0f);
    EXPECT_FALSE(stopping->enabled()) << "idle once the force is gone";
    EXPECT_NEAR(controller->CurrentMoveSpeed(), 4.0f, 1e-4f);
}

TEST_F(StoppingPowerTest, HeavyHitsBottomOutAndResistanceScalesThem) {
    struct Case {
        float power, resistance, factor;
    };
    const Case cases[] = {{85.0f, 1.0f, 0.15f}, {200.0f, 1.0f, 0.15f}, {50.0f, 0.5f, 0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        platform::Engine::Reset();
        SpeedStats stats;
        stats.stoppingPowerResistance = c.resistance;
        Build(stats);
        stopping->IncreaseStoppingForce(c.power);
        EXPECT_NEAR(stopping->CurrentStoppingForce(), c.factor, 1e-5f);
    }
}

TEST_F(StoppingPowerTest, AKnockBackGivesImmunityForItsCooldown) {
    Build();
    stopping->IncreaseStoppingForce(40.0f);
    stopping->ResetForce(true);
    EXPECT_EQ(stopping->CurrentStoppingForce(), 1.0f);
    stopping->IncreaseStoppingForce(40.0f);
    EXPECT_EQ(stopping->CurrentStoppingForce(), 1.0f) << "immune right after the knock-back";
    Frames(51, kFrame);
    stopping->IncreaseStoppingForce(40.0f);
    EXPECT_NEAR(stopping->CurrentStoppingForce(), 0.6f, 1e-5f);

    stopping->ResetForce(false);
    EXPECT_FALSE(stopping->enabled());
    EXPECT_EQ(stopping->CurrentStoppingForce(), 1.0f);
}

}  // namespace
}  // namespace game
