#include "ui/floating/GenericFloatingTaskUI.h"

#include <algorithm>

#include "online/NakamaSessionManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "ui/floating/FloatingUI.h"

namespace game {

REGISTER_COMPONENT(GenericFloatingTaskUI);

void GenericFloatingTaskUI::Awake() {
    ForEachPart(PartResolver(*this));
    if (!m_slider.Get())
        m_slider.Set(gameObject()->GetComponentInChildren<platform::Slider>(true));
    if (!m_group.Get())
        m_group.Set(gameObject()->GetComponentInChildren<platform::CanvasGroup>(true));
}

game::FloatingUI* GenericFloatingTaskUI::FloatingUI() const {
    return GetComponent<game::FloatingUI>();
}

void GenericFloatingTaskUI::SetValue(float value) {
    if (platform::Slider* slider = m_slider.Get())
        slider->SetValue(value);
}

float GenericFloatingTaskUI::Value() const {
    platform::Slider* slider = m_slider.Get();
    return slider != nullptr ? slider->value() : 0.0f;
}

float GenericFloatingTaskUI::Alpha() const {
    platform::CanvasGroup* group = m_group.Get();
    return group != nullptr ? group->alpha() : 1.0f;
}

void GenericFloatingTaskUI::SetAutoDestroyTimer(float duration) {
    m_duration = duration;
    m_timer = 0.0f;
    m_isInAutoMode = true;
}

void GenericFloatingTaskUI::SetTimeLeft(float timeLeft) {
    if (timeLeft > m_duration) {
        m_duration = timeLeft;
        m_timer = 0.0f;
    } else {
        m_timer = m_duration - timeLeft;
    }
}

void GenericFloatingTaskUI::Cancel() {
    if (m_fadeOut)
        return;
    m_unwind = true;
    m_fadeOut = true;
}

void GenericFloatingTaskUI::DestroyFollowTarget() {
    if (platform::GameObject* target = FollowToDestroy.Get())
        platform::Object::Destroy(target);
    FollowToDestroy.Reset();
}

void GenericFloatingTaskUI::Update() {
    float dt = platform::Time::deltaTime();
    if (UseUTC) {
        dt = platform::Time::unscaledDeltaTime() + m_extraElapsed;
        m_extraElapsed = 0.0f;
    }
    if (m_unwind)
        SetValue(m_minValueSlider +
                 (1.0f - m_minValueSlider) * std::clamp(Value() - dt * 4.0f * 0.85f, 0.0f, 1.0f));
    if (m_fadeOut) {
        platform::CanvasGroup* group = m_group.Get();
        const float alpha = (group != nullptr ? group->alpha() : 1.0f) - 4.0f * dt;
        if (group != nullptr)
            group->SetAlpha(alpha);
        if (alpha <= 0.0f) {
            DestroyFollowTarget();
            platform::Object::Destroy(gameObject());
        }
        return;
    }
    if (!m_isInAutoMode || m_unwind)
        return;
    if (!m_isPaused)
        m_timer += dt;
    // A zero duration is complete at once rather than a division by zero.
    const float value = m_duration > 0.0f ? std::clamp(m_timer / m_duration, 0.0f, 1.0f) : 1.0f;
    SetValue(value);
    if (value >= 1.0f)
        m_fadeOut = true;
}

void GenericFloatingTaskUI::OnDestroy() {
    DestroyFollowTarget();
}

void GenericFloatingTaskUI::Leave() {
    if (!UseUTC)
        return;
    m_pausedAt = NakamaSessionManager::UtcNow();
    m_away = true;
}

void GenericFloatingTaskUI::Return() {
    if (!UseUTC || !m_away)
        return;
    m_away = false;
    const double seconds = (NakamaSessionManager::UtcNow() - m_pausedAt).TotalSeconds();
    if (seconds >= 0.0)
        m_extraElapsed = static_cast<float>(seconds);
}

void GenericFloatingTaskUI::OnApplicationPause(bool paused) {
    if (paused)
        Leave();
    else
        Return();
}

void GenericFloatingTaskUI::OnApplicationFocus(bool focused) {
    if (focused)
        Return();
    else
        Leave();
}

void GenericFloatingTaskUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    reader.Optional("m_minValueSlider", m_minValueSlider);
}

}  // namespace game
