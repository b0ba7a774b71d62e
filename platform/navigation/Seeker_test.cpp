#include "platform/navigation/Seeker.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/navigation/PathInterpolator.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"

namespace platform {
namespace {

class SeekerTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        seeker = GameObject::Create("Agent")->AddComponent<Seeker>();
        Frames(1);
    }
    void Request(const Vector3& from, const Vector3& to) {
        seeker->StartPath(from, to, [this](const Path& path) {
            delivered = path;
            ++deliveries;
        });
    }
    Seeker* seeker = nullptr;
    std::optional<Path> delivered;
    int deliveries = 0;
};

TEST_F(SeekerTest, APathArrivesOnALaterFrameOnceAndRunsStraightByDefault) {
    Request({0, 0, 0}, {3, 0, 4});
    EXPECT_FALSE(seeker->IsDone());
    seeker->Update();  // the same frame: not yet
    EXPECT_FALSE(delivered.has_value());
    Frames(3);
    ASSERT_TRUE(delivered.has_value());
    EXPECT_EQ(deliveries, 1);
    EXPECT_TRUE(seeker->IsDone());
    EXPECT_TRUE(delivered->IsPointToPoint());
    EXPECT_FALSE(delivered->error);
    ASSERT_EQ(delivered->vectorPath.size(), 2u);
    EXPECT_EQ(delivered->vectorPath[1], Vector3(3, 0, 4));
}

TEST_F(SeekerTest, ACancelledOrReplacedRequestIsNeverDelivered) {
    Request({0, 0, 0}, {1, 0, 0});
    seeker->CancelCurrentPathRequest();
    Frames(2);
    EXPECT_EQ(deliveries, 0);
    EXPECT_TRUE(seeker->IsDone());

    Request({0, 0, 0}, {1, 0, 0});
    Request({0, 0, 0}, {2, 0, 0});
    Frames(2);
    EXPECT_EQ(deliveries, 1);
    EXPECT_EQ(delivered->endPoint, Vector3(2, 0, 0));
}

TEST_F(SeekerTest, APluggedProviderAnswersAndItsFailureIsAnError) {
    seeker->SetPathProvider([](const Vector3& from, const Vector3& to, std::vector<Vector3>& out) {
        if (to.x < 0)
            return false;
        out = {from, Vector3(from.x, 0, to.z), to};
        return true;
    });
    Request({0, 0, 0}, {2, 0, 2});
    Frames(2);
    ASSERT_EQ(delivered->vectorPath.size(), 3u);
    Request({0, 0, 0}, {-2, 0, 2});
    Frames(2);
    EXPECT_TRUE(delivered->error);
    EXPECT_TRUE(delivered->vectorPath.empty());
}

TEST(PathInterpolatorTest, MovesToWhereThePathLeavesTheCircle) {
    // An L-shaped path: 4 m along x, then 3 m along z (7 m in all).
    const std::vector<Vector3> path{{0, 0, 0}, {4, 0, 0}, {4, 0, 3}};
    struct Case {
        const char* name;
        Vector3 centre;
        float radius;
        Vector3 position;
        float remaining;
    };
    const Case cases[] = {
        {"on the first segment", {0, 0, 0}, 1.0f, {1, 0, 0}, 6.0f},
        {"past the corner", {0.5f, 0, 0}, 4.5f, {4, 0, 2.8284271f}, 0.1715729f},
        {"the rest inside", {4, 0, 2}, 5.0f, {4, 0, 3}, 0.0f},
        {"outside the circle", {0, 0, 5}, 1.0f, {0, 0, 0}, 7.0f},
        {"height is ignored", {0, 9, 0}, 1.0f, {1, 0, 0}, 6.0f},
    };
    for (const Case& c : cases) {
        PathInterpolator interpolator;
        interpolator.SetPath(path);
        ASSERT_TRUE(interpolator.Valid());
        interpolator.MoveToCircleIntersection(c.centre, c.radius);
        EXPECT_LT(Vector3::Distance(interpolator.Position(), c.position), 1e-4f) << c.name;
        EXPECT_NEAR(interpolator.RemainingDistance(), c.remaining, 1e-4f) << c.name;
    }
}

TEST(PathInterpolatorTest, NeverMovesBackAndNeedsTwoCorners) {
    PathInterpolator interpolator;
    interpolator.SetPath({{0, 0, 0}, {10, 0, 0}});
    interpolator.MoveToCircleIntersection({5, 0, 0}, 1.0f);  // outside: stays
    interpolator.MoveToCircleIntersection({0, 0, 0}, 2.0f);
    interpolator.MoveToCircleIntersection({0, 0, 0}, 1.0f);  // a smaller circle: stays
    EXPECT_NEAR(interpolator.Position().x, 2.0f, 1e-4f);
    interpolator.SetPath({{1, 0, 1}});
    EXPECT_FALSE(interpolator.Valid());
    EXPECT_EQ(interpolator.RemainingDistance(), 0.0f);
}

}  // namespace
}  // namespace platform
