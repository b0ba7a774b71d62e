#include "presentation/PostProcessingSettings.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(PostProcessingSettings);

void PostProcessingSettings::SetLUT2(std::string_view lut, float duration, bool fadeIn) {
    if (lut == m_lut2Target)
        return;
    m_lut2Target = lut;
    if (duration > 0.0f && fadeIn) {
        if (!lut.empty()) {
            m_lut2 = lut;
            m_lut2Weight = 0.0f;
        }
        m_blendPerSecond = 1.0f / duration;
        return;
    }
    m_lut2 = lut;
    m_lut2Weight = lut.empty() ? 0.0f : 1.0f;
    m_blendPerSecond = 0.0f;
}

void PostProcessingSettings::Update() {
    if (m_blendPerSecond <= 0.0f)
        return;
    const float step = platform::Time::unscaledDeltaTime() * m_blendPerSecond;
    if (m_lut2Target.empty()) {
        m_lut2Weight = std::max(0.0f, m_lut2Weight - step);
        if (m_lut2Weight <= 0.0f) {
            m_lut2.clear();
            m_blendPerSecond = 0.0f;
        }
    } else {
        m_lut2Weight = std::min(1.0f, m_lut2Weight + step);
        if (m_lut2Weight >= 1.0f)
            m_blendPerSecond = 0.0f;
    }
}

}  // namespace game
