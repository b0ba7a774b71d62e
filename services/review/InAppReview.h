// The store-review component on the game controller's object: when the
// player rates the game highly, it asks the store for a review flow and
// launches it, logging how the flow ended.
#pragma once

#include <memory>

#include "platform/object/Component.h"
#include "platform/routine/Routine.h"
#include "platform/services/ReviewManager.h"

namespace game {

class InAppReview : public platform::Component {
public:
    // Starts the review flow as its own frame-stepped routine; a flow still
    // running goes on beside it.
    void RequestInAppReview();

    // The store review client is made when the component starts.
    void Start() override;

    const platform::ReviewManager* ReviewClient() const { return _reviewManager.get(); }

private:
    platform::Routine StartReviewFlow();

    std::unique_ptr<platform::ReviewManager> _reviewManager;
};

}  // namespace game
