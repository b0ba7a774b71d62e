/*
 * Checks the neighbouring trial components: tiling noise, the colour-table bake, seeded and
 * weighted random draws, look-at turning and slider movement. The noise tests are plain tests,
 * while those that create game objects run on the engine fixture. Many checks walk a table of
 * inputs and expected results worked out by hand. The random generator is global, so tests that
 * depend on its sequence set the state themselves before they compare draws.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devtools/trials/Perlin3D.h"
#include "devtools/trials/SliderDragTest.h"
#include "devtools/trials/TestCreateLUT.h"
#include "devtools/trials/TestRandom.h"
#include "devtools/trials/TrialMovers.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Texture.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::Color32;
using platform::Vector3;

namespace {

TEST(Perlin3DTest, EveryCoordinateWrapsIntoTheTile) {
    struct Case {
        float coord;
        float expected;
    };
    // The tile is 32 wide and negative coordinates wrap upwards: 33.5 - 32 gives 1.5, and -0.5 +
    // 32 gives 31.5. Exactly 32 and -32 both land on 0.
    const Case cases[] = {
        {0.0f, 0.0f},  {32.0f, 0.0f},  {-1.0f, 31.0f},  {-32.0f, 0.0f},
        {33.5f, 1.5f}, {-0.5f, 31.5f}, {64.25f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coord);
        EXPECT_NEAR(Perlin3D::clamp(c.coord), c.expected, 1e-4f);
    }
    // The largest inputs must not round up to 32, since the whole part of the result picks a table
    // cell and the last one is 31.
    const float justBelow = 31.99999f;
    EXPECT_LT(Perlin3D::clamp(justBelow), 32.0f);
    EXPECT_GE(Perlin3D::clamp(justBelow), 31.0f);
    EXPECT_EQ(Perlin3D::next(30), 31);
    // The upper neighbour of the last cell is the first, which is what lets the noise tile without
    // a seam.
    EXPECT_EQ(Perlin3D::next(31), 0);
}

TEST(Perlin3DTest, TheTableIsSeededAlikeAndTheNoiseIsTrilinearOverIt) {
    Perlin3D::init();
    const float first = Perlin3D::rand(3, 4, 5);
    const float last = Perlin3D::rand(31, 31, 31);
    // Moves the global sequence somewhere else, so the table can only match if init seeds the
    // generator itself.
    platform::Random::InitState(5);
    Perlin3D::init();
    EXPECT_EQ(Perlin3D::rand(3, 4, 5), first);
    EXPECT_EQ(Perlin3D::rand(31, 31, 31), last);
    // The table is filled i outermost, k innermost, from seed 137.
    platform::Random::InitState(137);
    EXPECT_EQ(Perlin3D::rand(0, 0, 0), platform::Random::value());
    EXPECT_EQ(Perlin3D::rand(0, 0, 1), platform::Random::value());

    // On a lattice point the noise is the table, indexed [x][z][y].
    EXPECT_FLOAT_EQ(Perlin3D::value(1.0f, Vector3(3, 5, 4)), Perlin3D::rand(3, 4, 5));
    // Halfway along x: the mean of the two neighbours; the far edge wraps.
    EXPECT_FLOAT_EQ(Perlin3D::value(1.0f, Vector3(3.5f, 5, 4)),
                    (Perlin3D::rand(3, 4, 5) + Perlin3D::rand(4, 4, 5)) / 2);
    // Cell 31 blends with next(31), which is 0, so the expected value is the mean of the two ends
    // of the row.
    EXPECT_FLOAT_EQ(Perlin3D::value(1.0f, Vector3(31.5f, 0, 0)),
                    (Perlin3D::rand(31, 0, 0) + Perlin3D::rand(0, 0, 0)) / 2);
    // Scale reaches the same cell, and a point one tile away is the same.
    const Vector3 point(7.3f, 2.6f, 19.9f);
    EXPECT_FLOAT_EQ(Perlin3D::value(2.0f, point), Perlin3D::value(1.0f, point * 2.0f));
    // Compared with a tolerance because adding 32 to 7.3 costs the float some of its low bits
    // before it is wrapped back.
    EXPECT_NEAR(Perlin3D::value(1.0f, point), Perlin3D::value(1.0f, point + Vector3(32, 0, 0)),
                1e-4f);
    EXPECT_EQ(Perlin3D::value(1.0f, point), Perlin3D::value(1.0f, point));
}

class TestCreateLUTTest : public platform::testkit::EngineTest {};

TEST_F(TestCreateLUTTest, BakeWritesNSlicesWithBlueChoosingTheSliceAndGreenGrowingDownwards) {
    auto* lut = platform::GameObject::Create("LUT")->AddComponent<TestCreateLUT>();
    // Sixteen slices of 16 columns fill 256 of the 260 columns; the four left over show whether
    // the bake stays inside its own area.
    auto texture = std::make_shared<platform::Texture>(260, 16);
    // A value the bake cannot write: its channels are multiples of 17 and its alpha is 255, so a
    // pixel still holding nines was left alone.
    const Color32 untouched(9, 9, 9, 9);
    texture->Fill(untouched);
    lut->SetTexture(texture);
    lut->Bake();

    struct Case {
        int x;
        int y;
        Color32 expected;
    };
    // For x 35 and y 10 the slice is 35 / 16 = 2, the column in it 35 - 32 = 3 and the green step
    // 15 - 10 = 5. Each step is worth 255 / 15 = 17, which gives 51, 85 and 34.
    const Case cases[] = {
        {0, 15, Color32(0, 0, 0, 255)},         // r 0, g 0, b 0: top left is black
        {255, 0, Color32(255, 255, 255, 255)},  // r 15, g 15, b 15: white
        {15, 15, Color32(255, 0, 0, 255)},      // last red of the first slice
        {0, 0, Color32(0, 255, 0, 255)},        // green grows down the slice
        {16, 15, Color32(0, 0, 17, 255)},       // second slice: b = 1/15
        {35, 10, Color32(51, 85, 34, 255)},     // r 3, g 5, b 2
        {256, 0, untouched},                    // past the 16 slices
        {259, 15, untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const Color32 got = texture->GetPixel(c.x, c.y);
        EXPECT_EQ(got.r, c.expected.r);
        EXPECT_EQ(got.g, c.expected.g);
        EXPECT_EQ(got.b, c.expected.b);
        EXPECT_EQ(got.a, c.expected.a);
    }
}

}  // namespace

namespace {

class TestRandomTest : public platform::testkit::EngineTest {
protected:
    TestRandom* Make(int seed, std::vector<float> weights) {
        auto* random = platform::GameObject::Create("Random")->AddComponent<TestRandom>();
        random->SetSeed(seed);
        random->SetWeights(std::move(weights));
        return random;
    }
    std::string LastLog() const {
        // Calling back() on an empty list is undefined, so a test that has logged nothing gets an
        // empty string instead.
        return m_log.Entries().empty() ? std::string() : m_log.Entries().back().message;
    }
    // A member, so each test starts with its own capture and sees no lines from another test.
    platform::LogCapture m_log;
};

TEST_F(TestRandomTest, SeededDrawsRepeatAndLeaveTheGlobalSequenceOnlyWhenTheyRestoreIt) {
    TestRandom* random = Make(42, {1.0f, 1.0f, 2.0f});
    platform::Random::InitState(7);
    const platform::Random::State before = platform::Random::state();

    random->GetRandomFixedSeed();
    const std::string first = LastLog();
    random->GetRandomFixedSeed();
    EXPECT_EQ(LastLog(), first);
    // The fixed-seed draws must put the generator back where it was, so that code drawing
    // afterwards is not affected by them.
    EXPECT_EQ(platform::Random::state(), before);

    random->GetRandomWeighted();
    EXPECT_EQ(platform::Random::state(), before);
    const float seededValue = random->RandomValue();

    // Without restoring, the sequence goes on from the seed.
    random->GetRandomWeightedFixedSeed();
    // Both weighted variants draw the same first number from seed 42; they differ in whether the
    // global state is restored afterwards.
    EXPECT_EQ(random->RandomValue(), seededValue);
    platform::Random::InitState(42);
    // Throws away the number the weighted draw will use. The second one is then what the global
    // sequence must give next, which also proves that a draw takes exactly one number.
    platform::Random::value();
    const float expectedNext = platform::Random::value();
    random->GetRandomWeightedFixedSeed();
    EXPECT_EQ(platform::Random::value(), expectedNext);
}

TEST_F(TestRandomTest, AWeightedDrawNamesTheIndexWhoseRunningSumReachesTheValue) {
    TestRandom* random = Make(3, {1.0f, 1.0f, 2.0f});
    random->GetRandomWeightedWithOutSeed();
    const float r = random->RandomValue();
    // The weights sum to 4 and the running sums are 1, 2 and 4. A value of 0.25 scales to 1 and
    // still counts for index 0, while 0.6 scales to 2.4 and gives index 2. Working from the value
    // actually drawn keeps the test independent of the generator's numbers.
    const int index = r * 4.0f <= 1.0f ? 0 : (r * 4.0f <= 2.0f ? 1 : 2);
    const float weight = index == 2 ? 2.0f : 1.0f;
    EXPECT_EQ(LastLog(),
              platform::Format("random value: {0} index: {1} weight: {2}", r, index, weight));

    // No weights: an error, never a read past the list.
    random->SetWeights({});
    // Cleared so that the error found below must come from the draw without weights.
    m_log.Clear();
    random->GetRandomWeightedWithOutSeed();
    EXPECT_TRUE(m_log.Contains(platform::LogType::Error, "no weights"));
}

class LookAtTesterTest : public platform::testkit::EngineTest {};

TEST_F(LookAtTesterTest, ForwardTurnsToTheTargetAndAnOverlappingTargetGivesTheIdentity) {
    auto* looker = platform::GameObject::Create("Looker")->AddComponent<LookAtTester>();
    platform::Transform* target = platform::GameObject::Create("Target")->transform();
    looker->SetTarget(target);
    struct Case {
        Vector3 target;
        Vector3 forward;
    };
    // The looker stays at the origin, so the expected forward is the target's position divided by
    // its length: (3, 4, 0) has length 5 and gives (0.6, 0.8, 0).
    const Case cases[] = {
        {Vector3(0, 0, 5), Vector3(0, 0, 1)},
        {Vector3(-3, 0, 0), Vector3(-1, 0, 0)},
        {Vector3(3, 4, 0), Vector3(0.6f, 0.8f, 0)},
        {Vector3(0, 0, 0), Vector3(0, 0, 1)},  // closer than 0.00001: identity
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.y << "," << c.target.z);
        target->SetPosition(c.target);
        // A crooked start before each case, so that a component that did nothing would fail, above
        // all in the overlapping case, where the identity has to be written.
        looker->transform()->SetRotation(platform::Quaternion::Euler(10, 20, 30));
        Frames(1);
        const Vector3 forward = looker->transform()->forward();
        EXPECT_NEAR(forward.x, c.forward.x, 1e-4f);
        EXPECT_NEAR(forward.y, c.forward.y, 1e-4f);
        EXPECT_NEAR(forward.z, c.forward.z, 1e-4f);
    }
}

}  // namespace

namespace {

class SliderDragTestTest : public platform::testkit::EngineTest {};

TEST_F(SliderDragTestTest, EachSliderSpansTheMoveDistanceEitherWayAroundTheStart) {
    auto* go = platform::GameObject::Create("Slid");
    // Placed before the component is added, so that the slider finds this position whenever it
    // records its start.
    go->transform()->SetPosition(Vector3(10, 0, 0));
    auto* slider = go->AddComponent<SliderDragTest>();
    slider->SetMoveDist(30.0f);
    struct Step {
        void (SliderDragTest::*slide)(float);
        float value;
        Vector3 position;
    };
    // The offset is (2 * value - 1) * 30, so 1 gives 30, 0 gives -30, 0.75 gives 15 and 0.5 gives
    // none. The steps build on each other: a slider changes its own axis and keeps the other two,
    // and the last step brings x back to 10.
    const Step steps[] = {
        {&SliderDragTest::OnSliderDragLeftRight, 1.0f, Vector3(40, 0, 0)},
        {&SliderDragTest::OnSliderDragForwardBack, 0.0f, Vector3(40, 0, -30)},
        {&SliderDragTest::OnSliderDragUpDown, 0.75f, Vector3(40, 15, -30)},
        {&SliderDragTest::OnSliderDragLeftRight, 0.5f, Vector3(10, 15, -30)},
    };
    for (const Step& step : steps) {
        (slider->*step.slide)(step.value);
        const Vector3 got = go->transform()->position();
        EXPECT_NEAR(got.x, step.position.x, 1e-3f);
        EXPECT_NEAR(got.y, step.position.y, 1e-3f);
        EXPECT_NEAR(got.z, step.position.z, 1e-3f);
    }
}

TEST_F(SliderDragTestTest, TheRotationSliderTurnsAFullTurnEitherWayOfTheStartYaw) {
    auto* go = platform::GameObject::Create("Turned");
    go->transform()->SetRotation(platform::Quaternion::Euler(0, 90, 0));
    auto* slider = go->AddComponent<SliderDragTest>();
    slider->SetTranslate(false);
    // The yaw is 90 + (value - 0.5) * 720, so 0.75 adds 180 and gives 270, and 0.375 takes off 90
    // and gives 0.
    const struct {
        float value;
        float yaw;
    } cases[] = {{0.75f, 270.0f}, {0.5f, 90.0f}, {0.625f, 180.0f}, {0.375f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        slider->OnSliderRotate(c.value);
        // Directions are compared instead of angles, because one heading can be written as several
        // yaws, such as 270 and -90.
        const Vector3 expected = platform::Quaternion::Euler(0, c.yaw, 0) * Vector3::forward();
        const Vector3 forward = go->transform()->forward();
        EXPECT_NEAR(forward.x, expected.x, 1e-4f);
        EXPECT_NEAR(forward.z, expected.z, 1e-4f);
    }
    EXPECT_NEAR(go->transform()->position().magnitude(), 0.0f, 1e-5f);
}

}  // namespace
