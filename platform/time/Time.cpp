#include "platform/time/Time.h"

#include <algorithm>

namespace platform {

void Time::SetFixedDeltaTime(float dt) {
    s_fixedDeltaTime = std::max(dt, 0.0001f);
}

void Time::SetTimeScale(float scale) {
    s_timeScale = std::max(scale, 0.0f);
}

void Time::Reset() {
    s_deltaTime = 0.0f;
    s_unscaledDeltaTime = 0.0f;
    s_fixedDeltaTime = 0.02f;
    s_maximumDeltaTime = 1.0f / 3.0f;
    s_timeScale = 1.0f;
    s_time = 0.0;
    s_unscaledTime = 0.0;
    s_fixedTime = 0.0;
    s_realtime = 0.0;
    s_frameCount = 0;
    s_inFixedStep = false;
    s_levelLoadTime = 0.0;
}

}  // namespace platform
