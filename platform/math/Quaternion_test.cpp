/*
 * Checks the rotation maths by what it does to vectors, or by comparing whole rotations, since q
 * and -q turn a vector alike and their components need not match. Expected results come from turns
 * of known size or from the same rotation built along a second path. The tests share no state, so
 * their order doesn't matter.
 */
#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

#include "platform/math/MathTesting.h"

using namespace platform;
using platform::mathtest::Near;
using platform::mathtest::SameRotation;

TEST(QuaternionTest, EulerTurnsTheAxesTheEngineWay) {
    // Positive y turns forward to the right, positive x tips it down, and
    // positive z rolls right up.
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right(), 1e-6f));
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down(), 1e-6f));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up(), 1e-6f));
    EXPECT_TRUE(Near(Quaternion::identity() * Vector3(1, 2, 3), Vector3(1, 2, 3), 0.0f));
}

// Checks the order in two ways: as one product of single-axis rotations, where the rightmost
// factor (z) acts first, and as three separate turns of a vector. None of the angles is a quarter
// turn, so a swapped order shows.
TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    const Vector3 angles(30.0f, 50.0f, 70.0f);
    const Quaternion composed = Quaternion::AngleAxis(angles.y, Vector3::up()) *
                                Quaternion::AngleAxis(angles.x, Vector3::right()) *
                                Quaternion::AngleAxis(angles.z, Vector3::forward());
    EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), composed, 1e-3f));
    const Vector3 v(0.3f, -1.0f, 2.0f);
    const Vector3 stepByStep =
        Quaternion::Euler(0, angles.y, 0) *
        (Quaternion::Euler(angles.x, 0, 0) * (Quaternion::Euler(0, 0, angles.z) * v));
    EXPECT_TRUE(Near(Quaternion::Euler(angles) * v, stepByStep, 1e-5f));
}

// Compares rotations rather than angles, because one rotation has several Euler triples: (120,
// 240, 300) and (60, 60, 120) turn a vector alike.
TEST(QuaternionTest, EulerAnglesRebuildTheSameRotationAndLieInRange) {
    // Covers x exactly at the poles (90, -90, 270), just beside them (89.9, -89.99), whole turns
    // such as 720, and 359.99 just below the wrap.
    const Vector3 table[] = {
        {0, 0, 0},       {30, 45, 60},  {-30, 0, 0},        {10, -20, 30},    {89.9f, 10, 20},
        {90, 0, 0},      {90, 30, 60},  {-90, 10, 20},      {270, 45, -30},   {0, 180, 0},
        {180, 0, 0},     {0, 0, 180},   {45, -135, 170},    {360, 720, -360}, {-89.99f, 200, 5},
        {120, 240, 300}, {1e-4f, 0, 0}, {5, 359.99f, 0.5f},
    };
    for (const Vector3& e : table) {
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f) << ::testing::PrintToString(e);
            // The upper end is excluded, so an angle that rounds up to 360 has to come back as 0.
            EXPECT_LT(back[i], 360.0f) << ::testing::PrintToString(e);
        }
        EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(back)), 0.01f)
            << ::testing::PrintToString(e) << " read back as " << ::testing::PrintToString(back);
    }
    // Away from gimbal lock the angles themselves come back.
    EXPECT_TRUE(Near(Quaternion::Euler(30, 45, 60).eulerAngles(), Vector3(30, 45, 60), 1e-3f));
    EXPECT_TRUE(Near(Quaternion::Euler(-30, -45, 0).eulerAngles(), Vector3(330, 315, 0), 1e-3f));
}

TEST(QuaternionTest, LookRotationPointsForwardAlongTheDirection) {
    // Includes the direction exactly opposite +z, one a hair away from it, both vertical poles,
    // and vectors that aren't unit length.
    const Vector3 directions[] = {
        Vector3::forward(),      Vector3::back(), Vector3::right(), Vector3::left(),
        Vector3::up(),           Vector3::down(), Vector3(1, 2, 3), Vector3(-0.2f, -5, 0.1f),
        Vector3(0, 0.0001f, -3),
    };
    for (const Vector3& d : directions) {
        const Quaternion q = Quaternion::LookRotation(d);
        EXPECT_TRUE(Near(q * Vector3::forward(), d.normalized(), 1e-5f))
            << ::testing::PrintToString(d);
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
        // The rotated right stays level: it is perpendicular to world up,
        // unless the direction is straight up or down.
        if (Vector3::Cross(d, Vector3::up()).sqrMagnitude() > 1e-6f) {
            EXPECT_NEAR(Vector3::Dot(q * Vector3::right(), Vector3::up()), 0.0f, 1e-5f);
            // A level right axis alone would also accept an upside-down result, so the rotated up
            // needs a positive y as well.
            EXPECT_GT(Vector3::Dot(q * Vector3::up(), Vector3::up()), 0.0f);
        }
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()),
                             Quaternion::Euler(0, 90, 0), 1e-3f));
    EXPECT_TRUE(
        SameRotation(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity(), 0.0f));
    // A custom up: looking forward with up along right is a roll of -90 degrees.
    const Quaternion rolled = Quaternion::LookRotation(Vector3::forward(), Vector3::right());
    EXPECT_TRUE(Near(rolled * Vector3::up(), Vector3::right(), 1e-5f));
}

TEST(QuaternionTest, FromToRotationTurnsOneDirectionOntoTheOther) {
    struct Case {
        Vector3 from, to;
    };
    // Opposite pairs such as up and down are the special ones: their cross product is zero, so it
    // supplies no axis for the half turn. (1, 1, 0) onto itself needs no turn at all.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right()}, {Vector3(1, 2, 3), Vector3(-3, 0.5f, 2)},
        {Vector3::up(), Vector3::down()},       {Vector3::right(), Vector3::left()},
        {Vector3(1, 1, 0), Vector3(1, 1, 0)},   {Vector3(0, 0, 2), Vector3(0, 0, -7)},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized(), 1e-5f))
            << ::testing::PrintToString(c.from) << " -> " << ::testing::PrintToString(c.to);
    }
}

TEST(QuaternionTest, AngleAxisRoundTripsThroughToAngleAxis) {
    struct Case {
        float angle;
        Vector3 axis;
    };
    const Case cases[] = {{90, Vector3::up()}, {30, Vector3(1, 1, 0)}, {170, Vector3(-1, 2, 0.5f)}};
    for (const Case& c : cases) {
        float angle = 0;
        Vector3 axis;
        // Tripling the axis shows that its length doesn't affect the angle and that it is read
        // back at unit length.
        Quaternion::AngleAxis(c.angle, c.axis * 3.0f).ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, c.angle, 1e-3f);
        EXPECT_TRUE(Near(axis, c.axis.normalized(), 1e-5f));
    }
    // Starts at a value outside the valid range, so reading 0 afterwards proves the call wrote it.
    // The axis likewise starts at zero and must end with length 1.
    float angle = -1;
    Vector3 axis;
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_FLOAT_EQ(angle, 0.0f);
    EXPECT_FLOAT_EQ(axis.magnitude(), 1.0f);
    EXPECT_TRUE(
        SameRotation(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity(), 0));
}

TEST(QuaternionTest, CompositionAppliesTheRightHandSideFirst) {
    const Quaternion a = Quaternion::Euler(10, 20, 30);
    const Quaternion b = Quaternion::Euler(-40, 70, 5);
    const Vector3 v(1, -2, 0.5f);
    EXPECT_TRUE(Near((a * b) * v, a * (b * v), 1e-5f));
    // Keeps the check above meaningful: if a and b commuted, either order of composition would
    // pass it.
    EXPECT_FALSE(Near((a * b) * v, (b * a) * v, 1e-2f));
    EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * v), v, 1e-5f));
    // The vector part cancels and w becomes the squared length of a, about 1, which passes the
    // dot-product rule of operator==.
    EXPECT_EQ(a * Quaternion::Inverse(a), Quaternion::identity());
}

TEST(QuaternionTest, AngleMeasuresTheTurnBetweenRotationsEvenForTinyTurns) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f,
                1e-3f);
    // Going from 10 to 250 is a turn of 240 degrees, so the short way round is 360 - 240 = 120.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 0, 10), Quaternion::Euler(0, 0, 250)),
                120.0f, 1e-3f);
    // The cosine of so small a half-angle rounds to 1 in float, so an arc cosine of the dot
    // product would read 0 and miss this tolerance.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0.001f, 0, 0)), 0.001f,
                1e-4f);
    const Quaternion q = Quaternion::Euler(20, 30, 40);
    const Quaternion negated(-q.x, -q.y, -q.z, -q.w);
    EXPECT_NEAR(Quaternion::Angle(q, negated), 0.0f, 1e-3f);
    // Equality follows the engine's dot-product rule, so -q is not == q.
    EXPECT_FALSE(q == negated);
    EXPECT_TRUE(q == Quaternion::Euler(20, 30, 40));
}

TEST(QuaternionTest, SlerpAndLerpTakeTheShortWayAndClampT) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    // Its dot product with a is negative. Without a sign flip, the halfway point would lie at -135
    // degrees about up instead of 45.
    const Quaternion negatedB(-b.x, -b.y, -b.z, -b.w);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0), 1e-3f));
    EXPECT_TRUE(
        SameRotation(Quaternion::Slerp(a, negatedB, 0.5f), Quaternion::Euler(0, 45, 0), 1e-3f));
    EXPECT_TRUE(
        SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0), 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 3.0f), b, 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1.0f), a, 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0), 1e-3f));
    EXPECT_TRUE(
        SameRotation(Quaternion::Lerp(a, negatedB, 0.5f), Quaternion::Euler(0, 45, 0), 1e-3f));
    // Before normalising, this blend has a squared length of about 0.62 (0.49 + 0.09 + 0.42 * cos
    // 85), so unit length here shows that Lerp rescales.
    const Quaternion nlerp = Quaternion::Lerp(a, Quaternion::Euler(170, 0, 0), 0.3f);
    EXPECT_NEAR(Quaternion::Dot(nlerp, nlerp), 1.0f, 1e-5f);
}

TEST(QuaternionTest, RotateTowardsStepsWithoutOvershooting) {
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30.0f),
                             Quaternion::Euler(0, 30, 0), 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 500.0f), to, 1e-3f));
    // With no angle left to cover, a step expressed as a fraction of the remaining angle would
    // divide by zero, so this case needs its own check.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(to, to, 5.0f), to, 0.0f));
}

TEST(QuaternionTest, NormalizeMakesUnitLengthAndZeroBecomesIdentity) {
    // Dividing by the length sqrt(8) gives y = w = 0.7071, the sine and cosine of 45 degrees,
    // which is a 90 degree turn about up.
    Quaternion q(0, 2, 0, 2);
    q.Normalize();
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
    EXPECT_TRUE(SameRotation(q, Quaternion::Euler(0, 90, 0), 1e-3f));
    EXPECT_TRUE(Quaternion::Normalize(Quaternion(0, 0, 0, 0)) == Quaternion::identity());
    EXPECT_TRUE(Quaternion() == Quaternion::identity());
}
