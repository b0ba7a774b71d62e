/*
 * Checks the two-, three- and four-component vectors by comparing hand-worked results with what
 * the operators, static functions and members return. Most checks go through the vectors' own
 * tolerant equality, so the first test pins how far apart two equal vectors may be, and the later
 * EXPECT_EQ lines are only as strict as that. Scalars use EXPECT_FLOAT_EQ or an explicit margin
 * instead. Each test builds its own values and shares no state with the others, so they can run in
 * any order.
 */
#include "platform/math/Vector3.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/math/MathTesting.h"

using namespace platform;
using platform::mathtest::Near;

TEST(VectorTest, EqualityToleratesAboutOneHundredThousandthOfDistance) {
    const Vector3 a(1.0f, 2.0f, 3.0f);
    // The offset goes into x, where the value is 1 and neighbouring floats are about 0.00000012
    // apart, so 0.000009 and 0.000011 both survive the addition and land on opposite sides of the
    // limit.
    EXPECT_EQ(a, a + Vector3(0.000009f, 0.0f, 0.0f));
    EXPECT_NE(a, a + Vector3(0.000011f, 0.0f, 0.0f));
    EXPECT_EQ(Vector2(1.0f, 1.0f), Vector2(1.0f, 1.000005f));
    EXPECT_NE(Vector2(1.0f, 1.0f), Vector2(1.0f, 1.00002f));
    EXPECT_EQ(Vector4(0, 0, 0, 1), Vector4(0, 0, 0, 1.000005f));
    EXPECT_NE(Vector4(0, 0, 0, 1), Vector4(0, 0, 0, 1.00002f));
}

TEST(VectorTest, ArithmeticAndAxesFollowTheLeftHandedConvention) {
    const Vector3 a(1.0f, -2.0f, 4.0f);
    EXPECT_EQ(a + Vector3::one(), Vector3(2.0f, -1.0f, 5.0f));
    EXPECT_EQ(a - Vector3::one(), Vector3(0.0f, -3.0f, 3.0f));
    EXPECT_EQ(-a, Vector3(-1.0f, 2.0f, -4.0f));
    EXPECT_EQ(a * 2.0f, 2.0f * a);
    EXPECT_EQ(a / 2.0f, Vector3(0.5f, -1.0f, 2.0f));
    // Scale multiplies component by component: 1 * 2, -2 * 3, 4 * 0.5.
    EXPECT_EQ(Vector3::Scale(a, Vector3(2.0f, 3.0f, 0.5f)), Vector3(2.0f, -6.0f, 2.0f));
    // The order of the operands matters: swapping them negates the product and would give back
    // instead of forward.
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::left(), -Vector3::right());
    EXPECT_EQ(Vector3::back(), -Vector3::forward());
    EXPECT_EQ(Vector3::down(), -Vector3::up());
    EXPECT_FLOAT_EQ(Vector3::Dot(a, Vector3(1.0f, 1.0f, 1.0f)), 3.0f);
    // Min and Max choose per component, so the result can mix both inputs and need not equal
    // either one.
    EXPECT_EQ(Vector3::Min(a, Vector3::zero()), Vector3(0.0f, -2.0f, 0.0f));
    EXPECT_EQ(Vector3::Max(a, Vector3::zero()), Vector3(1.0f, 0.0f, 4.0f));
}

TEST(VectorTest, IndexingReadsAndWritesComponentsAndRejectsOthers) {
    Vector3 v(1.0f, 2.0f, 3.0f);
    // Writing through the index must change the vector itself; the sum below is 1 + 2 + 7 = 10,
    // and would be 6 if only a copy were changed.
    v[2] = 7.0f;
    EXPECT_FLOAT_EQ(v[0] + v[1] + v[2], 10.0f);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(v[-1], std::out_of_range);
    Vector4 w(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_FLOAT_EQ(w[3], 4.0f);
    EXPECT_THROW(w[4], std::out_of_range);
    // A const vector covers reading through the index without write access.
    const Vector2 u(5.0f, 6.0f);
    EXPECT_FLOAT_EQ(u[1], 6.0f);
    EXPECT_THROW(u[2], std::out_of_range);
}

TEST(VectorTest, NormalizedIsUnitLengthOrZeroForTinyVectors) {
    EXPECT_FLOAT_EQ(Vector3(3.0f, 4.0f, 12.0f).normalized().magnitude(), 1.0f);
    // 9 + 16 + 144 = 169, whose root is exactly 13, so no rounding blurs the expected values.
    EXPECT_FLOAT_EQ(Vector3(3.0f, 4.0f, 12.0f).magnitude(), 13.0f);
    EXPECT_FLOAT_EQ(Vector3(3.0f, 4.0f, 12.0f).sqrMagnitude(), 169.0f);
    // A length of 0.000005 is treated as zero, so the result is the zero vector and not a unit
    // vector along x.
    const Vector3 tiny(0.000005f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(tiny.normalized().sqrMagnitude(), 0.0f);
    Vector3 v(0.0f, 0.0f, -5.0f);
    // Normalize changes the vector in place, while normalized() hands back the result.
    v.Normalize();
    EXPECT_EQ(v, Vector3::back());
    EXPECT_FLOAT_EQ(Vector2(0.0f, 0.0f).normalized().magnitude(), 0.0f);
    EXPECT_FLOAT_EQ(Vector4(1.0f, 1.0f, 1.0f, 1.0f).normalized().magnitude(), 1.0f);
}

TEST(VectorTest, LerpClampsAndLerpUnclampedExtrapolates) {
    const Vector3 a(0.0f, 0.0f, 0.0f), b(10.0f, -10.0f, 2.0f);
    EXPECT_EQ(Vector3::Lerp(a, b, 0.25f), Vector3(2.5f, -2.5f, 0.5f));
    // Factors outside 0 to 1 are clamped, so 2 gives the end point and -1 the start point.
    EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), Vector3(20.0f, -20.0f, 4.0f));
    EXPECT_EQ(Vector2::Lerp(Vector2::zero(), Vector2::one(), 1.5f), Vector2::one());
}

TEST(VectorTest, MoveTowardsStepsByAtMostTheDeltaAndStopsOnTarget) {
    const Vector3 from(0.0f, 0.0f, 0.0f), to(0.0f, 3.0f, 4.0f);
    // The target is 5 away (3-4-5 triangle), so a step of 1 covers a fifth of the way: 3 / 5 = 0.6
    // and 4 / 5 = 0.8.
    EXPECT_EQ(Vector3::MoveTowards(from, to, 1.0f), Vector3(0.0f, 0.6f, 0.8f));
    EXPECT_EQ(Vector3::MoveTowards(from, to, 5.0f), to);
    EXPECT_EQ(Vector3::MoveTowards(from, to, 100.0f), to);
    // With no distance left there is no direction to divide out; the result must be the target,
    // not NaN.
    EXPECT_EQ(Vector3::MoveTowards(to, to, 1.0f), to);
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero(), Vector2(10.0f, 0.0f), 2.0f),
              Vector2(2.0f, 0.0f));
}

TEST(VectorTest, AnglesAreInDegreesAndSignedByTheAxis) {
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::back()), 180.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3(0, 1, 1)), 45.0f, 1e-4f);
    // A zero vector has no direction, and the angle is defined as 0 for it.
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::zero(), Vector3::right()), 0.0f);
    // Turning forward to right is a positive turn about up, as Euler(0, 90, 0) is.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f,
                1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f,
                1e-4f);
    // Same turn as the first signed case, but measured about the opposite axis, which flips only
    // the sign.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90.0f,
                1e-4f);
    // The 2D form takes no axis: turning from right to up counts as positive, the reverse as
    // negative.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::Angle(Vector2(1, 1), Vector2(-1, 1)), 90.0f, 1e-4f);
}

TEST(VectorTest, ProjectionsAndReflection) {
    const Vector3 v(3.0f, 4.0f, 5.0f);
    // The length of the axis must not matter: the dot product 8 over the squared length 4 gives 2,
    // times the axis (0, 2, 0) gives 4.
    EXPECT_EQ(Vector3::Project(v, Vector3(0.0f, 2.0f, 0.0f)), Vector3(0.0f, 4.0f, 0.0f));
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3(0.0f, 3.0f, 0.0f)), Vector3(3.0f, 0.0f, 5.0f));
    // A zero normal describes no plane, so nothing is removed and the vector comes back as it was.
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::zero()), v);
    EXPECT_EQ(Vector3::Reflect(Vector3(1.0f, -1.0f, 0.0f), Vector3::up()),
              Vector3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(Vector2::Reflect(Vector2(1.0f, -2.0f), Vector2::up()), Vector2(1.0f, 2.0f));
    EXPECT_EQ(Vector4::Project(Vector4(1, 2, 3, 4), Vector4(0, 0, 0, 2)), Vector4(0, 0, 0, 4));
}

TEST(VectorTest, ClampMagnitudeShortensOnlyLongVectors) {
    // The length is 10, so the vector is halved to reach 5 and keeps its direction.
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0.0f, 6.0f, 8.0f), 5.0f), Vector3(0.0f, 3.0f, 4.0f));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0.0f, 0.6f, 0.8f), 5.0f), Vector3(0.0f, 0.6f, 0.8f));
    EXPECT_EQ(Vector2::ClampMagnitude(Vector2(10.0f, 0.0f), 2.0f), Vector2(2.0f, 0.0f));
}

TEST(VectorTest, ConversionsDropOrZeroTheMissingComponents) {
    const Vector3 v(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(Vector2(v), Vector2(1.0f, 2.0f));
    EXPECT_EQ(Vector3(Vector2(1.0f, 2.0f)), Vector3(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(Vector3(Vector2(1.0f, 2.0f), 9.0f), Vector3(1.0f, 2.0f, 9.0f));
    EXPECT_EQ(Vector4(v, 1.0f), Vector4(1.0f, 2.0f, 3.0f, 1.0f));
    // The fourth component is dropped, not divided by: x stays 1 although w is 4.
    EXPECT_EQ(Vector3(Vector4(1.0f, 2.0f, 3.0f, 4.0f)), v);
    EXPECT_EQ(Vector4(Vector2(1.0f, 2.0f)), Vector4(1.0f, 2.0f, 0.0f, 0.0f));
    EXPECT_EQ(Vector2(Vector4(1.0f, 2.0f, 3.0f, 4.0f)), Vector2(1.0f, 2.0f));
}

TEST(VectorTest, RotateTowardsTurnsByTheStepAndMovesTheLength) {
    // The angle limit is in radians, while Angle reports degrees. The length moves separately from
    // the direction, from 1 towards 3 by at most 0.5, hence 1.5.
    const Vector3 turned =
        Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 3.0f, Mathf::PI / 4, 0.5f);
    EXPECT_NEAR(Vector3::Angle(turned, Vector3::forward()), 45.0f, 1e-3f);
    // Forward and right are 90 degrees apart, so 45 to both also proves that the turn stayed in
    // their plane.
    EXPECT_NEAR(Vector3::Angle(turned, Vector3::right()), 45.0f, 1e-3f);
    EXPECT_NEAR(turned.magnitude(), 1.5f, 1e-5f);
    // A big step lands on the target without passing it.
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), 10.0f, 10.0f),
                     Vector3::right(), 1e-5f));
    // Opposite vectors still turn, about some perpendicular axis.
    const Vector3 fromOpposite =
        Vector3::RotateTowards(Vector3::forward(), Vector3::back(), Mathf::PI / 2, 0.0f);
    // The cross product of opposite vectors is zero and yields no axis, so only the size of the
    // turn is checked, not its side.
    EXPECT_NEAR(Vector3::Angle(fromOpposite, Vector3::forward()), 90.0f, 1e-3f);
    // A negative step turns away and stops pointing directly away.
    const Vector3 away = Vector3::RotateTowards(Vector3::forward(), Vector3::right(), -10.0f, 0.0f);
    // Ten radians is more than a full circle; without the stop the vector would wrap round instead
    // of ending at left.
    EXPECT_TRUE(Near(away, Vector3::left(), 1e-5f));
}

TEST(VectorTest, SmoothDampSettlesOnTheTargetWithoutOvershooting) {
    struct Case {
        Vector3 from, to;
        float maxSpeed;
    };
    // In the last case 20 units at a speed of 2 need at least 10 seconds, and the 3000 frames of
    // 1/60 second give 50.
    const Case cases[] = {
        {Vector3::zero(), Vector3(10.0f, 0.0f, 0.0f), Mathf::Infinity},
        {Vector3(5.0f, 5.0f, 5.0f), Vector3(-5.0f, 0.0f, 2.0f), Mathf::Infinity},
        {Vector3::zero(), Vector3(0.0f, 0.0f, 20.0f), 2.0f},
    };
    for (const Case& c : cases) {
        Vector3 position = c.from;
        // SmoothDamp carries its speed from call to call in this variable, so it must outlive the
        // frame loop.
        Vector3 velocity;
        const float total = Vector3::Distance(c.from, c.to);
        for (int frame = 0; frame < 3000; ++frame) {
            const Vector3 previous = position;
            position =
                Vector3::SmoothDamp(position, c.to, velocity, 0.3f, 1.0f / 60.0f, c.maxSpeed);
            // Progress along the line never goes past the target...
            EXPECT_LE(Vector3::Distance(position, c.from), total + 1e-3f);
            // ...nor faster than the speed limit (with the damping's slack).
            EXPECT_LE(Vector3::Distance(previous, position), c.maxSpeed / 60.0f * 1.01f + 1e-4f);
        }
        EXPECT_TRUE(Near(position, c.to, 1e-3f));
    }
    // Starting on the target must create neither movement nor velocity.
    Vector3 resting;
    EXPECT_EQ(Vector3::SmoothDamp(Vector3::one(), Vector3::one(), resting, 0.3f, 0.02f),
              Vector3::one());
    EXPECT_EQ(resting, Vector3::zero());
}
