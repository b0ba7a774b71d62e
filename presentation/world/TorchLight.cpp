/*
 * Decides at each fixed step whether the torch should be lit, switches light and cone when the
 * answer changes, and for the local player writes four global shader vectors. Skin switch, quality
 * level and override are polled, so a change in them takes effect at the next step. Start has to
 * find a Light first: without one FixedUpdate does nothing, publishing included.
 */
#include "presentation/world/TorchLight.h"

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/ComponentRegistry.h"
#include "presentation/QualityController.h"
#include "presentation/world/DayNightManager.h"
#include "presentation/world/TerrainSkinSO.h"

namespace game {

REGISTER_COMPONENT(TorchLight);

bool TorchLight::WantedState(State state, bool skinTorchOn, QualityEnum level) {
    switch (state) {
        case State::ForceOn:
            return true;
        case State::ForceOff:
            return false;
        case State::ForceOffQuality:
            // The comparison is with 19, so level 19 stays dark and level 20 lights, provided the
            // skin's torch switch is on too.
            return skinTorchOn && static_cast<int>(level) > QUALITY_THRESHOLD - 1;
        case State::None:
            break;
    }
    return skinTorchOn;
}

void TorchLight::SetLightCone(platform::Renderer* cone) {
    m_lightCone = cone;
}

void TorchLight::Start() {
    m_light = GetComponent<platform::Light>();
    m_hasLight = static_cast<bool>(m_light);
    // A cone set beforehand through SetLightCone is kept and the path ignored.
    if (!m_lightCone && !m_lightConePath.empty()) {
        if (platform::Transform* cone = transform()->Find(m_lightConePath))
            m_lightCone = cone->gameObject()->GetComponent<platform::Renderer>();
    }
    // Starting from the light's own state means the first fixed step switches it only if the
    // wanted state differs.
    if (m_hasLight)
        m_isEnabled = m_light->enabled();
}

void TorchLight::FixedUpdate() {
    platform::Light* light = m_light.Get();
    if (!m_hasLight || light == nullptr)
        return;
    const bool wanted = WantedState(m_overrideState, TerrainSkinSO::PlayerTorchOn(),
                                    QualityController::QualityLevel());
    if (wanted != m_isEnabled) {
        m_isEnabled = wanted;
        light->SetEnabled(wanted);
        if (platform::Renderer* cone = m_lightCone.Get())
            cone->SetEnabled(wanted);
    }
    // The vectors are global, one set for all materials, so another survivor's torch writing them
    // would overwrite the local player's.
    if (!m_isLocalPlayer)
        return;
    using platform::Shader;
    const platform::Vector3 position = transform()->position();
    const platform::Vector3 forward = transform()->forward();
    m_torchPos = platform::Vector4(position.x, position.y, position.z, m_torchPos.w);
    // The direction is reversed, pointing back towards the torch: a forward of (0, 0, 1) is
    // published as (0, 0, -1), with the range cutoff in w.
    m_torchDir = platform::Vector4(-forward.x, -forward.y, -forward.z, m_rangeCutoff);
    // The shaders depend on this packing order; the defaults give (3.5, 0.15, 0.25, 6).
    m_torchAtten =
        platform::Vector4(m_yOffset, m_columnToPoint, m_falloffRate, m_burnOutProtection);
    Shader::SetGlobalVector(Shader::PropertyToID("_TORCH_POS"), m_torchPos);
    Shader::SetGlobalVector(Shader::PropertyToID("_TORCH_DIR"), m_torchDir);
    Shader::SetGlobalVector(Shader::PropertyToID("_TORCH_ATTEN"), m_torchAtten);
    // Chosen anew at each step, so the colour follows a change between day and night without being
    // told.
    const platform::Color& colour =
        DayNightManager::IsDay() ? m_playerLightDay : m_playerLightNight;
    Shader::SetGlobalVector(Shader::PropertyToID("_TORCH_COL"),
                            platform::Vector4(colour.r, colour.g, colour.b, colour.a));
}

void TorchLight::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_lightConePath", m_lightConePath);
    reader.Optional("m_playerLightDay", m_playerLightDay);
    reader.Optional("m_playerLightNight", m_playerLightNight);
    reader.Optional("m_burnOutProtection", m_burnOutProtection);
    reader.Optional("m_falloffRate", m_falloffRate);
    reader.Optional("m_columnToPoint", m_columnToPoint);
    reader.Optional("m_yOffset", m_yOffset);
    reader.Optional("m_rangeCutoff", m_rangeCutoff);
}

}  // namespace game
