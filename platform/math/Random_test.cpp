/*
 * Tests the shared random stream against fixed states and words, and by drawing thousands of
 * values to check their bounds and spread. The stream is process-wide, so each test runs inside a
 * seed guard held by the fixture. Because the seeds are fixed, the sampling tests draw the same
 * values on every run.
 */
#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

using namespace platform;

namespace {

// Every test seeds its own stream and leaves the process's stream as found.
class RandomTest : public ::testing::Test {
protected:
    // Built before each test body and destroyed after it, so the outer stream returns even when a
    // failed ASSERT leaves the body early.
    Random::ScopedSeed m_guard{12345};
};

// Advances the stream by count words; a caller that ignores the result uses it to skip ahead.
std::vector<std::uint32_t> Draw(int count) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(Random::NextUInt());
    return out;
}

}  // namespace

TEST_F(RandomTest, SeedsGiveTheSameStreamOnEveryMachine) {
    // Golden values: the seeding recurrence and xorshift128 worked by hand.
    struct Case {
        std::int32_t seed;
        Random::State state;
        std::uint32_t first[4];
    };
    // For seed 0 the words start 0, then 0 * 1812433253 + 1 = 1, then 1812433254 = 0x6c078966.
    // With s0 = 0 the first draw is 0x714acb3f ^ 0xe29 = 1900725526. The casts are there because
    // braces reject a constant too large for a signed word.
    const Case cases[] = {
        {0, {0, 1, 0x6c078966, 0x714acb3f}, {1900725526u, 1900725046u, 559298752u, 107093222u}},
        {42,
         {42, static_cast<std::int32_t>(0xb93c8a93u), 0x49105700,
          static_cast<std::int32_t>(0xf3015301u)},
         {4076870683u, 2922739962u, 1700172395u, 2620808347u}},
        {-1,
         {-1, static_cast<std::int32_t>(0x93f8769cu), 0x66c4478d, 0x0695afa2},
         {110471304u, 1451848272u, 305508131u, 3111582328u}},
    };
    for (const Case& c : cases) {
        Random::InitState(c.seed);
        // Has to come before Draw, because each draw shifts the state.
        EXPECT_EQ(Random::state(), c.state) << c.seed;
        EXPECT_EQ(Draw(4), std::vector<std::uint32_t>(std::begin(c.first), std::end(c.first)))
            << c.seed;
    }
}

TEST_F(RandomTest, RestoredStateReplaysTheStream) {
    Random::InitState(7);
    // Moves off the freshly seeded state so that the save is taken mid-stream.
    Draw(10);
    const Random::State saved = Random::state();
    const std::vector<std::uint32_t> expected = Draw(50);
    const float expectedValue = Random::value();
    Random::SetState(saved);
    EXPECT_EQ(Draw(50), expected);
    EXPECT_EQ(Random::value(), expectedValue);

    Random::InitState(99);
    const std::vector<std::uint32_t> first = Draw(20);
    Random::InitState(99);
    EXPECT_EQ(Draw(20), first);
    Random::InitState(100);
    EXPECT_NE(Draw(20), first);
}

TEST_F(RandomTest, ScopedSeedRestoresTheOuterStream) {
    Random::InitState(5);
    const Random::State outer = Random::state();
    std::vector<std::uint32_t> inner;
    {
        Random::ScopedSeed seeded(77);
        inner = Draw(3);
    }
    EXPECT_EQ(Random::state(), outer);
    Random::InitState(77);
    EXPECT_EQ(Draw(3), inner);
}

TEST_F(RandomTest, IntRangeExcludesMaxAndReachesEveryValue) {
    struct Case {
        int min, max, lowest, highest;
    };
    // Reversed bounds give (max, min].
    const Case cases[] = {{0, 10, 0, 9}, {-3, 3, -3, 2}, {10, 5, 6, 10}, {0, 1, 0, 0}};
    for (const Case& c : cases) {
        int lowest = INT_MAX, highest = INT_MIN;
        for (int i = 0; i < 5000; ++i) {
            // For the reversed pair {10, 5} the result is 10 - draw % 5, which runs from 10 down
            // to 6.
            const int v = Random::Range(c.min, c.max);
            lowest = v < lowest ? v : lowest;
            highest = v > highest ? v : highest;
        }
        EXPECT_EQ(lowest, c.lowest) << c.min << ", " << c.max;
        EXPECT_EQ(highest, c.highest) << c.min << ", " << c.max;
    }
    // Equal bounds draw nothing.
    const Random::State before = Random::state();
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::state(), before);
    // The full int span does not overflow.
    for (int i = 0; i < 100; ++i) {
        // In unsigned arithmetic the span is 0x7FFFFFFF - 0x80000000 = 0xFFFFFFFF, which still
        // fits 32 bits.
        const int v = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST_F(RandomTest, FloatDrawsStayInsideTheirInclusiveRanges) {
    bool sawZero = false, sawOne = false;
    // The draws also reach near both ends, so they are not squeezed inwards.
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sawZero = sawZero || v < 0.001f;
        sawOne = sawOne || v > 0.999f;
        const float r = Random::Range(-2.5f, 7.25f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LE(r, 7.25f);
        const float reversed = Random::Range(3.0f, 1.0f);
        ASSERT_GE(reversed, 1.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawOne);
    // Both ends are reachable exactly: with s0 = 0 the next draw is
    // s3 ^ (s3 >> 19), so these states draw 23 one bits and 23 zero bits.
    const Random::State top{0, 0, 0, 0x7FFFF0}, bottom{0, 0, 0, 0};
    // 0x7FFFF0 >> 19 is 0xF, which fills the low four bits. The draw is then 0x7FFFFF, and 8388607
    // / 8388607 = 1.
    Random::SetState(top);
    EXPECT_EQ(Random::value(), 1.0f);
    // The draw above advanced the state, so it has to be set again.
    Random::SetState(top);
    EXPECT_EQ(Random::Range(-2.5f, 7.25f), 7.25f);
    // An all-zero state keeps drawing zeros; the fixture's guard replaces it when the test ends.
    Random::SetState(bottom);
    EXPECT_EQ(Random::Range(-2.5f, 7.25f), -2.5f);
}

TEST_F(RandomTest, GeometricDrawsHaveTheirShape) {
    for (int i = 0; i < 2000; ++i) {
        ASSERT_LE(Random::insideUnitCircle().magnitude(), 1.0f + 1e-6f);
        ASSERT_LE(Random::insideUnitSphere().magnitude(), 1.0f + 1e-6f);
        ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
        const Quaternion q = Random::rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        // Keeping saturation and value at 0.5 or more stays away from grey and black, where the
        // conversion back from RGB loses hue or saturation. Alpha uses its default range of 1 to
        // 1.
        const Color c = Random::ColorHSV(0.0f, 1.0f, 0.5f, 1.0f, 0.5f, 1.0f);
        float h, s, v;
        Color::RGBToHSV(c, h, s, v);
        ASSERT_GE(s, 0.5f - 1e-5f);
        ASSERT_GE(v, 0.5f - 1e-5f);
        ASSERT_FLOAT_EQ(c.a, 1.0f);
    }
    // Points spread out: the mean of many unit vectors is near the centre.
    Vector3 sum;
    for (int i = 0; i < 4000; ++i)
        sum += Random::onUnitSphere();
    // The mean of 4000 independent unit vectors has a length of around 1 / sqrt(4000) = 0.016, so
    // 0.05 leaves room for chance while a lopsided spread would exceed it.
    EXPECT_LT((sum / 4000.0f).magnitude(), 0.05f);
}
