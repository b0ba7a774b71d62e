/*
 * Moves the alpha of a material's tint between 0 and 1 by the unscaled time since Play. Start
 * captures the renderer and its tint through Init and then plays; Update writes the eased alpha
 * until the time is up and sets the renderer's final visibility.
 */
#include "presentation/effects/FadeFX.h"

#include "core/math/CurveUtils.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(FadeFX);

void FadeFX::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_fadeOut", m_fadeOut);
    reader.Optional("m_duration", m_duration);
}

void FadeFX::Init() {
    m_renderer = GetComponent<platform::Renderer>();
    platform::Renderer* renderer = m_renderer.Get();
    if (renderer == nullptr) {
        SetEnabled(false);
        return;
    }
    m_isInit = true;
    // Only red, green and blue are used later; SetAlpha replaces the authored alpha.
    m_color = renderer->material().GetColor(TINT);
}

void FadeFX::Start() {
    Init();
    if (m_isInit)
        Play();
}

void FadeFX::OnEnable() {
    // An enable that comes before Init has no renderer or colour to work with, so it is ignored
    // and Start plays instead.
    if (m_isInit)
        Play();
}

void FadeFX::Play() {
    SetAlpha(m_fadeOut ? 1.0f : 0.0f);
    m_startTime = platform::Time::unscaledTime();
    if (platform::Renderer* renderer = m_renderer.Get())
        renderer->SetEnabled(true);
    m_isFinished = false;
}

void FadeFX::Update() {
    if (m_isFinished || !m_isInit)
        return;
    const float t =
        platform::Mathf::Clamp01((platform::Time::unscaledTime() - m_startTime) / m_duration);
    const float e = CurveUtils::EaseIn(t);
    SetAlpha(m_fadeOut ? 1.0f - e : e);
    if (t >= 1.0f) {
        // A finished fade-out hides the renderer, which is why Play enables it again.
        if (platform::Renderer* renderer = m_renderer.Get())
            renderer->SetEnabled(!m_fadeOut);
        m_isFinished = true;
    }
}

void FadeFX::SetAlpha(float alpha) {
    if (platform::Renderer* renderer = m_renderer.Get())
        renderer->material().SetColor(TINT,
                                      platform::Color(m_color.r, m_color.g, m_color.b, alpha));
}

}  // namespace game
