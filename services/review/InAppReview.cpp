#include "services/review/InAppReview.h"

#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(InAppReview);

void InAppReview::RequestInAppReview() {
    if (m_running)
        StopCoroutine(m_flow);
    m_running = false;
    m_flow = StartCoroutine(ReviewFlow());
}

platform::Routine InAppReview::ReviewFlow() {
    m_running = true;
    m_steps.emplace_back(STEP_REQUEST);
    platform::Debug::Log("[InAppReview] Review flow requested.");
    // The store answers the request on a later frame.
    co_await platform::NextFrame{};
    m_steps.emplace_back(STEP_LAUNCH);
    platform::Debug::Log("[InAppReview] Review flow launched.");
    m_running = false;
}

}  // namespace game
