#include "ui/windows/Window.h"

#include <vector>

#include "combat/DamageGroups.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "presentation/BatterySavingMode.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "ui/background3d/BackgroundCamera3D.h"
#include "ui/widgets/VantorButton.h"

namespace game {

REGISTER_COMPONENT(Window);

std::string Window::ToString() const {
    return platform::Format("{0} Type: {1}", gameObject()->name(), game::ToString(m_windowType));
}

bool Window::Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) {
    if (openMode == WindowOpenModes::Single) {
        if (BatterySavingMode::Type() == BatterySavingMode::TypeEnum::InGame) {
            BatterySavingMode::SetType(BatterySavingMode::TypeEnum::HeavyThrottling);
            BatterySavingMode::SetLimitMaxQuality(false);
        }
        BackgroundCamera3D::SetHighQualityMode(m_enablePostProcessing);
    }
    m_parameters = std::move(parameters);
    m_openMode = openMode;
    return true;
}

void Window::Open(bool playSound) {
    m_closedMode = WindowCloseModes::None;
    if (m_playOpenAndCloseSound && playSound)
        PlayCue(m_openWindowCue);
    gameObject()->SetActive(true);
    if (m_openMode == WindowOpenModes::Single)
        BackgroundCamera3D::SetHighQualityMode(m_enablePostProcessing);
}

void Window::Close(WindowCloseModes closeMode) {
    m_closedMode = closeMode;
    gameObject()->SetActive(false);
    if (closeMode != WindowCloseModes::NonUserControlled &&
        closeMode != WindowCloseModes::AddedToQueue && m_playOpenAndCloseSound)
        PlayCue(m_closeWindowCue);
    Closed.Invoke(this, closeMode);
}

bool Window::IsActive() const {
    return gameObject()->activeInHierarchy();
}

bool Window::IsOpened() const {
    return IsActive() || m_closedMode == WindowCloseModes::AddedToQueue;
}

bool Window::HasParameter(std::string_view key) const {
    return m_parameters != nullptr && m_parameters->Has(key);
}

const WindowParameter* Window::FindParameter(std::string_view key, std::string (*typeName)(),
                                             bool log) const {
    constexpr std::string_view kPrefix = "[ERROR] Can't get {0} of type {1} in window {2}. ";
    auto fail = [&](std::string_view reason) -> const WindowParameter* {
        if (log) {
            platform::Debug::LogError(platform::Format(std::string(kPrefix) + std::string(reason),
                                                       key, typeName(), ToString(),
                                                       "m_parameters"));
        }
        return nullptr;
    };
    if (m_parameters == nullptr)
        return fail("{3} is null");
    if (m_parameters->Empty())
        return fail("{3} exist but is empty");
    const WindowParameter* value = m_parameters->Find(key);
    if (value == nullptr)
        return fail("The given key doesn't exist");
    if (value->IsNull())
        return fail("The value is null.");
    return value;
}

void Window::LogWrongType(std::string_view key, const std::string& typeName,
                          const std::string& storedTypeName) const {
    platform::Debug::LogError(platform::Format(
        "[ERROR] Can't get {0} of type {1} in window {2}. Key exist but the value type {3} is "
        "wrong. Casting failed.",
        key, typeName, ToString(), storedTypeName));
}

void Window::OnCloseButtonClicked(platform::GameObject* /*source*/) {
    Close(WindowCloseModes::CloseButton);
    if (m_windowType == WindowTypes::RateUsWindow)
        MerkaAnalyticsUtils::SendRateUsCloseAnalytics(0);
}

void Window::OnCloseButton() {
    Close(WindowCloseModes::CloseButton);
}

void Window::OnCloseButtonClickedRateUs() {
    Close(WindowCloseModes::CloseButton);
    if (m_windowType == WindowTypes::RateUsWindow)
        MerkaAnalyticsUtils::SendRateUsCloseAnalytics(1);
}

void Window::CleanRaycastTargets() {
    std::vector<platform::Graphic*> graphics;
    gameObject()->GetComponentsInChildren(graphics, true);
    for (platform::Graphic* graphic : graphics) {
        if (graphic->gameObject()->GetComponent<platform::Selectable>() == nullptr)
            graphic->SetRaycastTarget(false);
    }
}

VantorButton* Window::CloseButton() const {
    return m_closeButton.Get();
}

void Window::SetCloseButton(VantorButton* button) {
    const bool bound = m_closeButtonBound;
    if (bound)
        UnbindCloseButton();
    m_closeButton = button;
    m_closeButtonPath.clear();
    if (bound || IsActive())
        BindCloseButton();
}

void Window::Awake() {
    if (m_closeButtonPath.empty())
        return;
    platform::Transform* t = transform()->Find(m_closeButtonPath);
    VantorButton* button = t != nullptr ? t->gameObject()->GetComponent<VantorButton>() : nullptr;
    if (button == nullptr) {
        platform::Debug::LogError("[ERROR] Window " + gameObject()->name() +
                                  ": no close button at '" + m_closeButtonPath + "'");
    }
    m_closeButton = button;
    m_closeButtonPath.clear();
}

void Window::OnEnable() {
    BindCloseButton();
}

void Window::OnDisable() {
    UnbindCloseButton();
}

void Window::BindCloseButton() {
    if (VantorButton* button = m_closeButton.Get()) {
        button->OnClickEvent.Subscribe(this, &Window::OnCloseButtonClicked);
        m_closeButtonBound = true;
    }
    if (m_windowType == WindowTypes::RateUsWindow)
        MerkaAnalyticsUtils::SendRateUsViewAnalytics();
}

void Window::UnbindCloseButton() {
    if (VantorButton* button = m_closeButton.Get())
        button->OnClickEvent.Unsubscribe(this, &Window::OnCloseButtonClicked);
    m_closeButtonBound = false;
}

void Window::PlayCue(AudioCue& cue) {
    if (cue.GetAudioCueSO() == nullptr)
        return;
    cue.PlaySound(transform()->position(), DamageGroups::None, HearingIntensities::None);
}

void Window::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_windowType", m_windowType, kWindowTypesNames);
    reader.OptionalEnum("m_backgroundTypes", m_backgroundTypes, kBackgroundTypesNames);
    reader.Optional("m_closeButton", m_closeButtonPath);
    m_openWindowCue.Deserialize(reader, "m_openWindowCue");
    m_closeWindowCue.Deserialize(reader, "m_closeWindowCue");
    reader.Optional("m_enablePostProcessing", m_enablePostProcessing);
    reader.Optional("m_playOpenAndCloseSound", m_playOpenAndCloseSound);
}

}  // namespace game
