#include "core/util/GraphicsExt.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::Matrix4x4;
using platform::Vector3;
using platform::Vector4;

TEST(GraphicsExtTest, InterpolateStepsTowardsTheEndAndAddsItUnlessIncludeLast) {
    std::vector<Vector3> points;
    GraphicsExt::Interpolate({0, 0, 0}, {1, 0, 0}, points, 0.3f);
    const float expected[] = {0.0f, 0.3f, 0.6f, 0.9f, 1.0f};
    ASSERT_EQ(points.size(), 5u);
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_NEAR(points[i].x, expected[i], 1e-5f) << i;

    points.clear();
    GraphicsExt::Interpolate({0, 0, 0}, {1, 0, 0}, points, 0.3f, true);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_NEAR(points.back().x, 0.9f, 1e-5f);

    std::vector<Vector3> appended = {{7, 7, 7}};
    GraphicsExt::Interpolate({0, 0, 0}, {0, 0, 0.5f}, appended, 1.0f);
    EXPECT_EQ(appended, (std::vector<Vector3>{{7, 7, 7}, {0, 0, 0}, {0, 0, 0.5f}}))
        << "appends to what the list holds";
}

TEST(GraphicsExtTest, InterpolateStopsAtTenThousandPointsAndIgnoresABadStep) {
    std::vector<Vector3> points;
    GraphicsExt::Interpolate({0, 0, 0}, {20000, 0, 0}, points, 1.0f);
    ASSERT_EQ(points.size(), 10001u) << "the start, then 10,000 steps, without the end";
    EXPECT_NEAR(points.back().x, 10000.0f, 1e-2f);

    for (float step : {0.0f, -1.0f}) {
        points.clear();
        GraphicsExt::Interpolate({0, 0, 0}, {3, 0, 0}, points, step);
        EXPECT_EQ(points, (std::vector<Vector3>{{0, 0, 0}, {3, 0, 0}})) << step;
    }
}

TEST(GraphicsExtTest, ReflectionMatrixMirrorsThroughThePlane) {
    Matrix4x4 m = Matrix4x4::zero();
    GraphicsExt::CalculateReflectionMatrix(m, {0, 1, 0, -2});  // the plane y = 2
    EXPECT_EQ(m.MultiplyPoint3x4({1, 5, 3}), Vector3(1, -1, 3));
    EXPECT_EQ(m.MultiplyVector({0, 1, 0}), Vector3(0, -1, 0));
    EXPECT_EQ(m.GetRow(3), Vector4(0, 0, 0, 1));

    const Vector3 n = Vector3(1, 2, -2).normalized();
    GraphicsExt::CalculateReflectionMatrix(m, {n.x, n.y, n.z, 0.7f});
    const Vector3 p(0.3f, -4, 2);
    EXPECT_EQ(m.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p) << "mirroring twice is the identity";
}

TEST(GraphicsExtTest, ObliqueProjectionPutsTheClipPlaneOnTheNearPlane) {
    const Matrix4x4 original = Matrix4x4::Perspective(60.0f, 1.5f, 0.3f, 1000.0f);
    Matrix4x4 oblique = original;
    const Vector4 plane(0, 0.2f, -1, -5);  // z = 0.2y - 5 in view space, facing away
    GraphicsExt::CalculateObliqueMatrix(oblique, plane);
    for (Vector3 v : {Vector3(1, 1, -4.8f), Vector3(-2, -3, -5.6f), Vector3(0, 0, -5)}) {
        const Vector4 clip = oblique * Vector4(v, 1);
        EXPECT_NEAR(clip.z / clip.w, -1.0f, 1e-4f) << v.x << "," << v.y << "," << v.z;
    }
    EXPECT_EQ(oblique.GetRow(0), original.GetRow(0));
    EXPECT_EQ(oblique.GetRow(1), original.GetRow(1));
    EXPECT_EQ(oblique.GetRow(3), original.GetRow(3));
}

TEST(GraphicsExtTest, ShufflesArePermutationsAndReachEveryOrder) {
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 300; ++i) {
        std::vector<int> v = {1, 2, 3};
        GraphicsExt::Shuffle(v);
        std::vector<int> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
        orders.insert(v);
    }
    EXPECT_EQ(orders.size(), 6u);
    std::vector<int> one = {4};
    GraphicsExt::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{4});
}

TEST(GraphicsExtTest, ShufflesRepeatOnTheSameSeedOfTheGamesStream) {
    const auto shuffled = [](int seed) {
        platform::Random::ScopedSeed scoped(seed);
        std::vector<int> v(20);
        for (int i = 0; i < 20; ++i)
            v[static_cast<size_t>(i)] = i;
        GraphicsExt::Shuffle(v);
        return std::make_pair(v, platform::Random::state());
    };
    platform::Random::State unshuffled;
    {
        platform::Random::ScopedSeed scoped(5);
        unshuffled = platform::Random::state();
    }
    const auto first = shuffled(5);
    // Same order and the stream advanced alike: the shuffle draws from it.
    EXPECT_EQ(shuffled(5), first);
    EXPECT_NE(first.second, unshuffled);
    EXPECT_NE(shuffled(6).first, first.first);
}

namespace {
class GraphicsExtCameraTest : public platform::testkit::EngineTest {};
}  // namespace

TEST_F(GraphicsExtCameraTest, CameraSpacePlaneIsInViewSpace) {
    auto* go = platform::GameObject::Create("Camera");
    go->transform()->SetPosition({0, 0, -3});
    auto* cam = go->AddComponent<platform::Camera>();
    // A mirror 5 units ahead of the camera, facing it, raised by the offset.
    const Vector4 plane = GraphicsExt::CameraSpacePlane(cam, {0, 0, 2}, {0, 0, -1}, 1.0f, 0.5f);
    EXPECT_EQ(plane, Vector4(0, 0, 1, 4.5f));
    const Vector4 flipped = GraphicsExt::CameraSpacePlane(cam, {0, 0, 2}, {0, 0, -1}, -1.0f, 0.0f);
    EXPECT_EQ(flipped, Vector4(0, 0, -1, -5));
}
