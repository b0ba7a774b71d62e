// The store's in-app review flow: an app asks for a review flow, waits for
// the request, then launches the flow with what the request returned. This
// headless platform has no store sheet: each operation is done on the frame
// after it was started, with the error a test scripted, and every request and
// launch is recorded.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace platform {

// The store's error codes.
enum class ReviewErrorCode {
    NoError = 0,
    ErrorRequestingFlow = 1,
    ErrorLaunchingFlow = 2,
    PlayStoreNotFound = 3,
};
std::string_view ToString(ReviewErrorCode code);

// What a successful request returns and a launch takes.
struct ReviewInfo {
    int id = 0;
};

// An asynchronous store operation: done from the frame after it started.
class ReviewOperation {
public:
    ReviewOperation(int doneFrame, ReviewErrorCode error, ReviewInfo result)
        : m_doneFrame(doneFrame), m_error(error), m_result(result) {}
    bool IsDone() const;
    // Meaningful once done.
    ReviewErrorCode Error() const { return m_error; }
    ReviewInfo GetResult() const { return m_result; }

private:
    int m_doneFrame;
    ReviewErrorCode m_error;
    ReviewInfo m_result;
};

// What the store was asked, oldest first.
struct ReviewCall {
    enum class Kind { Request, Launch } kind = Kind::Request;
    // The review information a launch was given; 0 for a request.
    int infoId = 0;
    int frame = 0;
};

class ReviewManager {
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow();
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(ReviewInfo info);

    // Every request and launch since the last reset.
    static const std::vector<ReviewCall>& Calls();
    // The error of every later request or launch (NoError unless set).
    static void SetRequestError(ReviewErrorCode error);
    static void SetLaunchError(ReviewErrorCode error);
    // Forgets the calls and the scripted errors.
    static void Reset();
};

}  // namespace platform
