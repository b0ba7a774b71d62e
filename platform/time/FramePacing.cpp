#include "platform/time/FramePacing.h"

#include "platform/core/RunState.h"
#include "platform/time/Time.h"

namespace platform {

REGISTER_RUN_STATE_RESET(FramePacing::Reset);

bool FramePacing::willCurrentFrameRender() {
    return Time::frameCount() % s_renderFrameInterval == 0;
}

void FramePacing::EndFrame() {
    if (willCurrentFrameRender())
        ++s_framesDrawn;
}

void FramePacing::Reset() {
    s_targetFrameRate = -1;
    s_vSyncCount = 0;
    s_renderFrameInterval = 1;
    s_framesDrawn = 0;
}

}  // namespace platform
