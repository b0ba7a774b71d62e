#include "platform/services/ReviewManager.h"

#include "platform/core/RunState.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

struct ReviewState {
    std::vector<ReviewCall> calls;
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    ReviewErrorCode launchError = ReviewErrorCode::NoError;
    int nextInfoId = 1;
};

ReviewState& State() {
    static ReviewState state;
    return state;
}

}  // namespace

std::string_view ToString(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::ErrorRequestingFlow:
            return "ErrorRequestingFlow";
        case ReviewErrorCode::ErrorLaunchingFlow:
            return "ErrorLaunchingFlow";
        case ReviewErrorCode::PlayStoreNotFound:
            return "PlayStoreNotFound";
    }
    return "ErrorRequestingFlow";
}

bool ReviewOperation::IsDone() const {
    return Time::frameCount() >= m_doneFrame;
}

std::shared_ptr<ReviewOperation> ReviewManager::RequestReviewFlow() {
    ReviewState& state = State();
    const int frame = Time::frameCount();
    state.calls.push_back({ReviewCall::Kind::Request, 0, frame});
    ReviewInfo info;
    if (state.requestError == ReviewErrorCode::NoError)
        info.id = state.nextInfoId++;
    return std::make_shared<ReviewOperation>(frame + 1, state.requestError, info);
}

std::shared_ptr<ReviewOperation> ReviewManager::LaunchReviewFlow(ReviewInfo info) {
    ReviewState& state = State();
    const int frame = Time::frameCount();
    state.calls.push_back({ReviewCall::Kind::Launch, info.id, frame});
    return std::make_shared<ReviewOperation>(frame + 1, state.launchError, ReviewInfo{});
}

const std::vector<ReviewCall>& ReviewManager::Calls() {
    return State().calls;
}

void ReviewManager::SetRequestError(ReviewErrorCode error) {
    State().requestError = error;
}

void ReviewManager::SetLaunchError(ReviewErrorCode error) {
    State().launchError = error;
}

// The calls of a run are its own.
REGISTER_RUN_STATE_RESET(ReviewManager::Reset);

void ReviewManager::Reset() {
    State() = ReviewState{};
}

}  // namespace platform
