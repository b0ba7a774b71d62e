#include "services/review/InAppReview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

using Steps = std::vector<std::string>;

class InAppReviewTest : public platform::testkit::EngineTest {};

TEST_F(InAppReviewTest, RequestsThisFrameAndLaunchesOnTheNext) {
    auto* review = platform::GameObject::Create("Controller")->AddComponent<InAppReview>();
    review->RequestInAppReview();
    EXPECT_EQ(review->Steps(), Steps{"request"});
    EXPECT_TRUE(review->IsRunning());
    Frames(1);
    EXPECT_EQ(review->Steps(), (Steps{"request", "launch"}));
    EXPECT_FALSE(review->IsRunning());
    Frames(3);
    EXPECT_EQ(review->Steps().size(), 2u);
}

TEST_F(InAppReviewTest, ANewRequestReplacesTheRunningFlow) {
    auto* review = platform::GameObject::Create("Controller")->AddComponent<InAppReview>();
    review->RequestInAppReview();
    review->RequestInAppReview();
    Frames(2);
    // One launch: the first flow was stopped before it launched.
    EXPECT_EQ(review->Steps(), (Steps{"request", "request", "launch"}));
}

}  // namespace
}  // namespace game
