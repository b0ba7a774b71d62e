// The store-review component on the game controller's object. The store's
// review flow is a recording stand-in in this build: the routine asks for a
// review session, then launches it, and records each step.
#pragma once

#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/routine/Routine.h"

namespace game {

class InAppReview : public platform::Component {
public:
    static constexpr const char* STEP_REQUEST = "request";
    static constexpr const char* STEP_LAUNCH = "launch";

    // Starts the review flow as a frame-stepped routine: the request this
    // frame, the launch on the next. A flow still running is replaced.
    void RequestInAppReview();

    bool IsRunning() const { return m_running; }
    // The steps taken so far, oldest first.
    const std::vector<std::string>& Steps() const { return m_steps; }

    // Routines stop with the component; so does the flow.
    void OnDisable() override { m_running = false; }

private:
    platform::Routine ReviewFlow();

    platform::Coroutine m_flow;
    bool m_running = false;
    std::vector<std::string> m_steps;
};

}  // namespace game
