/*
 * Fades and scrolls a set of rain renderers with the weather. Start gathers the renderers and
 * samples their authored tint and soft factor; LateUpdate then rewrites the materials from those
 * samples every frame. The renderer, colour and soft factor lists are matched by index, so they
 * must keep the same length and order after Start. LateUpdate does nothing unless Start found both
 * a target and a main camera.
 */
#include "presentation/effects/RainSheet.h"

#include <algorithm>

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "presentation/WeatherManager.h"

namespace game {

REGISTER_COMPONENT(RainSheet);

void RainSheet::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_renderers", m_rendererPaths);
    reader.Optional("m_dispSpeed", m_dispSpeed);
    reader.Optional("m_fadeTime", m_fadeTime);
    reader.Optional("m_alwaysOn", m_alwaysOn);
}

void RainSheet::Start() {
    for (const std::string& path : m_rendererPaths)
        if (platform::Transform* found = transform()->Find(path))
            if (auto* renderer = found->gameObject()->GetComponent<platform::Renderer>())
                m_renderers.emplace_back(renderer);
    // A target given through SetPlayer before this point wins over the tag lookup.
    if (!m_target)
        if (platform::GameObject* player = platform::GameObject::FindWithTag("Player"))
            m_target = player->transform();
    m_lastPosition = transform()->position();
    m_colors.clear();
    m_softFacs.clear();
    m_meshesActive = false;
    // A dead handle still pushes placeholders, because LateUpdate finds the samples by the
    // renderer's index.
    for (const platform::Ref<platform::Renderer>& ref : m_renderers) {
        platform::Renderer* renderer = ref.Get();
        m_colors.push_back(renderer != nullptr ? renderer->sharedMaterial().GetColor(TINT)
                                               : platform::Color());
        m_softFacs.push_back(renderer != nullptr ? renderer->sharedMaterial().GetFloat(SOFT_FACTOR)
                                                 : 0.0f);
        if (renderer != nullptr && renderer->enabled())
            m_meshesActive = true;
    }
    const platform::Camera* camera = platform::Camera::main();
    if (camera != nullptr && m_target) {
        m_cameraTransform = camera->transform();
        m_isSetup = true;
    }
}

void RainSheet::SetRenderersEnabled(bool enabled) {
    for (const platform::Ref<platform::Renderer>& ref : m_renderers)
        if (platform::Renderer* renderer = ref.Get())
            renderer->SetEnabled(enabled);
    m_meshesActive = enabled;
}

void RainSheet::LateUpdate() {
    const platform::Transform* target = m_target.Get();
    const platform::Transform* cameraTransform = m_cameraTransform.Get();
    if (!m_isSetup || target == nullptr || cameraTransform == nullptr)
        return;
    const platform::Vector3 pos = transform()->position();
    // The sheet's own movement since the last frame, seen in the camera's axes: x scrolls the
    // texture sideways and z, the depth, scrolls it along v.
    const platform::Vector3 move = cameraTransform->InverseTransformDirection(pos - m_lastPosition);
    const bool on = WeatherManager::IsRaining() || m_alwaysOn;
    m_dist = platform::Vector3::Distance(pos, target->position());
    // Full softness factor up to 1.57 units, then a linear fall to a quarter at 10.57. At 6.07
    // units s is 0.5 and soft is 0.625.
    const float s = (m_dist - 1.57f) / 9.0f;
    const float soft = s < 0.0f ? 1.0f : 1.0f - 0.75f * std::min(s, 1.0f);

    // Switching off tests the alpha left by the previous frame, so the sheet is drawn once at zero
    // alpha before its renderers go.
    if (on && !m_meshesActive)
        SetRenderersEnabled(true);
    else if (!on && m_meshesActive && m_alphaFac <= 0.0f)
        SetRenderersEnabled(false);

    const float dt = platform::Time::deltaTime();
    m_alphaFac += on ? dt / m_fadeTime : -dt / (2.5f * m_fadeTime);
    m_alphaFac = std::clamp(m_alphaFac, 0.0f, 1.0f);

    for (size_t i = 0; i < m_renderers.size(); ++i) {
        platform::Renderer* renderer = m_renderers[i].Get();
        if (renderer == nullptr)
            continue;
        platform::Material& material = renderer->material();
        const platform::Vector2 offset = material.mainTextureOffset();
        material.SetMainTextureOffset(platform::Vector2(offset.x + move.x * m_dispSpeed.x,
                                                        offset.y + move.z * m_dispSpeed.y));
        // Scaling the sampled colour, not the material's current one, keeps the fade from
        // compounding frame after frame.
        platform::Color tint = m_colors[i];
        tint.a *= m_alphaFac;
        material.SetColor(TINT, tint);
        material.SetFloat(SOFT_FACTOR, soft * m_softFacs[i]);
    }
    m_lastPosition = pos;
}

}  // namespace game
