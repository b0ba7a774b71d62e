#include "services/review/InAppReview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/services/ReviewManager.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

using platform::ReviewCall;
using platform::ReviewErrorCode;
using platform::ReviewManager;

class InAppReviewTest : public platform::testkit::EngineTest {
protected:
    InAppReview* MakeReview() {
        auto* review = platform::GameObject::Create("Controller")->AddComponent<InAppReview>();
        Frames(1);  // the component starts and makes its client
        EXPECT_NE(review->ReviewClient(), nullptr);
        return review;
    }
};

TEST_F(InAppReviewTest, TheFlowRequestsLaunchesWithTheRequestsResultAndLogsHowItEnded) {
    struct Case {
        const char* name;
        ReviewErrorCode requestError;
        ReviewErrorCode launchError;
        size_t calls;  // requests and launches
        platform::LogType type;
        const char* line;
    };
    const Case cases[] = {
        {"completed", ReviewErrorCode::NoError, ReviewErrorCode::NoError, 2, platform::LogType::Log,
         "Review flow completed successfully"},
        {"request refused", ReviewErrorCode::ErrorRequestingFlow, ReviewErrorCode::NoError, 1,
         platform::LogType::Error, "[ERROR] Error requesting review flow: ErrorRequestingFlow"},
        {"no store", ReviewErrorCode::PlayStoreNotFound, ReviewErrorCode::NoError, 1,
         platform::LogType::Error, "[ERROR] Error requesting review flow: PlayStoreNotFound"},
        {"launch refused", ReviewErrorCode::NoError, ReviewErrorCode::ErrorLaunchingFlow, 2,
         platform::LogType::Error, "[ERROR] Error launching review flow: ErrorLaunchingFlow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Engine::Reset();
        InAppReview* review = MakeReview();
        ReviewManager::SetRequestError(c.requestError);
        ReviewManager::SetLaunchError(c.launchError);
        platform::LogCapture log;
        review->RequestInAppReview();
        ASSERT_EQ(ReviewManager::Calls().size(), 1u) << "asked at once";
        EXPECT_TRUE(log.Entries().empty());
        Frames(4);
        const std::vector<ReviewCall>& calls = ReviewManager::Calls();
        ASSERT_EQ(calls.size(), c.calls);
        if (c.calls == 2) {
            EXPECT_EQ(calls[1].kind, ReviewCall::Kind::Launch);
            EXPECT_GT(calls[1].frame, calls[0].frame) << "launched once the request was done";
            EXPECT_NE(calls[1].infoId, 0) << "with the request's review information";
        }
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].type, c.type);
        EXPECT_EQ(log.Entries()[0].message, c.line);
    }
}

TEST_F(InAppReviewTest, TwoRequestsRunTwoFlows) {
    InAppReview* review = MakeReview();
    platform::LogCapture log;
    review->RequestInAppReview();
    review->RequestInAppReview();
    Frames(4);
    EXPECT_EQ(ReviewManager::Calls().size(), 4u);
    EXPECT_EQ(log.Count(platform::LogType::Log), 2u);
}

}  // namespace
}  // namespace game
