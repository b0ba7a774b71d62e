#include "flow/LightningFlashEffect.h"

#include <cmath>

#include "platform/codec/JsonReader.h"
#include "platform/render/Shader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(LightningFlashEffect);

int LightningFlashEffect::STORM_DATA() {
    static const int id = platform::Shader::PropertyToID("_StormData");
    return id;
}

void LightningFlashEffect::SetFlash(float /*value*/) {
    platform::Vector4 data = platform::Shader::GetGlobalVector(STORM_DATA());
    data.x = m_flash > 0.5f ? (m_flash - 0.5f) * m_gain : 0.0f;
    platform::Shader::SetGlobalVector(STORM_DATA(), data);
}

void LightningFlashEffect::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_flash", m_flash);
    reader.Optional("m_gain", m_gain);
}

void LightningFlashEffect::Start() {
    SetFlash(m_flash);
}

void LightningFlashEffect::Update() {
    const float amount = m_flash * m_gain;
    if (std::fabs(amount - m_lastFlashAmount) > 0.001f) {
        SetFlash(m_flash);
        m_lastFlashAmount = amount;
    }
}

}  // namespace game
