#include "core/util/RenderExtensionMethods.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::Color;
using platform::Vector2;
using platform::Vector3;
using R = RenderExtensionMethods;

namespace {

// A cell of the shape of the terrain grid's (presentation's TerrainGridCell).
struct TerrainCell {
    float m_x0 = 0.0f;
    int m_type = 0;
    bool m_isVisible = false;
    bool m_ignoreRecalc = false;
};

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A 90-degree camera 10 units above the origin looking straight down, on a
// 200 x 100 rect: the ground view is 40 wide (x) and 20 deep (z).
class RenderExtensionCameraTest : public platform::testkit::EngineTest {
protected:
    platform::Camera* MakeCamera() {
        auto* go = platform::GameObject::Create("Camera");
        go->transform()->SetPositionAndRotation({0, 10, 0}, platform::Quaternion::Euler(90, 0, 0));
        auto* cam = go->AddComponent<platform::Camera>();
        cam->SetFieldOfView(90.0f);
        cam->SetPixelRect({0, 0, 200, 100});
        return cam;
    }
};

}  // namespace

TEST(RenderExtensionMethodsTest, ReplaceChangesEveryTextInPlace) {
    std::vector<std::string> texts = {"a-b-c", "--", "none"};
    EXPECT_EQ(&R::Replace(texts, "-", "+"), &texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"a+b+c", "++", "none"}));
    R::Replace(texts, "a", "aa");
    EXPECT_EQ(texts[0], "aa+b+c") << "a replacement holding the pattern is not replaced again";
    R::Replace(texts, "", "x");
    EXPECT_EQ(texts[1], "++");
}

TEST(RenderExtensionMethodsTest, GroundProjectionsFollowTheLineToThePlane) {
    ExpectNear(R::ProjectToGround(Vector3(1, 9, 0), Vector3(0, 10, 0)), {10, 0, 0});
    ExpectNear(R::ProjectToGround(Vector3(1, 9, 0), Vector3(0, 10, 0), 2.0f), {8, 2, 0});
    ExpectNear(R::ProjectToGround(platform::Ray({0, 10, 0}, {1, -1, 0})), {10, 0, 0});
    // the line counts, not only the half that the ray points along
    ExpectNear(R::ProjectToGround(platform::Ray({0, 10, 0}, {1, 1, 0})), {-10, 0, 0});
}

TEST(RenderExtensionMethodsTest, FlatHelpersAndBounds) {
    EXPECT_EQ(R::Flatten({3, 5, 4}), Vector2(3, 4));
    EXPECT_EQ(R::ToVector3({1, 2}), Vector3(1, 0, 2));
    EXPECT_EQ(R::FlattenNormal({3, 5, 4}), Vector3(0.6f, 0, 0.8f));
    EXPECT_EQ(R::FlattenNormal({0, 5, 0}), Vector3(0, 0, 0));

    const std::vector<Vector3> points = {{0, 0, 0}, {2, 1, -2}, {1, 0.5f, 0}};
    const platform::Bounds b = R::GetBounds(points);
    EXPECT_EQ(b.center, Vector3(1, 0.5f, -1));
    EXPECT_EQ(b.extents, Vector3(1.15f, 0.5f, 1.15f));
    const platform::Bounds none = R::GetBounds({}, 1.0f);
    EXPECT_EQ(none.center, Vector3(0, 0, 0));
    EXPECT_EQ(none.extents, Vector3(1, 0, 1));
}

TEST(RenderExtensionMethodsTest, TrianglesHoldTheirEdgesAndCornersEitherWay) {
    const Vector2 a(0, 0), b(4, 0), c(0, 4);
    struct Case {
        Vector2 p;
        bool inside;
    };
    const Case cases[] = {
        {{1, 1}, true},  {{0, 0}, true},      {{2, 2}, true},  {{2, 0}, true},
        {{3, 3}, false}, {{-0.1f, 1}, false}, {{5, 0}, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(R::IsInTriangle(k.p, a, b, c), k.inside) << k.p.x << "," << k.p.y;
        EXPECT_EQ(R::IsInTriangle(k.p, a, c, b), k.inside) << "reversed " << k.p.x << "," << k.p.y;
    }
    EXPECT_EQ(R::TriangleSign({1, 1}, a, b), 4.0f);
}

TEST(RenderExtensionMethodsTest, StepShiftsCellsKeepingVisibilityAndMarksThem) {
    struct Case {
        int stepX, stepZ;
    };
    for (const Case& k : {Case{1, 0}, Case{-1, -1}, Case{0, 2}, Case{-2, 1}}) {
        Array2D<TerrainCell> grid(3, 3);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                grid(i, j).m_x0 = static_cast<float>(i * 10 + j);
                grid(i, j).m_type = i * 10 + j;
                grid(i, j).m_isVisible = (i + j) % 2 == 0;
            }
        }
        R::Step(grid, k.stepX, k.stepZ);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                const TerrainCell& cell = grid(i, j);
                const int si = i + k.stepX, sj = j + k.stepZ;
                const bool shifted = si >= 0 && si < 3 && sj >= 0 && sj < 3;
                const int expected = shifted ? si * 10 + sj : i * 10 + j;
                EXPECT_EQ(cell.m_type, expected) << k.stepX << "," << k.stepZ << " at " << i << j;
                EXPECT_EQ(cell.m_x0, static_cast<float>(expected));
                EXPECT_EQ(cell.m_isVisible, (i + j) % 2 == 0);
                EXPECT_EQ(cell.m_ignoreRecalc, shifted);
            }
        }
    }
}

TEST(RenderExtensionMethodsTest, SeededRangesNeverReachTheLastValue) {
    std::mt19937 random(12345);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(R::Range(random, 5, 6), 5);
        EXPECT_EQ(R::Range(random, 5, 2), 5);
        seen.insert(R::Range(random, 0, 3));
        const float v = R::Value(random);
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
    std::mt19937 again(12345);
    std::mt19937 same(12345);
    EXPECT_EQ(R::Range(again, 0, 1000), R::Range(same, 0, 1000)) << "a seed repeats its draws";
}

TEST(RenderExtensionMethodsTest, MeanColourAndArrayText) {
    const std::vector<Color> colours = {{1, 0, 0, 1}, {0, 0, 1, 0}};
    EXPECT_EQ(R::Mean(colours), Color(0.5f, 0, 0.5f, 0.5f));
    EXPECT_EQ(R::Mean({}), Color::white());

    Array2D<int> grid(3, 2);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            grid(i, j) = i + 10 * j;
    EXPECT_EQ(R::LogArr(grid), "0, 1, 2\n10, 11, 12");
    EXPECT_EQ(R::LogArr(Array2D<float>()), "");
}

TEST_F(RenderExtensionCameraTest, FrustumCornersLandOnTheGroundInScreenOrder) {
    const platform::Camera* cam = MakeCamera();
    std::array<Vector3, 4> corners;
    R::ProjectFrustumToGround(cam, corners, 0.0f);
    const Vector3 expected[] = {{-20, 0, -10}, {20, 0, -10}, {20, 0, 10}, {-20, 0, 10}};
    for (size_t i = 0; i < 4; ++i)
        ExpectNear(corners[i], expected[i]);

    R::ProjectFrustumToGround(cam, corners, 0.5f, 0.0f);
    ExpectNear(corners[0], {-10, 0, -5});
    ExpectNear(corners[2], {10, 0, 5});

    R::ProjectFrustumToGround(cam, corners, 5.0f);
    // a raised ground is met halfway down
    ExpectNear(corners[1], {10, 5, -5});

    R::ProjectFrustumToGroundExtrude(cam, corners, 0.0f, std::sqrt(500.0f));
    ExpectNear(corners[0], {-40, 0, -20});
    ExpectNear(corners[3], {-40, 0, 20});
}

TEST_F(RenderExtensionCameraTest, OnePixelSpansMoreWorldFurtherAway) {
    const platform::Camera* cam = MakeCamera();
    EXPECT_NEAR(R::ScreenToWorldFactor(cam, {0, 0, 0}), 0.2f, 1e-4f);
    EXPECT_NEAR(R::ScreenToWorldFactor(cam, {0, -10, 0}), 0.4f, 1e-4f);
}
