// The HUD's dropdown menu of window buttons (inventory, quests, shop,
// commander view, skills, survivors, crafting, settings) behind one circular
// button, opened and closed with a fade. MenuDropdownWindow serves the play
// scenes, MenuDropdownWindowWorld the world map; both behave alike and each
// is a scene singleton of its own class. Entries carry first-time badges
// remembered in stored preferences; the open button shows a badge while any
// visible entry shows one; the HUD's sections show and hide the entries.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "core/input/PlayerUISectionType.h"
#include "platform/math/AnimationCurve.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class VantorButton;

enum class MenuDropdownButtonType : int {
    Inventory = 0,
    Quest = 1,
    Shop = 2,
    Commander = 3,
    Skills = 4,
    Survivors = 5,
    Craft = 6,
    Squad = 7,
    Settings = 8,
};

inline constexpr std::pair<std::string_view, MenuDropdownButtonType>
    kMenuDropdownButtonTypeNames[] = {
        {"Inventory", MenuDropdownButtonType::Inventory},
        {"Quest", MenuDropdownButtonType::Quest},
        {"Shop", MenuDropdownButtonType::Shop},
        {"Commander", MenuDropdownButtonType::Commander},
        {"Skills", MenuDropdownButtonType::Skills},
        {"Survivors", MenuDropdownButtonType::Survivors},
        {"Craft", MenuDropdownButtonType::Craft},
        {"Squad", MenuDropdownButtonType::Squad},
        {"Settings", MenuDropdownButtonType::Settings},
};

// The stored-preferences key of an entry's badge (1: show); "" outside 0..8.
std::string_view MenuDropdownTooltipKey(MenuDropdownButtonType type);

// One entry of the dropdown, with its first-time badge.
class MenuDropdownButton : public platform::Component {
public:
    platform::GameObject* Tooltip() const { return m_tooltip.Get(); }
    void SetTooltip(platform::GameObject* tooltip) { m_tooltip.Set(tooltip); }
    MenuDropdownButtonType ButtonType() const { return m_buttonType; }
    void SetButtonType(MenuDropdownButtonType type) { m_buttonType = type; }

    // Shows or hides the badge and lets both dropdowns recheck their open
    // button's badge. Switched off, the entries that clear their badge
    // (quest, shop, commander, skills, survivors, craft) store 0 for it.
    void ToggleTooltip(bool on);

    void Awake() override;
    // Shows the badge exactly when its key holds 1.
    void OnEnable() override;
    // Fields "m_tooltip" (a path below the entry) and "m_buttonType" (a
    // MenuDropdownButtonType name), both optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void DisablePlayerPrefs();

    WidgetPart<platform::GameObject> m_tooltip;
    MenuDropdownButtonType m_buttonType = MenuDropdownButtonType::Inventory;
};

// What both dropdowns share; only their singletons differ.
class MenuDropdownWindowBase : public platform::Component {
public:
    // The menu is closed.
    bool Hide() const { return m_hide; }

    // Shows or hides the entries of a HUD section, then rebuilds the list of
    // visible entries; sections without entries only rebuild it.
    void ToggleInputs(PlayerUISectionType section, bool toggle);
    // The open button's badge shows exactly when a visible entry's badge is
    // active in the hierarchy.
    void CheckToolTip();
    // The listed entries that are active in the hierarchy, in list order.
    void RefreshActiveButtonList();
    // Closed at once: the open button visible and usable, the menu invisible
    // and passed through; the movement joystick shown.
    void ResetDropdown();
    // A click on the open or close button: toggles between closed and open,
    // animated; the movement joystick shows exactly while closed.
    void HideMenuOnClickEvent(platform::GameObject* source);
    // Restarts the fade towards `hide` over the animation time.
    void Animation(bool hide);
    // The entries in order inventory, quest, shop, commander, skills,
    // survivors, craft, settings (the squad entry takes no part).
    void PopulateButtonList();

    const std::vector<platform::Ref<MenuDropdownButton>>& AllDropdownButtons() const {
        return m_allDropdownButtons;
    }
    const std::vector<platform::Ref<MenuDropdownButton>>& ActiveDropdownButtons() const {
        return m_activeDropdownButtons;
    }
    bool IsAnimating() const;

    // Parts, for a dropdown built in code (a template names them by path).
    void SetButtons(VantorButton* openButton, VantorButton* closeButton,
                    platform::GameObject* buttonTooltip);
    void SetGroups(platform::CanvasGroup* buttonCanvas, platform::CanvasGroup* menuCanvas);
    void SetHitZone(platform::RectTransform* hitZone) { m_hitZone.Set(hitZone); }
    void SetBgTransform(platform::Transform* bgTransform) { m_bgTransform.Set(bgTransform); }
    void SetEntry(MenuDropdownButtonType type, MenuDropdownButton* entry);
    MenuDropdownButton* Entry(MenuDropdownButtonType type) const;
    platform::GameObject* ButtonTooltip() const { return m_buttonTooltip.Get(); }
    platform::CanvasGroup* ButtonCanvas() const { return m_buttonCanvas.Get(); }
    platform::CanvasGroup* MenuCanvas() const { return m_menuCanvas.Get(); }
    float AnimationTime() const { return m_animationTime; }
    void SetAnimationTime(float seconds) { m_animationTime = seconds; }
    void SetAnimationCurve(platform::AnimationCurve curve) { m_animationCurve = std::move(curve); }

    // The first of its class becomes the singleton and lays itself out.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Fields, all optional: "m_openButton", "m_closeButton",
    // "m_buttonTooltip", "m_bgTransform", "m_buttonCanvas", "m_menuCanvas",
    // "m_hitZone" and the entries "m_inventoryDropdownBtn",
    // "m_questDropdownBtn", "m_shopDropdownBtn", "m_commanderDropdownBtn",
    // "m_skillsDropdownBtn", "m_survivorsDropdownBtn", "m_craftDropdownBtn",
    // "m_squadDropdownBtn", "m_settingsDropdownBtn" (paths below the
    // dropdown); "m_animationTime" (seconds), "m_animationCurve".
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // Becomes the singleton of its class; false when one exists already.
    virtual bool ClaimInstance() = 0;
    // Clears the singleton when it is this dropdown.
    virtual void ReleaseInstance() = 0;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_openButton, "m_openButton");
        f(m_closeButton, "m_closeButton");
        f(m_buttonTooltip, "m_buttonTooltip");
        f(m_bgTransform, "m_bgTransform");
        f(m_buttonCanvas, "m_buttonCanvas");
        f(m_menuCanvas, "m_menuCanvas");
        f(m_hitZone, "m_hitZone");
        f(m_inventoryDropdownBtn, "m_inventoryDropdownBtn");
        f(m_questDropdownBtn, "m_questDropdownBtn");
        f(m_shopDropdownBtn, "m_shopDropdownBtn");
        f(m_commanderDropdownBtn, "m_commanderDropdownBtn");
        f(m_skillsDropdownBtn, "m_skillsDropdownBtn");
        f(m_survivorsDropdownBtn, "m_survivorsDropdownBtn");
        f(m_craftDropdownBtn, "m_craftDropdownBtn");
        f(m_squadDropdownBtn, "m_squadDropdownBtn");
        f(m_settingsDropdownBtn, "m_settingsDropdownBtn");
    }
    WidgetPart<MenuDropdownButton>* EntryPart(MenuDropdownButtonType type);
    void ShowEntry(MenuDropdownButtonType type, bool show);
    void BindButtons(bool bind);
    platform::Routine AnimationRoutine(float animationTime, bool hide);

    WidgetPart<VantorButton> m_openButton;
    WidgetPart<VantorButton> m_closeButton;
    WidgetPart<platform::GameObject> m_buttonTooltip;
    float m_animationTime = 1.0f;
    platform::AnimationCurve m_animationCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
    WidgetPart<platform::Transform> m_bgTransform;
    WidgetPart<platform::CanvasGroup> m_buttonCanvas;
    WidgetPart<platform::CanvasGroup> m_menuCanvas;
    WidgetPart<platform::RectTransform> m_hitZone;
    WidgetPart<MenuDropdownButton> m_inventoryDropdownBtn;
    WidgetPart<MenuDropdownButton> m_questDropdownBtn;
    WidgetPart<MenuDropdownButton> m_shopDropdownBtn;
    WidgetPart<MenuDropdownButton> m_commanderDropdownBtn;
    WidgetPart<MenuDropdownButton> m_skillsDropdownBtn;
    WidgetPart<MenuDropdownButton> m_survivorsDropdownBtn;
    WidgetPart<MenuDropdownButton> m_craftDropdownBtn;
    WidgetPart<MenuDropdownButton> m_squadDropdownBtn;
    WidgetPart<MenuDropdownButton> m_settingsDropdownBtn;
    platform::Coroutine m_animation;
    std::vector<platform::Ref<MenuDropdownButton>> m_allDropdownButtons;
    std::vector<platform::Ref<MenuDropdownButton>> m_activeDropdownButtons;
    bool m_hide = true;
    // The buttons HideMenuOnClickEvent listens to while enabled.
    platform::Ref<VantorButton> m_boundOpenButton;
    platform::Ref<VantorButton> m_boundCloseButton;
};

class MenuDropdownWindow : public MenuDropdownWindowBase {
public:
    // The play scenes' dropdown, or null.
    static MenuDropdownWindow* Instance() { return s_instance.Get(); }

protected:
    bool ClaimInstance() override;
    void ReleaseInstance() override;

private:
    static inline platform::Ref<MenuDropdownWindow> s_instance;
};

class MenuDropdownWindowWorld : public MenuDropdownWindowBase {
public:
    // The world map's dropdown, or null.
    static MenuDropdownWindowWorld* Instance() { return s_instance.Get(); }

protected:
    bool ClaimInstance() override;
    void ReleaseInstance() override;

private:
    static inline platform::Ref<MenuDropdownWindowWorld> s_instance;
};

}  // namespace game
