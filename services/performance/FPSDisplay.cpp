/*
 * Turns frame times into a smoothed rate and gathers its minimum, maximum and sum until a report
 * goes out. Update takes at most one sample a frame, whether or not windows are running.
 * SendFPSInfo computes the mean, hands the figures to analytics and clears them, so landmark
 * reports and timed windows share one set of counters. A landmark report therefore also restarts
 * the clock of the current window.
 */
#include "services/performance/FPSDisplay.h"

#include "platform/core/Format.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/FramePacing.h"
#include "platform/time/Time.h"
#include "services/analytics/MerkaAnalyticsUtils.h"

namespace game {

REGISTER_COMPONENT(FPSDisplay);

void FPSDisplay::Awake() {
    // The first meter stays across scene loads. A later one destroys itself without becoming
    // s_instance, which is why OnDestroy compares before it clears.
    if (s_instance) {
        platform::GameObject::Destroy(gameObject());
        return;
    }
    s_instance = this;
    platform::GameObject::DontDestroyOnLoad(gameObject());
}

void FPSDisplay::Start() {
    m_windowIdNum = platform::PlayerPrefs::GetInt(WINDOW_ID_KEY, 0);
    m_minFps = START_MIN_FPS;
    m_maxFps = 0.0f;
}

void FPSDisplay::OnDestroy() {
    if (s_instance == this)
        s_instance.Reset();
}

void FPSDisplay::Update() {
    // Moves a tenth of the way to the new frame time. Starting from 0, a frame of 0.1 s gives 0.01
    // s, which is a sample of 100 fps.
    m_deltaTime += (platform::Time::unscaledDeltaTime() - m_deltaTime) * SMOOTHING;
    // Until a frame has taken time there is no rate; an infinite sample
    // would make the mean of the whole window infinite.
    if (m_deltaTime > 0.0f) {
        const float fps = 1.0f / m_deltaTime;
        m_totalFps += fps;
        ++m_frameCount;
        if (fps > m_maxFps)
            m_maxFps = fps;
        else if (fps < m_minFps)
            m_minFps = fps;
    }
    if (!m_startCounting)
        return;
    // Scaled time, unlike the samples above: a time scale of 0 holds the window while sampling
    // goes on.
    m_cont += platform::Time::deltaTime();
    if (m_cont >= WINDOW_SECONDS) {
        ++m_windowIdNum;
        // The number is raised first, so a stored 4 sends "5min_5". Passing false keeps the
        // windows running, and the reset inside sets m_cont back to 0 for the next one.
        SendFPSInfo("5min_" + std::to_string(m_windowIdNum), false);
        platform::PlayerPrefs::SetInt(WINDOW_ID_KEY, m_windowIdNum);
        platform::PlayerPrefs::Save();
    }
}

void FPSDisplay::SendFPSInfo(const std::string& windowId, bool ftueDone) {
    // A second report in the same frame has no samples: it sends a mean of 0.
    m_meanFps = m_frameCount > 0 ? m_totalFps / static_cast<float>(m_frameCount) : 0.0f;
    MerkaAnalyticsUtils::SendFPSHealthCheckAnalytics(windowId, static_cast<int>(MinFps()),
                                                     static_cast<int>(MaxFps()),
                                                     static_cast<int>(MeanFps()));
    if (ftueDone)
        ToggleCount();
    ResetCounters();
}

void FPSDisplay::ResetCounters() {
    m_cont = 0.0f;
    m_totalFps = 0.0f;
    m_frameCount = 0;
    m_minFps = START_MIN_FPS;
    m_maxFps = 0.0f;
}

std::string FPSDisplay::ReadoutText() const {
    const float fps = m_deltaTime > 0.0f ? 1.0f / m_deltaTime : 0.0f;
    return platform::Format("{0:0.0} ms ({1:0.} fps)", m_deltaTime * 1000.0f, fps) +
           "\n MaxFrameRate: " + std::to_string(platform::FramePacing::targetFrameRate()) +
           "\n VSyncCount: " + std::to_string(platform::FramePacing::vSyncCount()) +
           "\n RenderFrameInterval: " +
           std::to_string(platform::FramePacing::renderFrameInterval());
}

}  // namespace game
