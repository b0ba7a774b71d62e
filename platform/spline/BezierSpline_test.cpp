#include "platform/spline/BezierSpline.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"

using platform::BezierSpline;
using platform::GameObject;
using platform::Vector3;

namespace {

// Straight segments: the control points sit at a third and two thirds.
std::vector<Vector3> Polyline(const std::vector<Vector3>& corners) {
    std::vector<Vector3> points;
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        const Vector3 a = corners[i];
        const Vector3 b = corners[i + 1];
        points.push_back(a);
        points.push_back(a + (b - a) * (1.0f / 3.0f));
        points.push_back(a + (b - a) * (2.0f / 3.0f));
    }
    points.push_back(corners.back());
    return points;
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class BezierSplineTest : public platform::testkit::EngineTest {
protected:
    BezierSpline* MakeSpline(std::vector<Vector3> points, bool loop) {
        auto* spline = GameObject::Create("Spline")->AddComponent<BezierSpline>();
        EXPECT_TRUE(spline->SetPoints(std::move(points)));
        spline->SetLoop(loop);
        return spline;
    }
};

}  // namespace

TEST_F(BezierSplineTest, ClosedSquareHitsItsCornersAtTheEndsAndJoints) {
    // Four segments: the joints sit at t = 0.25, 0.5, 0.75, and t = 1 closes.
    BezierSpline* spline =
        MakeSpline(Polyline({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}, {0, 0, 0}}), true);
    spline->transform()->SetPosition({10, 0, 0});
    const struct {
        float t;
        Vector3 expected;
    } cases[] = {
        {0.0f, {10, 0, 0}}, {0.25f, {14, 0, 0}},  {0.5f, {14, 0, 4}},  {0.75f, {10, 0, 4}},
        {1.0f, {10, 0, 0}}, {0.125f, {12, 0, 0}}, {-1.0f, {10, 0, 0}}, {2.0f, {10, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectNear(spline->GetPoint(c.t), c.expected);
    }
}

TEST_F(BezierSplineTest, CubicSegmentFollowsTheBernsteinWeights) {
    BezierSpline* spline = MakeSpline({{0, 0, 0}, {0, 0, 3}, {3, 0, 3}, {3, 0, 0}}, false);
    // At t = 0.5: (p0 + 3 p1 + 3 p2 + p3) / 8.
    ExpectNear(spline->GetPoint(0.5f), {1.5f, 0, 2.25f});
    ExpectNear(spline->GetPoint(1.0f), {3, 0, 0});
}

TEST_F(BezierSplineTest, ClosingJoinsTheLastEndPointAndMovesBothEnds) {
    BezierSpline* spline = MakeSpline(Polyline({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {1, 0, 1}}), true);
    ExpectNear(spline->GetControlPoint(spline->ControlPointCount() - 1), {0, 0, 0});
    spline->SetControlPoint(0, {-1, 0, -1});
    ExpectNear(spline->GetPoint(1.0f), {-1, 0, -1});
    EXPECT_TRUE(spline->Is2DCacheStale());
    spline->RefreshAll();
    EXPECT_FALSE(spline->Is2DCacheStale());
    ASSERT_EQ(spline->EndPoints2D().size(), 4u);
    EXPECT_FLOAT_EQ(spline->EndPoints2D()[1].x, 4.0f);
}

TEST_F(BezierSplineTest, NearestPointIsTheClosestSampleOfTheCurve) {
    // A straight line from (0,0,0) to (10,0,0): sampling every 0.01 gives
    // points every 0.1 m.
    BezierSpline* spline = MakeSpline(Polyline({{0, 0, 0}, {10, 0, 0}}), false);
    const struct {
        Vector3 query;
        float accuracy;
        Vector3 expected;
    } cases[] = {
        {{3.02f, 0, 5}, 100, {3.0f, 0, 0}},
        {{-4, 2, 0}, 100, {0, 0, 0}},
        {{3.02f, 0, 5}, 0, {4.0f, 0, 0}},   // step 0.2: samples every 2 m
        {{30, 0, 0}, 5000, {9.99f, 0, 0}},  // step clamped to 0.001; t = 1 is never sampled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.accuracy);
        ExpectNear(spline->FindNearestPointTo(c.query, c.accuracy), c.expected, 2e-3f);
    }
}

TEST_F(BezierSplineTest, SerializedPointsAreCheckedAndBadOnesReported) {
    const struct {
        const char* json;
        bool ok;
    } cases[] = {
        {R"({"points": [[0,0,0],[1,0,0],[2,0,0],[3,0,0]], "loop": true})", true},
        {R"({"points": [[0,0,0],[1,0,0],[2,0,0]]})", false},
        {R"({"points": [[0,0,0],[1,0],[2,0,0],[3,0,0]]})", false},
        {R"({"points": "none"})", false},
        {R"({"loop": true})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto* spline = GameObject::Create("Spline")->AddComponent<BezierSpline>();
        platform::ContentErrors errors;
        const nlohmann::json node = nlohmann::json::parse(c.json);
        platform::JsonReader reader(node, "fixture.json", "", errors);
        spline->Deserialize(reader);
        reader.Finish();
        EXPECT_EQ(errors.Empty(), c.ok) << errors.ToString();
        EXPECT_EQ(spline->CurveCount(), c.ok ? 1 : 0);
    }
}
