/*
 * Pins down the numeric edge behaviour of the Mathf helpers: rounding ties, saturation, wrapping,
 * clamping, smoothing, noise and gamma curves. Several tests walk a local table of inputs and
 * expected results, and stream the input into the failure message so that a broken row can be
 * identified. Exact comparison is used where the result must be one particular value, and a
 * tolerance where float arithmetic may round. The tests share no state; the one value carried
 * between calls is the velocity in the damping test.
 */
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using namespace platform;

TEST(MathfTest, RoundGoesHalvesToTheEvenNeighbour) {
    struct Case {
        float in, out;
    };
    // A tie goes to the even integer, so 0.5 and 2.5 go down while 1.5 and 3.5 go up. The last row
    // is the largest float with a fractional half: its neighbours are 8388607 and 8388608, and the
    // even one wins.
    const Case cases[] = {
        {0.5f, 0.0f},
        {1.5f, 2.0f},
        {2.5f, 2.0f},
        {3.5f, 4.0f},
        {-0.5f, -0.0f},
        {-1.5f, -2.0f},
        {-2.5f, -2.0f},
        {0.49f, 0.0f},
        {0.51f, 1.0f},
        {-2.51f, -3.0f},
        {7.0f, 7.0f},
        {1e10f, 1e10f},
        {8388607.5f, 8388608.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        // Casting a float outside the int range is undefined behaviour, so 1e10 skips the integer
        // comparison. The bound is 2^31.
        if (std::fabs(c.out) < 2147483648.0f) {
            EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
        }
    }
    // EXPECT_EQ treats -0 and 0 as equal, so the table cannot tell them apart. The sign bit shows
    // that negative inputs rounding to zero keep their sign.
    EXPECT_TRUE(std::signbit(Mathf::Round(-0.5f)));
    EXPECT_TRUE(std::signbit(Mathf::Round(-0.2f)));
    EXPECT_TRUE(std::isnan(Mathf::Round(std::numeric_limits<float>::quiet_NaN())));
}

TEST(MathfTest, IntConversionsFloorCeilAndSaturate) {
    // Negative halves separate floor from truncation: a plain cast of -0.5 would give 0, but the
    // floor is -1.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::FloorToInt(2.9f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.1f), 3);
    // Out-of-range values stick to the nearest int limit, infinity included, and NaN becomes 0, so
    // callers get a defined int for each of these inputs.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MathfTest, RepeatPingPongAndDeltaAngleWrap) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat restarts at 0 after each length, while PingPong runs back down. With length 2, t =
    // 2.5 repeats to 0.5 but ping-pongs to 1.5. Negative t continues the same pattern to the left:
    // -0.5 repeats to 1.5 and ping-pongs to 0.5.
    const Case cases[] = {
        {0.5f, 2.0f, 0.5f, 0.5f},  {2.5f, 2.0f, 0.5f, 1.5f},  {3.0f, 2.0f, 1.0f, 1.0f},
        {4.0f, 2.0f, 0.0f, 0.0f},  {5.5f, 2.0f, 1.5f, 1.5f},  {-0.5f, 2.0f, 1.5f, 0.5f},
        {-1.0f, 2.0f, 1.0f, 1.0f}, {-4.0f, 2.0f, 0.0f, 0.0f}, {7.0f, 3.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-6f) << c.t << " / " << c.length;
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-6f) << c.t << " / " << c.length;
    }

    struct Angles {
        float current, target, delta;
    };
    // The delta is the shortest signed turn, with a half turn reported as +180 whichever way it is
    // given. From -170 to 170 the raw difference is 340, which wraps to -20. Whole turns drop out,
    // so 1080 to 90 is 90.
    const Angles angles[] = {
        {10, 350, -20}, {350, 10, 20},  {0, 180, 180},    {0, -180, 180},
        {0, 540, 180},  {1080, 90, 90}, {-170, 170, -20}, {45, 45, 0},
    };
    for (const Angles& a : angles) {
        EXPECT_NEAR(Mathf::DeltaAngle(a.current, a.target), a.delta, 1e-4f)
            << a.current << " -> " << a.target;
    }
    // The result is start plus delta and is not wrapped back: 350 + 0.5 * 20 gives 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    // Here t is clamped to 1, so the delta of -20 is applied once and gives -10; an unclamped 2
    // would give -30.
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 2.0f), -10.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 20, 10), 360.0f, 1e-4f);
    // The remaining turn of 15 is within the step of 30, so the target comes back as passed in, 5
    // rather than 365.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 5, 30), 5.0f, 1e-4f);
}

TEST(MathfTest, InterpolationClampsWhereTheEngineDoes) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 2.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, -1.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, 2.0f), 30.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 12.5f), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    // A descending range works as well: (12.5 - 20) / (10 - 20) = 0.75.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 12.5f), 0.75f);
    // An empty range would divide zero by zero, and the expected answer is 0 rather than NaN.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 5), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    // The curve is 3t^2 - 2t^3: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625, times the range of
    // 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 7.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(1.5f), 1.0f);
}

TEST(MathfTest, SignMinMaxAndApproximately) {
    // Zero counts as positive, negative zero included, so Sign has no zero result here.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3, 9, 2}), 9);
    EXPECT_EQ(Mathf::Min(std::initializer_list<float>{}), 0.0f);
    // INT_MIN has no positive counterpart in int, so it comes back unchanged and callers can still
    // see a negative value.
    EXPECT_EQ(Mathf::Abs(INT_MIN), INT_MIN);
    // The tolerance scales with the operands: 0.5 apart at 1e6 is the same relative gap as 5e-7 at
    // 1. Around zero it shrinks to a few multiples of Epsilon, so even 1e-30 counts as different.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0f + 2e-6f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_EQ(Mathf::Epsilon, 1.401298e-45f);
    EXPECT_FLOAT_EQ(90.0f * Mathf::Deg2Rad, Mathf::PI / 2);
    EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180.0f);
    EXPECT_FLOAT_EQ(Mathf::Log(8.0f, 2.0f), 3.0f);
}

TEST(MathfTest, PowersOfTwo) {
    struct Case {
        int value, next, closest;
        bool isPower;
    };
    // Values of zero or less go to 1. The closest power takes the larger one on a tie, so 3 gives
    // 4, while 5 is nearer to 4 than to 8. Above 2^30 the next power does not fit in an int, so
    // INT_MAX gives 2^30.
    const Case cases[] = {
        {-5, 1, 1, false},
        {0, 1, 1, false},
        {1, 1, 1, true},
        {2, 2, 2, true},
        {3, 4, 4, false},
        {5, 8, 4, false},
        {7, 8, 8, false},
        {19, 32, 16, false},
        {256, 256, 256, true},
        {1 << 30, 1 << 30, 1 << 30, true},
        {INT_MAX, 1 << 30, 1 << 30, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next) << c.value;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest) << c.value;
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower) << c.value;
    }
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershootAndRespectsMaxSpeed) {
    float position = 0.0f, velocity = 0.0f;
    float fastest = 0.0f;
    // This simulates ten seconds at 60 steps per second. velocity is updated through a reference
    // and must survive between calls, because it carries the motion from one step to the next.
    for (int frame = 0; frame < 600; ++frame) {
        const float previous = position;
        position = Mathf::SmoothDamp(position, 10.0f, velocity, 0.5f, 1.0f / 60.0f, 4.0f);
        EXPECT_LE(position, 10.0f);
        // Distance per step times 60 is the speed in units per second, comparable with the limit
        // of 4.
        fastest = Mathf::Max(fastest, (position - previous) * 60.0f);
    }
    EXPECT_NEAR(position, 10.0f, 1e-3f);
    EXPECT_LE(fastest, 4.0f * 1.01f);
    // The lower bound shows that the motion really gets near the limit; a very slow approach would
    // pass the upper bound alone.
    EXPECT_GT(fastest, 3.0f);
    // A zero time step leaves the value where it is.
    velocity = 2.0f;
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(3.0f, 8.0f, velocity, 0.5f, 0.0f), 3.0f);
}

TEST(MathfTest, PerlinNoiseIsDeterministicBoundedAndVaries) {
    // The extremes start at the opposite ends of the range, so the first samples replace them.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 50; ++j) {
            const float x = i * 0.173f - 17.0f, y = j * 0.311f + 1000.0f;
            const float n = Mathf::PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            ASSERT_EQ(n, Mathf::PerlinNoise(x, y));
            lo = Mathf::Min(lo, n);
            hi = Mathf::Max(hi, n);
        }
    }
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
    // Gradient noise is zero at whole-number coordinates, which becomes the midpoint 0.5 after
    // mapping to 0..1.
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3.0f, -7.0f), 0.5f);
    // Nearby samples are close: the noise is continuous.
    EXPECT_NEAR(Mathf::PerlinNoise(1.3f, 2.7f), Mathf::PerlinNoise(1.301f, 2.7f), 0.01f);
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(Mathf::Infinity, 0.0f), 0.5f);
    // These coordinates are far outside the int range, so the test asks for a bounded result and
    // not for a particular value.
    const float huge = Mathf::PerlinNoise(3e9f + 0.5f, -8e12f);
    EXPECT_GE(huge, 0.0f);
    EXPECT_LE(huge, 1.0f);
}

TEST(MathfTest, GammaCurvesInvertEachOther) {
    // The expected number follows the sRGB curve: ((0.5 + 0.055) / 1.055)^2.4 is about 0.214041.
    EXPECT_NEAR(Mathf::GammaToLinearSpace(0.5f), 0.214041f, 1e-5f);
    EXPECT_NEAR(Mathf::LinearToGammaSpace(0.214041f), 0.5f, 1e-5f);
    // Repeatedly adding 0.05f is inexact and the loop need not hit 1 exactly, so the endpoint has
    // its own check below.
    for (float v = 0.0f; v <= 1.0f; v += 0.05f) {
        EXPECT_NEAR(Mathf::LinearToGammaSpace(Mathf::GammaToLinearSpace(v)), v, 1e-5f) << v;
    }
    EXPECT_FLOAT_EQ(Mathf::GammaToLinearSpace(1.0f), 1.0f);
}
