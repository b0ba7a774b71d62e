#include "services/review/InAppReview.h"

#include <string>

#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(InAppReview);

void InAppReview::Start() {
    if (!_reviewManager)
        _reviewManager = std::make_unique<platform::ReviewManager>();
}

void InAppReview::RequestInAppReview() {
    // A request on the frame the component was added comes before Start.
    if (!_reviewManager)
        _reviewManager = std::make_unique<platform::ReviewManager>();
    StartCoroutine(StartReviewFlow());
}

platform::Routine InAppReview::StartReviewFlow() {
    std::shared_ptr<platform::ReviewOperation> request = _reviewManager->RequestReviewFlow();
    while (!request->IsDone())
        co_await platform::NextFrame{};
    if (request->Error() != platform::ReviewErrorCode::NoError) {
        platform::Debug::LogError("[ERROR] Error requesting review flow: " +
                                  std::string(platform::ToString(request->Error())));
        co_return;
    }
    std::shared_ptr<platform::ReviewOperation> launch =
        _reviewManager->LaunchReviewFlow(request->GetResult());
    while (!launch->IsDone())
        co_await platform::NextFrame{};
    if (launch->Error() != platform::ReviewErrorCode::NoError) {
        platform::Debug::LogError("[ERROR] Error launching review flow: " +
                                  std::string(platform::ToString(launch->Error())));
        co_return;
    }
    platform::Debug::Log("Review flow completed successfully");
}

}  // namespace game
