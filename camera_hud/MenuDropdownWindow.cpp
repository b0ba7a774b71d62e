#include "camera_hud/MenuDropdownWindow.h"

#include <algorithm>
#include <cmath>

#include "camera_hud/PlayerUI.h"
#include "core/input/InputController.h"
#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "platform/ui/Screen.h"
#include "ui/widgets/VantorButton.h"

namespace game {

REGISTER_COMPONENT(MenuDropdownButton);
REGISTER_COMPONENT(MenuDropdownWindow);
REGISTER_COMPONENT(MenuDropdownWindowWorld);

namespace {

constexpr float ALPHA_TOLERANCE = 0.001f;

// Writes only what differs, so an idle menu writes nothing.
void SetGroup(platform::CanvasGroup* group, float alpha, bool interactable, bool blocksRaycasts) {
    if (group == nullptr)
        return;
    if (std::fabs(group->alpha() - alpha) > ALPHA_TOLERANCE)
        group->SetAlpha(alpha);
    if (group->interactable() != interactable)
        group->SetInteractable(interactable);
    if (group->blocksRaycasts() != blocksRaycasts)
        group->SetBlocksRaycasts(blocksRaycasts);
}

void SetGroupAlpha(platform::CanvasGroup* group, float alpha) {
    if (group != nullptr && std::fabs(group->alpha() - alpha) > ALPHA_TOLERANCE)
        group->SetAlpha(alpha);
}

void SetActiveIfDifferent(platform::GameObject* go, bool active) {
    if (go != nullptr && go->activeSelf() != active)
        go->SetActive(active);
}

// Moves the rect's upper-right corner relative to its anchors, keeping the
// lower-left one.
void SetOffsetMax(platform::RectTransform& rect, platform::Vector2 offsetMax) {
    const platform::Vector2 size = rect.sizeDelta();
    const platform::Vector2 pivot = rect.pivot();
    const platform::Vector2 position = rect.anchoredPosition();
    const platform::Vector2 current(position.x + size.x * (1.0f - pivot.x),
                                    position.y + size.y * (1.0f - pivot.y));
    const platform::Vector2 delta(offsetMax.x - current.x, offsetMax.y - current.y);
    rect.SetSizeDelta({size.x + delta.x, size.y + delta.y});
    rect.SetAnchoredPosition({position.x + delta.x * pivot.x, position.y + delta.y * pivot.y});
}

float OffsetMaxY(const platform::RectTransform& rect) {
    return rect.anchoredPosition().y + rect.sizeDelta().y * (1.0f - rect.pivot().y);
}

template <class F>
void ForEachDropdown(F&& f) {
    if (MenuDropdownWindow* city = MenuDropdownWindow::Instance())
        f(*city);
    if (MenuDropdownWindowWorld* world = MenuDropdownWindowWorld::Instance())
        f(*world);
}

// The survivor's input controller passes each section's change on to both.
void ToggleDropdownInputs(PlayerUISectionType section, bool toggle) {
    ForEachDropdown([&](MenuDropdownWindowBase& menu) { menu.ToggleInputs(section, toggle); });
}
[[maybe_unused]] const bool kInputTogglesTheDropdowns =
    InputController::MenuDropdownsHook.Set(&ToggleDropdownInputs);

}  // namespace

std::string_view MenuDropdownTooltipKey(MenuDropdownButtonType type) {
    switch (type) {
        case MenuDropdownButtonType::Inventory:
            return "TooltipInventory";
        case MenuDropdownButtonType::Quest:
            return "TooltipQuest";
        case MenuDropdownButtonType::Shop:
            return "TooltipShop";
        case MenuDropdownButtonType::Commander:
            return "TooltipCommander";
        case MenuDropdownButtonType::Skills:
            return "TooltipSkills";
        case MenuDropdownButtonType::Survivors:
            return "TooltipSurvivors";
        case MenuDropdownButtonType::Craft:
            return "TooltipCraft";
        case MenuDropdownButtonType::Squad:
            return "TooltipSquad";
        case MenuDropdownButtonType::Settings:
            return "TooltipSettings";
    }
    return {};
}

// --- MenuDropdownButton ---

void MenuDropdownButton::ToggleTooltip(bool on) {
    SetActiveIfDifferent(m_tooltip.Get(), on);
    ForEachDropdown([](MenuDropdownWindowBase& dropdown) { dropdown.CheckToolTip(); });
    if (!on)
        DisablePlayerPrefs();
}

void MenuDropdownButton::DisablePlayerPrefs() {
    switch (m_buttonType) {
        case MenuDropdownButtonType::Quest:
        case MenuDropdownButtonType::Shop:
        case MenuDropdownButtonType::Commander:
        case MenuDropdownButtonType::Skills:
        case MenuDropdownButtonType::Survivors:
        case MenuDropdownButtonType::Craft:
            break;
        default:
            return;
    }
    const std::string_view key = MenuDropdownTooltipKey(m_buttonType);
    if (platform::PlayerPrefs::GetInt(key, 0) == 1) {
        platform::PlayerPrefs::SetInt(key, 0);
        platform::PlayerPrefs::Save();
    }
}

void MenuDropdownButton::Awake() {
    m_tooltip.Resolve(*this, "m_tooltip");
}

void MenuDropdownButton::OnEnable() {
    const std::string_view key = MenuDropdownTooltipKey(m_buttonType);
    if (!key.empty())
        ToggleTooltip(platform::PlayerPrefs::GetInt(key, 0) == 1);
}

void MenuDropdownButton::Deserialize(platform::JsonReader& reader) {
    m_tooltip.Read(reader, "m_tooltip");
    reader.OptionalEnum("m_buttonType", m_buttonType, kMenuDropdownButtonTypeNames);
}

// --- MenuDropdownWindowBase ---

void MenuDropdownWindowBase::ToggleInputs(PlayerUISectionType section, bool toggle) {
    switch (section) {
        case PlayerUISectionType::Crafting:
            ShowEntry(MenuDropdownButtonType::Craft, toggle);
            break;
        case PlayerUISectionType::Construction:
            ShowEntry(MenuDropdownButtonType::Commander, toggle);
            break;
        case PlayerUISectionType::Survivors:
            ShowEntry(MenuDropdownButtonType::Survivors, toggle);
            break;
        case PlayerUISectionType::Quests:
            ShowEntry(MenuDropdownButtonType::Quest, toggle);
            break;
        case PlayerUISectionType::Inventory:
            ShowEntry(MenuDropdownButtonType::Skills, toggle);
            ShowEntry(MenuDropdownButtonType::Inventory, toggle);
            break;
        case PlayerUISectionType::Options:
            ShowEntry(MenuDropdownButtonType::Settings, toggle);
            break;
        case PlayerUISectionType::Shop:
            ShowEntry(MenuDropdownButtonType::Shop, toggle);
            break;
        default:
            break;
    }
    RefreshActiveButtonList();
}

void MenuDropdownWindowBase::CheckToolTip() {
    bool anyBadge = false;
    for (const auto& ref : m_activeDropdownButtons) {
        const MenuDropdownButton* entry = ref.Get();
        const platform::GameObject* badge = entry != nullptr ? entry->Tooltip() : nullptr;
        if (badge != nullptr && badge->activeInHierarchy()) {
            anyBadge = true;
            break;
        }
    }
    SetActiveIfDifferent(m_buttonTooltip.Get(), anyBadge);
}

void MenuDropdownWindowBase::RefreshActiveButtonList() {
    m_activeDropdownButtons.clear();
    for (const auto& ref : m_allDropdownButtons) {
        MenuDropdownButton* entry = ref.Get();
        if (entry != nullptr && entry->gameObject()->activeInHierarchy())
            m_activeDropdownButtons.emplace_back(entry);
    }
}

void MenuDropdownWindowBase::ResetDropdown() {
    SetGroup(m_buttonCanvas.Get(), 1.0f, true, true);
    SetGroup(m_menuCanvas.Get(), 0.0f, false, false);
    m_hide = true;
    if (PlayerUI* hud = PlayerUI::Instance())
        hud->ToggleMovementJoystick(true);
}

void MenuDropdownWindowBase::HideMenuOnClickEvent(platform::GameObject* /*source*/) {
    m_hide = !m_hide;
    Animation(m_hide);
    if (PlayerUI* hud = PlayerUI::Instance())
        hud->ToggleMovementJoystick(m_hide);
}

void MenuDropdownWindowBase::Animation(bool hide) {
    platform::Debug::Log(std::string("Animation ") + (hide ? "True" : "False"));
    if (m_animation)
        StopCoroutine(m_animation);
    m_animation = StartCoroutine(AnimationRoutine(m_animationTime, hide));
}

bool MenuDropdownWindowBase::IsAnimating() const {
    return m_animation && IsCoroutineRunning(m_animation);
}

platform::Routine MenuDropdownWindowBase::AnimationRoutine(float animationTime, bool hide) {
    const float menuStart = hide ? 1.0f : 0.0f;
    const float menuEnd = hide ? 0.0f : 1.0f;
    const float buttonStart = 1.0f - menuStart;
    const float buttonEnd = 1.0f - menuEnd;
    SetGroup(m_buttonCanvas.Get(), 0.0f, false, false);
    SetGroup(m_menuCanvas.Get(), 0.0f, false, false);
    float t = 0.0f;
    while (t < 1.0f) {
        const float a = std::clamp(m_animationCurve.Evaluate(t), 0.0f, 1.0f);
        SetGroupAlpha(m_menuCanvas.Get(), menuStart + a * (menuEnd - menuStart));
        SetGroupAlpha(m_buttonCanvas.Get(), buttonStart + a * (buttonEnd - buttonStart));
        // A zero or negative time ends the fade in this frame.
        t = animationTime > 0.0f ? t + platform::Time::deltaTime() / animationTime : 1.0f;
        co_await platform::NextFrame();
    }
    SetGroup(m_buttonCanvas.Get(), hide ? 1.0f : 0.0f, hide, hide);
    SetGroup(m_menuCanvas.Get(), hide ? 0.0f : 1.0f, !hide, !hide);
    m_animation = {};
}

void MenuDropdownWindowBase::PopulateButtonList() {
    m_allDropdownButtons.clear();
    for (MenuDropdownButtonType type :
         {MenuDropdownButtonType::Inventory, MenuDropdownButtonType::Quest,
          MenuDropdownButtonType::Shop, MenuDropdownButtonType::Commander,
          MenuDropdownButtonType::Skills, MenuDropdownButtonType::Survivors,
          MenuDropdownButtonType::Craft, MenuDropdownButtonType::Settings}) {
        if (MenuDropdownButton* entry = Entry(type))
            m_allDropdownButtons.emplace_back(entry);
    }
}

void MenuDropdownWindowBase::SetButtons(VantorButton* openButton, VantorButton* closeButton,
                                        platform::GameObject* buttonTooltip) {
    const bool bound = m_boundOpenButton || m_boundCloseButton;
    BindButtons(false);
    m_openButton.Set(openButton);
    m_closeButton.Set(closeButton);
    m_buttonTooltip.Set(buttonTooltip);
    if (bound || isActiveAndEnabled())
        BindButtons(true);
}

void MenuDropdownWindowBase::SetGroups(platform::CanvasGroup* buttonCanvas,
                                       platform::CanvasGroup* menuCanvas) {
    m_buttonCanvas.Set(buttonCanvas);
    m_menuCanvas.Set(menuCanvas);
}

void MenuDropdownWindowBase::SetEntry(MenuDropdownButtonType type, MenuDropdownButton* entry) {
    if (WidgetPart<MenuDropdownButton>* part = EntryPart(type))
        part->Set(entry);
}

MenuDropdownButton* MenuDropdownWindowBase::Entry(MenuDropdownButtonType type) const {
    auto* self = const_cast<MenuDropdownWindowBase*>(this);
    const WidgetPart<MenuDropdownButton>* part = self->EntryPart(type);
    return part != nullptr ? part->Get() : nullptr;
}

WidgetPart<MenuDropdownButton>* MenuDropdownWindowBase::EntryPart(MenuDropdownButtonType type) {
    switch (type) {
        case MenuDropdownButtonType::Inventory:
            return &m_inventoryDropdownBtn;
        case MenuDropdownButtonType::Quest:
            return &m_questDropdownBtn;
        case MenuDropdownButtonType::Shop:
            return &m_shopDropdownBtn;
        case MenuDropdownButtonType::Commander:
            return &m_commanderDropdownBtn;
        case MenuDropdownButtonType::Skills:
            return &m_skillsDropdownBtn;
        case MenuDropdownButtonType::Survivors:
            return &m_survivorsDropdownBtn;
        case MenuDropdownButtonType::Craft:
            return &m_craftDropdownBtn;
        case MenuDropdownButtonType::Squad:
            return &m_squadDropdownBtn;
        case MenuDropdownButtonType::Settings:
            return &m_settingsDropdownBtn;
    }
    return nullptr;
}

void MenuDropdownWindowBase::ShowEntry(MenuDropdownButtonType type, bool show) {
    if (MenuDropdownButton* entry = Entry(type))
        SetActiveIfDifferent(entry->gameObject(), show);
}

void MenuDropdownWindowBase::BindButtons(bool bind) {
    if (VantorButton* open = m_boundOpenButton.Get())
        open->OnClickEvent.Unsubscribe(this, &MenuDropdownWindowBase::HideMenuOnClickEvent);
    if (VantorButton* close = m_boundCloseButton.Get())
        close->OnClickEvent.Unsubscribe(this, &MenuDropdownWindowBase::HideMenuOnClickEvent);
    m_boundOpenButton.Reset();
    m_boundCloseButton.Reset();
    if (!bind)
        return;
    if (VantorButton* open = m_openButton.Get()) {
        open->OnClickEvent.Subscribe(this, &MenuDropdownWindowBase::HideMenuOnClickEvent);
        m_boundOpenButton = open;
    }
    if (VantorButton* close = m_closeButton.Get()) {
        close->OnClickEvent.Subscribe(this, &MenuDropdownWindowBase::HideMenuOnClickEvent);
        m_boundCloseButton = close;
    }
}

void MenuDropdownWindowBase::Awake() {
    ForEachPart(PartResolver(*this));
    if (!ClaimInstance())
        return;
    PopulateButtonList();
    RefreshActiveButtonList();
    platform::RectTransform* own = GetComponent<platform::RectTransform>();
    if (platform::RectTransform* hitZone = m_hitZone.Get()) {
        const float menuWidth = own != nullptr ? own->rect().width : 0.0f;
        SetOffsetMax(*hitZone, {static_cast<float>(platform::Screen::width() / 2) - menuWidth,
                                OffsetMaxY(*hitZone)});
    }
    if (own != nullptr)
        own->SetAnchoredPosition({100.0f, 100.0f});
}

void MenuDropdownWindowBase::OnEnable() {
    BindButtons(true);
    ResetDropdown();
    RefreshActiveButtonList();
}

void MenuDropdownWindowBase::OnDisable() {
    BindButtons(false);
    ResetDropdown();
}

void MenuDropdownWindowBase::OnDestroy() {
    BindButtons(false);
    ReleaseInstance();
}

void MenuDropdownWindowBase::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    reader.Optional("m_animationTime", m_animationTime);
    if (reader.Has("m_animationCurve"))
        platform::ReadAnimationCurve(reader, "m_animationCurve", m_animationCurve);
}

// --- the two singletons ---

bool MenuDropdownWindow::ClaimInstance() {
    if (s_instance)
        return false;
    s_instance = this;
    return true;
}

void MenuDropdownWindow::ReleaseInstance() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

bool MenuDropdownWindowWorld::ClaimInstance() {
    if (s_instance)
        return false;
    s_instance = this;
    return true;
}

void MenuDropdownWindowWorld::ReleaseInstance() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

}  // namespace game
