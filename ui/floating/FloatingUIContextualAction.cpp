#include "ui/floating/FloatingUIContextualAction.h"

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "ui/floating/FloatingUI.h"

namespace game {

REGISTER_COMPONENT(FloatingUIContextualAction);

void FloatingUIContextualAction::Awake() {
    ForEachPart(PartResolver(*this));
    for (const std::string& path : m_imagesToTintPaths) {
        if (platform::Image* image = FindWidgetPart<platform::Image>(*this, path, "m_imagesToTint"))
            m_imagesToTint.emplace_back(image);
    }
    m_imagesToTintPaths.clear();
    if (!m_animationDirector.Get())
        m_animationDirector.Set(GetComponent<platform::PlayableDirector>());
    SetAnimationDirector(m_animationDirector.Get());
}

game::FloatingUI* FloatingUIContextualAction::FloatingUI() const {
    return GetComponent<game::FloatingUI>();
}

void FloatingUIContextualAction::SetImagesToTint(std::vector<platform::Image*> images) {
    m_imagesToTint.clear();
    for (platform::Image* image : images)
        m_imagesToTint.emplace_back(image);
}

void FloatingUIContextualAction::SetAnimationDirector(platform::PlayableDirector* director) {
    m_animationDirector.Set(director);
    // Only this bubble moves the animation's time.
    if (director != nullptr)
        director->SetTimeUpdateMode(platform::DirectorUpdateMode::Manual);
}

void FloatingUIContextualAction::SetIcon(std::string_view icon) {
    platform::Image* image = m_icon.Get();
    if (image == nullptr)
        return;
    image->SetSprite(icon);
    image->gameObject()->SetActive(!icon.empty());
}

void FloatingUIContextualAction::OverrideColor(const platform::Color& color) {
    for (const platform::Ref<platform::Image>& image : m_imagesToTint) {
        if (image)
            image->SetColor(color);
    }
}

void FloatingUIContextualAction::JumpToFinalState(bool candidate) {
    platform::PlayableDirector* director = m_animationDirector.Get();
    if (director == nullptr)
        return;
    director->SetTime(candidate ? director->duration() : 0.0);
    director->Evaluate();
}

float FloatingUIContextualAction::CanBeInteracted(bool candidate, bool immediate) {
    StopCoroutine(m_animationRoutine);
    m_animationRoutine = {};
    if (!isActiveAndEnabled() || immediate) {
        JumpToFinalState(candidate);
        return 0.0f;
    }
    m_animationRoutine = StartCoroutine(Animate(candidate));
    platform::PlayableDirector* director = m_animationDirector.Get();
    return director != nullptr ? static_cast<float>(director->duration()) : 0.0f;
}

platform::Routine FloatingUIContextualAction::Animate(bool candidate) {
    for (bool first = true;; first = false) {
        platform::PlayableDirector* director = m_animationDirector.Get();
        if (director == nullptr)
            break;
        if (!first) {
            const bool inside =
                candidate ? director->time() < director->duration() : director->time() > 0.0;
            if (!inside) {
                JumpToFinalState(candidate);
                break;
            }
        }
        const double step = platform::Time::deltaTime();
        director->SetTime(director->time() + (candidate ? step : -step));
        director->Evaluate();
        co_await platform::NextFrame();
    }
    m_animationRoutine = {};
}

void FloatingUIContextualAction::DelayedRecycle(float delay) {
    StopCoroutine(m_recycleRoutine);
    m_recycleRoutine = {};
    if (!gameObject()->activeSelf() || !isActiveAndEnabled()) {
        Recycle(false);
        return;
    }
    m_recycleRoutine = StartCoroutine(RecycleAfter(delay));
}

platform::Routine FloatingUIContextualAction::RecycleAfter(float delay) {
    co_await platform::WaitForSeconds(delay);
    m_recycleRoutine = {};
    Recycle(false);
}

void FloatingUIContextualAction::Recycle(bool /*recycleAll*/) {
    // Switching the object off below disables this component, which
    // recycles again.
    if (m_recycling)
        return;
    m_recycling = true;
    StopCoroutine(m_recycleRoutine);
    StopCoroutine(m_animationRoutine);
    m_recycleRoutine = {};
    m_animationRoutine = {};
    OverrideColor(m_defaultColor);
    JumpToFinalState(false);
    if (gameObject()->activeSelf() && !gameObject()->IsPendingDestroy())
        gameObject()->SetActive(false);
    m_recycling = false;
}

void FloatingUIContextualAction::OnDisable() {
    Recycle(false);
}

void FloatingUIContextualAction::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    reader.Optional("m_imagesToTint", m_imagesToTintPaths);
    reader.Optional("m_defaultColor", m_defaultColor);
}

}  // namespace game
