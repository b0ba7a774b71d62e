#include "core/math/ProjectileMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "platform/math/MathTesting.h"

namespace game {
namespace {

using platform::Vector2;
using platform::Vector3;

constexpr float kGravity = -9.81f;
constexpr float kPi = std::numbers::pi_v<float>;

// Where a launch at speedSq and elevation lands at the target's horizontal
// distance.
Vector2 Landing(Vector2 target, float elevation, float speedSq) {
    const Vector2 v = ProjectileMath::GetLaunchVelocity(std::sqrt(speedSq), elevation);
    return ProjectileMath::GetDisplacementAtTime(
        v, kGravity, ProjectileMath::GetTimeToHorizontal(v.x, target.x));
}

TEST(ProjectileMathTest, AFixedElevationSpeedLandsOnTheTargetOnBothArcs) {
    struct Case {
        const char* what;
        Vector2 target;
        float elevation;
    };
    const Case cases[] = {
        {"flat ground, low arc", {10, 0}, kPi / 6},
        {"flat ground, high arc", {10, 0}, kPi / 3},
        {"below the launch point", {8, -3}, 0.2f},
        {"above the launch point, steep", {5, 4}, 1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float speedSq = -1;
        ASSERT_TRUE(
            ProjectileMath::ComputeProjectileSpeedSq(c.target, c.elevation, kGravity, speedSq));
        EXPECT_GT(speedSq, 0.0f);
        const Vector2 landing = Landing(c.target, c.elevation, speedSq);
        EXPECT_NEAR(landing.x, c.target.x, 1e-4f);
        EXPECT_NEAR(landing.y, c.target.y, 1e-3f);
    }
    // The two arcs on flat ground (complementary elevations) need one speed.
    float low = 0, high = 0;
    ASSERT_TRUE(ProjectileMath::ComputeProjectileSpeedSq(Vector2(10, 0), kPi / 6, kGravity, low));
    ASSERT_TRUE(ProjectileMath::ComputeProjectileSpeedSq(Vector2(10, 0), kPi / 3, kGravity, high));
    EXPECT_NEAR(low, high, 1e-3f);
}

TEST(ProjectileMathTest, AFixedElevationFailsForTargetsOnOrAboveTheLaunchLine) {
    struct Case {
        const char* what;
        Vector2 target;
        float elevation;
    };
    const Case cases[] = {
        {"on the line", {10, 10 * std::tan(0.5f)}, 0.5f},
        {"above the line", {10, 8}, 0.5f},
        {"level, aimed flat", {10, 0}, 0.0f},
        {"elevation pi", {10, -5}, kPi},
        {"elevation minus pi", {10, -5}, -kPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float speedSq = 123;
        EXPECT_FALSE(
            ProjectileMath::ComputeProjectileSpeedSq(c.target, c.elevation, kGravity, speedSq));
        EXPECT_EQ(speedSq, 0.0f);
    }
}

TEST(ProjectileMathTest, MinEffortFindsTheCheapestElevationOrReportsNone) {
    // On flat ground the cheapest throw is at 45 degrees, speed² = g·x.
    float radians = 0, speedSq = 0;
    ASSERT_TRUE(ProjectileMath::ComputeProjectileMinEffort(Vector2(20, 0), 0.0f, kPi, 0.01f,
                                                           kGravity, radians, speedSq));
    EXPECT_NEAR(radians, kPi / 4, 0.011f);
    EXPECT_NEAR(speedSq, 9.81f * 20, 0.05f);
    const Vector2 landing = Landing({20, 0}, radians, speedSq);
    EXPECT_NEAR(landing.y, 0.0f, 1e-3f);

    // A minimum elevation above the optimum: the first tested angle wins.
    ASSERT_TRUE(ProjectileMath::ComputeProjectileMinEffort(Vector2(20, 0), 1.0f, kPi, 0.05f,
                                                           kGravity, radians, speedSq));
    EXPECT_NEAR(radians, 1.05f, 1e-5f);

    // Every tested elevation lies below the target's direction.
    ASSERT_FALSE(ProjectileMath::ComputeProjectileMinEffort(Vector2(1, 50), -0.5f, 0.3f, 0.05f,
                                                            kGravity, radians, speedSq));
    EXPECT_EQ(speedSq, std::numeric_limits<float>::max());
    EXPECT_NEAR(radians, std::atan2(50.0f, 1.0f), 1e-6f) << "the base angle";
    // A straight-up target leaves no elevation below pi/2 to test.
    EXPECT_FALSE(ProjectileMath::ComputeProjectileMinEffort(Vector2(0, 5), 0.0f, kPi, 0.01f,
                                                            kGravity, radians, speedSq));
    EXPECT_FALSE(ProjectileMath::ComputeProjectileMinEffort(Vector2(20, 0), 0.0f, kPi, 0.0f,
                                                            kGravity, radians, speedSq))
        << "a step that does not advance";
}

TEST(ProjectileMathTest, FixedPeakHorizontalAndLinearSpeedsHitTheTarget) {
    const Vector2 target(12, -2);
    Vector2 v;
    float peakTime = 0, targetTime = 0;
    ASSERT_TRUE(ProjectileMath::ComputeProjectileWithPeakHeight(target, 3.0f, kGravity, v, peakTime,
                                                                targetTime));
    EXPECT_NEAR(ProjectileMath::GetDisplacementAtTime(v, kGravity, peakTime).y, 3.0f, 1e-4f);
    EXPECT_NEAR(ProjectileMath::GetPeakTime(v.y, kGravity), peakTime, 1e-6f);
    EXPECT_TRUE(platform::mathtest::Near(
        Vector3(ProjectileMath::GetDisplacementAtTime(v, kGravity, targetTime).x,
                ProjectileMath::GetDisplacementAtTime(v, kGravity, targetTime).y, 0),
        Vector3(target.x, target.y, 0), 1e-3f));

    ASSERT_TRUE(
        ProjectileMath::ComputeProjectileWithFixedHorizonalSpeed(target, 6.0f, kGravity, v));
    EXPECT_EQ(v.x, 6.0f);
    EXPECT_NEAR(ProjectileMath::GetDisplacementAtTime(v, kGravity, 2.0f).y, target.y, 1e-4f);

    ASSERT_TRUE(
        ProjectileMath::ComputeProjectileWithFixedLinearSpeed(Vector2(3, 4), 10.0f, kGravity, v));
    EXPECT_NEAR(v.x, 6.0f, 1e-5f) << "the horizontal share of the straight line";
    EXPECT_NEAR(ProjectileMath::GetDisplacementAtTime(v, kGravity, 0.5f).y, 4.0f, 1e-4f);

    const Vector3 origin(1, 2, 3), end(4, -1, 7);
    const Vector3 direct = ProjectileMath::GetLaunchVelocity(origin, end, kGravity, 1.5f);
    EXPECT_TRUE(platform::mathtest::Near(
        origin + ProjectileMath::GetDisplacementAtTime(direct, kGravity, 1.5f), end, 1e-4f));
}

TEST(ProjectileMathTest, IsUnderParabolaIsStrict) {
    const Vector2 v(5, 5);
    const Vector2 onPath = ProjectileMath::GetDisplacementAtTime(v, kGravity, 0.5f);
    EXPECT_FALSE(ProjectileMath::IsUnderParabola(onPath, v, kGravity));
    EXPECT_TRUE(ProjectileMath::IsUnderParabola(onPath - Vector2(0, 0.01f), v, kGravity));
    EXPECT_FALSE(ProjectileMath::IsUnderParabola(onPath + Vector2(0, 0.01f), v, kGravity));
}

TEST(ProjectileMathTest, TheThreeDimensionalFormsMatchTheirPlaneForms) {
    const Vector3 displacements[] = {{3, 1, 4}, {-6, -2, 8}, {0, -3, 5}, {7, 0, 0}};
    for (const Vector3& d : displacements) {
        SCOPED_TRACE(::testing::PrintToString(d));
        const Vector2 flat = ProjectileMath::Get2DVec(d);
        EXPECT_NEAR(flat.x, std::sqrt(d.x * d.x + d.z * d.z), 1e-5f);
        EXPECT_EQ(flat.y, d.y);

        float a2 = 0, a3 = 0, s2 = 0, s3 = 0;
        EXPECT_EQ(ProjectileMath::ComputeProjectileSpeedSq(flat, 0.8f, kGravity, s2),
                  ProjectileMath::ComputeProjectileSpeedSq(d, 0.8f, kGravity, s3));
        EXPECT_EQ(s2, s3);
        EXPECT_EQ(ProjectileMath::ComputeProjectileMinEffort(flat, 0, kPi, 0.02f, kGravity, a2, s2),
                  ProjectileMath::ComputeProjectileMinEffort(d, 0, kPi, 0.02f, kGravity, a3, s3));
        EXPECT_EQ(a2, a3);
        EXPECT_EQ(s2, s3);

        Vector2 v2;
        Vector3 v3;
        ProjectileMath::ComputeProjectileWithFixedHorizonalSpeed(flat, 4.0f, kGravity, v2);
        ProjectileMath::ComputeProjectileWithFixedHorizonalSpeed(d, 4.0f, kGravity, v3);
        EXPECT_TRUE(platform::mathtest::Near(v3, ProjectileMath::Get3DVec(v2, d), 1e-5f));
        // The 3D velocity points along the displacement's XZ direction.
        EXPECT_NEAR(v3.x * d.z - v3.z * d.x, 0.0f, 1e-4f);
        EXPECT_EQ(ProjectileMath::IsUnderParabola(flat - Vector2(0, 1), v2, kGravity),
                  ProjectileMath::IsUnderParabola(d - Vector3(0, 1, 0), v3, kGravity));

        float elevation = 0, speedSq = 0;
        const Vector3 launch = ProjectileMath::GetLaunchVelocity(d, 0.6f, 7.0f);
        ProjectileMath::BreakLaunchVectorToAngleAndSpeed(launch, elevation, speedSq);
        EXPECT_NEAR(elevation, 0.6f, 1e-5f);
        EXPECT_NEAR(speedSq, 49.0f, 1e-3f);
    }
    // Straight up or down: no horizontal direction to follow.
    EXPECT_TRUE(
        platform::mathtest::Near(ProjectileMath::GetLaunchVelocity(Vector3(0, 5, 0), 0.5f, 2.0f),
                                 Vector3(0, 2 * std::sin(0.5f), 0), 1e-6f));
    EXPECT_EQ(ProjectileMath::GetZeroY({1, 2, 3}), Vector3(1, 0, 3));
}

}  // namespace
}  // namespace game
