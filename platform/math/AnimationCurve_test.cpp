#include "platform/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using namespace platform;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace

TEST(AnimationCurveTest, LinearCurveIsAStraightLineBetweenItsKeys) {
    const AnimationCurve curve = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    ASSERT_EQ(curve.length(), 2);
    struct Case {
        float t, value;
    };
    const Case cases[] = {
        {1.0f, 10.0f}, {1.5f, 12.5f}, {2.0f, 15.0f}, {2.9f, 19.5f}, {3.0f, 20.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(curve.Evaluate(c.t), c.value, 1e-5f) << c.t;
    EXPECT_FLOAT_EQ(curve[0].outTangent, 5.0f);
    EXPECT_FLOAT_EQ(curve[1].inTangent, 5.0f);
    EXPECT_NEAR(AnimationCurve::Constant(0, 4, 7).Evaluate(2.2f), 7.0f, 1e-6f);
}

TEST(AnimationCurveTest, HermiteSegmentMatchesAHandComputedValue) {
    // s = 0.25, dt = 2: h00 = 0.84375, h10 = 0.140625, h01 = 0.15625,
    // h11 = -0.046875, so 0.140625 * 2 * 2 + 0.15625 * 1 + -0.046875 * 2 * -1.
    const AnimationCurve curve(
        {Keyframe(0.0f, 0.0f, 0.0f, 2.0f), Keyframe(2.0f, 1.0f, -1.0f, 0.0f)});
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.8125f, 1e-6f);
    // EaseInOut has flat tangents: smoothstep between the values.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 10.0f);
    EXPECT_NEAR(ease.Evaluate(0.25f), 1.5625f, 1e-5f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 5.0f, 1e-5f);
}

TEST(AnimationCurveTest, WrapModesDecideTimesOutsideTheKeys) {
    AnimationCurve curve = AnimationCurve::Linear(1.0f, 0.0f, 3.0f, 4.0f);  // value = 2 * (t - 1)
    struct Case {
        WrapMode pre, post;
        float t, value;
    };
    const Case cases[] = {
        {WrapMode::Clamp, WrapMode::Clamp, -5.0f, 0.0f},
        {WrapMode::Clamp, WrapMode::Clamp, 10.0f, 4.0f},
        {WrapMode::ClampForever, WrapMode::Once, 0.0f, 0.0f},
        {WrapMode::ClampForever, WrapMode::Once, 3.5f, 4.0f},
        {WrapMode::Default, WrapMode::Default, 3.5f, 4.0f},
        {WrapMode::Loop, WrapMode::Loop, 3.5f, 1.0f},
        {WrapMode::Loop, WrapMode::Loop, 6.0f, 2.0f},
        {WrapMode::Loop, WrapMode::Loop, 0.5f, 3.0f},
        {WrapMode::Loop, WrapMode::Clamp, 4.0f, 4.0f},
        {WrapMode::PingPong, WrapMode::PingPong, 3.5f, 3.0f},
        {WrapMode::PingPong, WrapMode::PingPong, 5.5f, 1.0f},
        {WrapMode::PingPong, WrapMode::PingPong, 0.0f, 2.0f},
        {WrapMode::Clamp, WrapMode::PingPong, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        curve.preWrapMode = c.pre;
        curve.postWrapMode = c.post;
        EXPECT_NEAR(curve.Evaluate(c.t), c.value, 1e-5f)
            << "t " << c.t << " pre " << static_cast<int>(c.pre) << " post "
            << static_cast<int>(c.post);
    }
}

TEST(AnimationCurveTest, InfiniteTangentMakesASteppedSegment) {
    AnimationCurve curve({Keyframe(0.0f, 1.0f, 0.0f, kInfinity), Keyframe(1.0f, 5.0f),
                          Keyframe(2.0f, 9.0f, -kInfinity, 0.0f)});
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 5.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 5.0f);  // in-tangent of the right key steps too
    EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 9.0f);
}

TEST(AnimationCurveTest, DegenerateCurves) {
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
    AnimationCurve one({Keyframe(2.0f, 7.0f)});
    one.preWrapMode = WrapMode::Loop;
    EXPECT_FLOAT_EQ(one.Evaluate(-100.0f), 7.0f);
    EXPECT_FLOAT_EQ(one.Evaluate(100.0f), 7.0f);
    EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 5).length(), 1);
    EXPECT_EQ(AnimationCurve::EaseInOut(1, 2, 1, 5).length(), 1);
    const AnimationCurve curve = AnimationCurve::Linear(0, 3, 1, 4);
    EXPECT_FLOAT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 3.0f);
    EXPECT_THROW(curve[2], std::out_of_range);
}

TEST(AnimationCurveTest, KeysStaySortedAndUniqueInTime) {
    AnimationCurve curve({Keyframe(2.0f, 20.0f), Keyframe(0.0f, 0.0f), Keyframe(2.0f, 99.0f),
                          Keyframe(std::numeric_limits<float>::quiet_NaN(), 1.0f)});
    ASSERT_EQ(curve.length(), 2);
    EXPECT_FLOAT_EQ(curve[1].value, 20.0f);  // the first of the duplicates is kept

    EXPECT_EQ(curve.AddKey(Keyframe(1.0f, 10.0f)), 1);
    EXPECT_EQ(curve.AddKey(Keyframe(3.0f, 30.0f)), 3);
    EXPECT_EQ(curve.AddKey(Keyframe(-1.0f, -10.0f)), 0);
    EXPECT_EQ(curve.AddKey(Keyframe(1.0f, 123.0f)), -1);
    EXPECT_EQ(curve.AddKey(kInfinity, 1.0f), -1);
    ASSERT_EQ(curve.length(), 5);
    for (int i = 1; i < curve.length(); ++i)
        EXPECT_LT(curve[i - 1].time, curve[i].time);

    // Moving a key re-sorts it...
    EXPECT_EQ(curve.MoveKey(0, Keyframe(2.5f, 25.0f)), 3);
    EXPECT_FLOAT_EQ(curve[3].value, 25.0f);
    // ...but onto an occupied time it keeps its old time.
    EXPECT_EQ(curve.MoveKey(3, Keyframe(1.0f, 26.0f)), 3);
    EXPECT_FLOAT_EQ(curve[3].time, 2.5f);
    EXPECT_FLOAT_EQ(curve[3].value, 26.0f);
    EXPECT_EQ(curve.MoveKey(9, Keyframe(5.0f, 0.0f)), -1);

    curve.RemoveKey(0);
    curve.RemoveKey(17);
    ASSERT_EQ(curve.length(), 4);
    EXPECT_FLOAT_EQ(curve.keys().front().time, 1.0f);
    EXPECT_FLOAT_EQ(curve.keys().back().time, 3.0f);
}

TEST(AnimationCurveTest, AddKeyByValueGivesSmoothTangents) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.AddKey(2.0f, 4.0f), 1);
    EXPECT_EQ(curve.AddKey(1.0f, 1.0f), 1);
    // Slopes 1 on the left and 3 on the right average to 2.
    EXPECT_FLOAT_EQ(curve[1].inTangent, 2.0f);
    EXPECT_FLOAT_EQ(curve[1].outTangent, 2.0f);
    // The end key added second faces its only neighbour.
    EXPECT_FLOAT_EQ(curve[2].inTangent, 2.0f);

    curve.SmoothTangents(1, 1.0f);
    EXPECT_FLOAT_EQ(curve[1].outTangent, 1.0f);
    curve.SmoothTangents(1, -1.0f);
    EXPECT_FLOAT_EQ(curve[1].inTangent, 3.0f);
    curve.SmoothTangents(0, 0.0f);
    EXPECT_FLOAT_EQ(curve[0].outTangent, 1.0f);
}
