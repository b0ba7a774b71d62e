// The app's frame-rate meter: a smoothed frame time and the minimum, maximum
// and mean rate since its last report, reported as the "fps_health_check"
// event at the tutorial's landmarks and, after the tutorial, every five
// minutes of play.
#pragma once

#include <string>
#include <string_view>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class FPSDisplay : public platform::Component {
public:
    static constexpr std::string_view WINDOW_ID_KEY = "window_id_num";
    // Seconds of scaled play in one report window.
    static constexpr float WINDOW_SECONDS = 300.0f;
    static constexpr float START_MIN_FPS = 60.0f;
    static constexpr float SMOOTHING = 0.1f;

    static FPSDisplay* Instance() { return s_instance.Get(); }

    // Sends the rates measured since the last report, as whole numbers
    // toward zero, with the window id,
    // then starts a new measurement. `ftueDone` flips whether five-minute
    // windows run.
    void SendFPSInfo(const std::string& windowId, bool ftueDone);
    void ToggleCount() { m_startCounting = !m_startCounting; }
    // Starts a new measurement and a new window.
    void ResetCounters();

    // Rates since the last report, in frames per second: the lowest and
    // highest sample (60 and 0 before any), and the mean the last report
    // computed.
    float MinFps() const { return m_minFps; }
    float MaxFps() const { return m_maxFps; }
    float MeanFps() const { return m_meanFps; }
    // The smoothed unscaled frame time, in seconds.
    float SmoothedDeltaTime() const { return m_deltaTime; }
    bool StartCounting() const { return m_startCounting; }
    int WindowIdNum() const { return m_windowIdNum; }
    // Whether the read-out is shown, and what it reads.
    bool ShowFPS() const { return m_showFps; }
    void SetShowFPS(bool value) { m_showFps = value; }
    std::string ReadoutText() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float m_deltaTime = 0.0f;
    float m_totalFps = 0.0f;
    int m_frameCount = 0;
    float m_minFps = START_MIN_FPS;
    float m_maxFps = 0.0f;
    float m_meanFps = 0.0f;
    bool m_startCounting = false;
    float m_cont = 0.0f;
    int m_windowIdNum = 0;
    bool m_showFps = false;

    static inline platform::Ref<FPSDisplay> s_instance;
};

}  // namespace game
