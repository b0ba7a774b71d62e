/*
 * Holds the environment settings in one static state built on first use, and replaces it whole on
 * reset.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/RunState.h"

namespace platform {

REGISTER_RUN_STATE_RESET(RenderSettings::Reset);

RenderSettings::State& RenderSettings::S() {
    static State state;
    return state;
}

void RenderSettings::UpdateEnvironment() {
    ++S().environmentUpdates;
}

void RenderSettings::Reset() {
    S() = State();
}

}  // namespace platform
