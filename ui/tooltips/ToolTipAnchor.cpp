/*
 * Turns presses and releases of a button into showing and hiding a tooltip through the
 * ToolTipManager. An anchor hands the manager its template, rect, offset and side, and keeps the
 * instance it gets back so that it can hide it later. The button variants subscribe to their
 * button in Awake, wait out the hold time in a coroutine and then show; OnDestroy removes the
 * subscription. The holder variant also asks whether its holder may show a tooltip, both at the
 * press and again after the wait.
 */
#include "ui/tooltips/ToolTipAnchor.h"

#include <string>

#include "core/pools/Prefabs.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClip.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"
#include "presentation/SoundManager.h"
#include "ui/widgets/VantorButton.h"

namespace game {

// HolderTooltipButton has a pure virtual method and can't be created itself, so it is not
// registered here.
REGISTER_COMPONENT(ToolTipAnchor);
REGISTER_COMPONENT(JQWTooltipButton);

namespace {

// The names accepted for "tooltipAnchor" in JSON. A new position needs an entry here before data
// can use it.
constexpr std::pair<std::string_view, ToolTipManager::TOOLTIP_POSITION> kPositionNames[] = {
    {"UpperLeft", ToolTipManager::TOOLTIP_POSITION::UpperLeft},
    {"UpperCenter", ToolTipManager::TOOLTIP_POSITION::UpperCenter},
    {"UpperRight", ToolTipManager::TOOLTIP_POSITION::UpperRight},
    {"MiddleRight", ToolTipManager::TOOLTIP_POSITION::MiddleRight},
    {"MiddleCenter", ToolTipManager::TOOLTIP_POSITION::MiddleCenter},
    {"MiddleLeft", ToolTipManager::TOOLTIP_POSITION::MiddleLeft},
    {"BottomLeft", ToolTipManager::TOOLTIP_POSITION::BottomLeft},
    {"BottomCenter", ToolTipManager::TOOLTIP_POSITION::BottomCenter},
    {"BottomRight", ToolTipManager::TOOLTIP_POSITION::BottomRight},
};

void HideAllTooltips() {
    if (ToolTipManager* manager = ToolTipManager::Instance())
        manager->HideAllTooltips();
}

}  // namespace

// Without a manager the remembered instance stays as it was. Otherwise it is replaced by the
// result, even a null one, so after a show that failed Hide finds nothing to close.
Tooltip* ToolTipAnchor::ShowToolTip() {
    ToolTipManager* manager = ToolTipManager::Instance();
    if (manager == nullptr)
        return nullptr;
    Tooltip* shown = manager->ShowToolTip(tooltip, GetComponent<platform::RectTransform>(), offset,
                                          tooltipAnchor);
    m_instancedTooltip = shown;
    return shown;
}

void ToolTipAnchor::DeserializeAnchor(platform::JsonReader& reader) {
    reader.OptionalEnum("tooltipAnchor", tooltipAnchor, kPositionNames);
    std::string id;
    // An absent or empty id keeps the template already set.
    if (reader.Optional("tooltip", id) && !id.empty())
        tooltip = Prefabs::Get(id);
    reader.Optional("offset", offset);
}

void ToolTipAnchor::Deserialize(platform::JsonReader& reader) {
    DeserializeAnchor(reader);
}

bool JQWTooltipButton::ReadyToShow() const {
    if (!tooltipEnabled)
        return false;
    if (tooltip == nullptr) {
        platform::Debug::LogError("[ERROR] No tooltip prefab assigned in this tooltip " +
                                  gameObject()->name() + " ");
        return false;
    }
    return true;
}

void JQWTooltipButton::OnPressButton(platform::GameObject* /*source*/, bool isPressed) {
    // The check applies to releases too, so a button that is disabled or has no template ignores
    // both.
    if (!ReadyToShow())
        return;
    if (isPressed) {
        StartCoroutine(ShowWithDelay());
        return;
    }
    // A release either closes the open tooltip or, when it is not open yet, cancels the wait. With
    // the default 0.15 s, letting go after 0.1 s means the tooltip never appears.
    Tooltip* instance = m_instancedTooltip.Get();
    if (instance != nullptr && instance->gameObject()->activeInHierarchy() && instance->enabled())
        instance->Hide(false);
    else
        StopAllCoroutines();
}

void JQWTooltipButton::Hide() {
    Tooltip* instance = m_instancedTooltip.Get();
    if (instance != nullptr && instance->gameObject()->activeInHierarchy() && instance->enabled())
        instance->Hide(false);
}

platform::Routine JQWTooltipButton::ShowWithDelay() {
    co_await platform::WaitForSeconds(secondsToEnable);
    PlayTooltipSound();
    ShowToolTip();
}

void JQWTooltipButton::PlayTooltipSound() const {
    if (SoundManager* sounds = SoundManager::Instance())
        sounds->Play2DSound(tooltipSound, SoundMangerAudiomixers::UI);
}

void HolderTooltipButton::OnPressButton(platform::GameObject* /*source*/, bool isPressed) {
    // Done before any other check, so a press or a release ends the earlier wait even when the
    // holder has become empty, and at most one show is pending.
    if (m_pendingShow)
        StopCoroutine(m_pendingShow);
    m_pendingShow = {};
    if (!HolderMayShow()) {
        HideAllTooltips();
        return;
    }
    if (!ReadyToShow())
        return;
    if (isPressed)
        m_pendingShow = StartCoroutine(ShowForHolderWithDelay());
    else if (hideOnRelease)
        Hide();
}

platform::Routine HolderTooltipButton::ShowForHolderWithDelay() {
    co_await platform::WaitForSeconds(secondsToEnable);
    // The wait is over, so the handle is dropped here; a later press or release then has no
    // finished routine to stop.
    m_pendingShow = {};
    // Asked again because the holder can change during the wait, for example when its item starts
    // being dragged.
    if (!HolderMayShow()) {
        HideAllTooltips();
        co_return;
    }
    PlayTooltipSound();
    BeforeDelayedShow();
    ShowToolTip();
}

void JQWTooltipButton::Awake() {
    // A button given through SetButton takes precedence over the one on this object.
    if (!btn)
        btn = GetComponent<VantorButton>();
    VantorButton* button = btn.Get();
    if (button == nullptr) {
        platform::Debug::LogError("[ERROR] Tooltips need a button component");
        return;
    }
    button->OnPointerPressEvent.Subscribe(this, &JQWTooltipButton::OnPressButton);
    m_subscribedButton = button;
}

void JQWTooltipButton::OnDestroy() {
    // Null when Awake found no button, in which case there is nothing to undo.
    if (VantorButton* button = m_subscribedButton.Get())
        button->OnPointerPressEvent.Unsubscribe(this, &JQWTooltipButton::OnPressButton);
}

void JQWTooltipButton::Deserialize(platform::JsonReader& reader) {
    DeserializeAnchor(reader);
    std::string soundKey;
    if (reader.Optional("tooltipSound", soundKey) && !soundKey.empty()) {
        tooltipSound =
            platform::AssetDatabase::Load<platform::AudioClip>(soundKey, &reader.Errors());
        // A clip that fails to load is reported to the reader, and the remaining fields are still
        // read.
        if (tooltipSound == nullptr)
            reader.Error("tooltipSound", "clip '" + soundKey + "' couldn't be loaded");
    }
    reader.Optional("tooltipEnabled", tooltipEnabled);
    reader.Optional("secondsToEnable", secondsToEnable);
    reader.Optional("hideOnRelease", hideOnRelease);
}

}  // namespace game
