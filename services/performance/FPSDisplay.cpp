#include "services/performance/FPSDisplay.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "services/analytics/MerkaAnalyticsUtils.h"

namespace game {

REGISTER_COMPONENT(FPSDisplay);

void FPSDisplay::Awake() {
    if (!s_instance)
        s_instance = this;
}

void FPSDisplay::OnDestroy() {
    if (s_instance == this)
        s_instance.Reset();
}

void FPSDisplay::Update() {
    const float dt = platform::Time::unscaledDeltaTime();
    // A frame of no length has no rate; counting it would divide by zero.
    if (!(dt > 0.0f))
        return;
    const float fps = 1.0f / dt;
    if (m_frames == 0) {
        m_minFps = fps;
        m_maxFps = fps;
    } else {
        m_minFps = std::min(m_minFps, fps);
        m_maxFps = std::max(m_maxFps, fps);
    }
    ++m_frames;
    m_seconds += dt;
}

float FPSDisplay::MeanFps() const {
    // Frames over the time they took: a mean of the per-frame rates would
    // overweight the short frames.
    return m_frames > 0 && m_seconds > 0.0 ? static_cast<float>(m_frames / m_seconds) : 0.0f;
}

void FPSDisplay::SendFPSInfo(const std::string& windowId, bool /*ftueDone*/) {
    // Toward zero, as the report's whole numbers are read.
    MerkaAnalyticsUtils::SendFPSHealthCheckAnalytics(windowId, static_cast<int>(MinFps()),
                                                     static_cast<int>(MaxFps()),
                                                     static_cast<int>(MeanFps()));
    Restart();
}

void FPSDisplay::Restart() {
    m_frames = 0;
    m_minFps = 0.0f;
    m_maxFps = 0.0f;
    m_seconds = 0.0;
}

}  // namespace game
