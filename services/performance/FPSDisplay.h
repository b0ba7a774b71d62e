// Measures the frame rate while the game runs and reports its minimum,
// maximum and mean as the "fps_health_check" event at the moments the game
// marks.
#pragma once

#include <string>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class FPSDisplay : public platform::Component {
public:
    static FPSDisplay* Instance() { return s_instance.Get(); }

    // Sends the frame rates measured since the last report as whole numbers
    // (all 0 when no frame was measured) with the window id, then starts a
    // new measurement.
    void SendFPSInfo(const std::string& windowId, bool ftueDone);

    // Frame rates of the running measurement, in frames per second.
    float MinFps() const { return m_frames > 0 ? m_minFps : 0.0f; }
    float MaxFps() const { return m_frames > 0 ? m_maxFps : 0.0f; }
    float MeanFps() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Restart();

    int m_frames = 0;
    float m_minFps = 0.0f;
    float m_maxFps = 0.0f;
    double m_seconds = 0.0;

    static inline platform::Ref<FPSDisplay> s_instance;
};

}  // namespace game
